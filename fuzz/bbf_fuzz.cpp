// The blocked-binary reader: pzlp plotting one data file, the input, all of
// it on one page (so that the pages a header asks for stay one).
#include "fuzz/harness.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  fz::run_on_file("pzlp", {"DATA.R01", "ALL"}, "DATA.R01", data, size, fz::pzlp_entry);
  return 0;
}
