// The font file: kpsvu replaying a small plot by pzlp (titles, labels and
// numbers) with MODERN.FON, the input, as its stroke font.
#include "fuzz/harness.hpp"
#include "fuzz/inputs.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::string plot = fz::kps_plot({"DATA.R01"}, {{"DATA.R01", fz::analog_trace(50)}});
  fz::Run r;
  r.program = "kpsvu";
  r.args = {"PLOT.KPS"};
  r.files = {{"PLOT.KPS", plot}, {"MODERN.FON", std::string(fz::text(data, size))}};
  fz::run(r, fz::kpsvu_entry);
  return 0;
}
