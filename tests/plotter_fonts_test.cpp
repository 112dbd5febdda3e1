// Font words on the plotter's command line: each edition knows the fonts of
// the driver it links (pzlp the KPS driver's PostScript and stroke-font
// names, szlp the screen driver's "modern" besides them).
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "tests/support/bbfwriter.hpp"
#include "tests/support/support.hpp"

namespace {

const std::string kBanner =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n"
    "\n"
    "*** Sorry, but this build of ZELPAR cannot prepare plots yet. ***\n"
    "Return code 2\n";

// WORD has to arrive in upper case, since it is pasted in as it stands and the program reports
// refused words that way: for Times the message names TIMES.
std::string refused(const std::string& word) {
  return "\n*** Sorry, but ZELPAR cannot intrepret: " + word + "\n\nReturn code 2\n";
}

TEST(PlotterFonts, EachEditionKnowsItsDriversFonts) {
  kt::TempDir dir;
  kt::fresh();
  // LIBINI runs before write_bbf, inside the same kt::run. The five ints only fill its argument
  // list; nothing here reads them.
  kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    kt::BbfContent c;
    c.values = {1.0f, 2.0f, 3.0f};
    kt::write_bbf(dir.file("DATA.R01"), c);
  });
  struct Case {
    std::string word;
    bool pzlp, szlp;  // accepted as a font
  };
  // Only the two spellings of modern separate the editions. Times is refused although Times-Roman
  // is accepted, so the start of a font name is not enough, and courier is accepted in either
  // case.
  const std::vector<Case> cases = {
      {"Times-Roman", true, true}, {"COURIER", true, true},  {"courier", true, true},
      {"ZapfDingbats", true, true}, {"Palatino", true, true}, {"romcom", true, true},
      {"SIMPLE", true, true},      {"m03com", true, true},   {"modern", false, true},
      {"MODERN", false, true},     {"Times", false, false},  {"NOSUCHFONT", false, false},
  };
  for (const Case& c : cases) {
    for (const char* program : {"pzlp", "szlp"}) {
      SCOPED_TRACE(std::string(program) + " " + c.word);
      // The loop variable is a plain char pointer, so it is wrapped in a string to compare text,
      // not addresses.
      const bool accepted = std::string(program) == "pzlp" ? c.pzlp : c.szlp;
      auto r = kt::run_program(std::string(KESTR_BIN_DIR) + "/plotter/" + program, {"data.r01", c.word},
                               dir.path());
      EXPECT_EQ(r.status, 2);
      std::string upper = c.word;
      for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      EXPECT_EQ(r.out, accepted ? kBanner : refused(upper));
    }
  }
}

}  // namespace
