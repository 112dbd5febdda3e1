// PARTIX: the input is the concatenated file IN.ALL that "TOC.TOC = IN.ALL"
// splits; its subfiles and the table of contents go into the run folder.
#include "fuzz/harness.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  fz::run_on_file("partix", {"TOC.TOC", "=", "IN.ALL"}, "IN.ALL", data, size, fz::partix_entry);
  return 0;
}
