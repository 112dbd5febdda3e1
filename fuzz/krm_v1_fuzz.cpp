// KRM's volume-1 readers: "OUT. = IN.V1" converting the input, IN.V1,
// into SMC files in the run folder.
#include "fuzz/harness.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  fz::run_on_file("krm", {"OUT.", "=", "IN.V1"}, "IN.V1", data, size, fz::krm_entry);
  return 0;
}
