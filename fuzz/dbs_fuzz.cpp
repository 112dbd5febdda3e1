// The DBS file: pzlp plotting two digitally recorded traces whose headers
// lack instrument constants, so that it looks them up in R01.DBS, the
// input: components 2 and 5 (two component groups) of day 123, 15:30.
#include "fuzz/harness.hpp"
#include "fuzz/inputs.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::string with_gain = fz::bbf_bytes(fz::digital_trace());
  static const std::string without = fz::bbf_bytes(fz::digital_trace(0.0f));
  fz::Run r;
  r.program = "pzlp";
  r.args = {"12315302.R01", "12315305.R01"};
  r.files = {{"12315302.R01", with_gain}, {"12315305.R01", without}, {"R01.DBS", std::string(fz::text(data, size))}};
  fz::run(r, fz::pzlp_entry);
  return 0;
}
