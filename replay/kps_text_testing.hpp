// KPS files made by the tests: the header and prolog landmarks as the KPS
// driver writes them, around a body of the test's own.
#pragma once

#include <string>
#include <vector>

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
  s += " /M {newpath moveto} def\n"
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
inline std::string kps_page(const std::vector<std::string>& body, const std::string& dpi_line = "/DPI        300 def") {
  std::string s = kps_header(dpi_line) + " PAGEPREP\n";
  for (const std::string& line : body) s += line + "\n";
  return s + kTrailer;
}

}  // namespace rt
