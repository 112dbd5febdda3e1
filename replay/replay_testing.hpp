// Running the replay program in process on the recording driver, and KPS
// files made by the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "replay/kpsvwm.hpp"
#include "tests/driver/recording_driver.hpp"
#include "tests/support/support.hpp"

namespace rt {

// The lines of a KPS file as the KPS driver begins one, up to and with the
// first page line; DPI_LINE stands in the prolog ("" for none).
inline std::string kps_header(const std::string& dpi_line = "/DPI        300 def") {
  std::string s =
      "%!PS-Adobe-2.0\n"
      "%%Title: T.KPS\n"
      "%%Creator: KESTRLIB/KPSPLOTS\n"
      "%%EndComments\n"
      "/SAVEBEG save def\n";
  if (!dpi_line.empty()) s += dpi_line + "\n";
  s +=
      " /M {newpath moveto} def\n"
      "/PHS {moveto show} def\n"
      "/PAGEPREP  {\n"
      "  /NOWFONT (Courier) def\n"
      "  /NOWSIZE 14 def\n"
      "  } def\n"
      "%%EndProlog\n"
      "%%Page: ? 1\n";
  return s;
}

inline const char* const kTrailer = " showpage\n%%Trailer\n  end\n  SAVEBEG restore\n%%Pages:  1\n";

// A one-page file: the header, " PAGEPREP", the BODY lines, the trailer.
inline std::string kps_page(const std::vector<std::string>& body,
                            const std::string& dpi_line = "/DPI        300 def") {
  std::string s = kps_header(dpi_line) + " PAGEPREP\n";
  for (const std::string& line : body) s += line + "\n";
  return s + kTrailer;
}

// Runs KPSVU with ARGS in the current folder from program start; the
// recording driver answers as a 640 x 480 screen.
inline kt::Outcome kpsvu(const std::vector<std::string>& args) {
  kt::fresh();
  rec::device() = rec::Device{101, 0, 639.0f, 479.0f, 0.0f};
  plat::set_command_args(args);
  return kt::run([] { KPSVWM(); });
}

// Runs KPSVU on a file PLOTS.KPS holding TEXT, in a fresh folder.
inline kt::Outcome kpsvu_on(const std::string& text) {
  kt::TempDir dir;
  dir.write("plots.kps", text);
  return kpsvu({"plots.kps"});
}

// The recorded calls of one kind.
inline std::vector<rec::Call> calls_of(const std::string& op) {
  std::vector<rec::Call> out;
  for (const rec::Call& c : rec::calls())
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace rt
