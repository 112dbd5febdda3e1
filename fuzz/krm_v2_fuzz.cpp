// KRM's volume-2 readers: "OUT.SM1 = IN.V2" converting the input, IN.V2,
// into SMC files in the run folder.
#include "fuzz/harness.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  fz::run_on_file("krm", {"OUT.SM1", "=", "IN.V2"}, "IN.V2", data, size, fz::krm_entry);
  return 0;
}
