// The KPS replay: kpsvu replaying IN.KPS, the input, on a screen that shows
// nothing, its text in a small stroke font; every pause ends at once.
#include "fuzz/harness.hpp"
#include "fuzz/inputs.hpp"
#include "fuzz/programs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::string font = fz::stroke_font();
  fz::Run r;
  r.program = "kpsvu";
  r.args = {"IN.KPS"};
  r.files = {{"IN.KPS", std::string(fz::text(data, size))}, {"MODERN.FON", font}};
  fz::run(r, fz::kpsvu_entry);
  return 0;
}
