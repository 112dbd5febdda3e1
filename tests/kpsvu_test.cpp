// KPSVU run as a user runs it: command line in, console out, exit status.
#include <string>
#include <vector>

#include "replay/kps_text.hpp"
#include "tests/support/records.hpp"
#include "tests/support/support.hpp"

namespace {

const std::string kKpsvu = std::string(KESTR_BIN_DIR) + "/replay/kpsvu";
const std::string kFail = "Return code 2\n";

// The expected console text of a run: the message records, a line end, then the closing text,
// which by default is that of a run ending with status 2.
std::string console(const std::vector<std::string>& recs, const std::string& end = kFail) {
  return kt::records(recs) + "\n" + end;
}

// Shared by both tests that feed in a file which is not accepted as KPS.
const std::vector<std::string> kNotKps = {"", " *** Warning: input file does not seem to be an KPS",
                                          "     (KESTR-style postscript) file.  Ending run. ***", ""};

TEST(KpsvuProgram, RunsThatEndBeforeTheReplay) {
  std::string folder;
  // Seven names of 20 letters joined by six slashes make 146 characters; "/plots.kps" brings the
  // path to 156, well past the 132 checked below.
  for (int i = 0; i < 7; ++i) folder += (folder.empty() ? "" : "/") + std::string(20, static_cast<char>('a' + i));
  const std::string deep = folder + "/plots.kps";
  // The message shows the name in upper case and cut to 125 characters, so the expected text is
  // built from this copy of the 158-character name.
  std::string deep_upper = folder + "/MISSING.KPS";
  for (char& c : deep_upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Every case must end with status 2. Those with xyznomsgxyz, in either case and as first or last
  // argument, expect the return code alone, without the message that would explain it.
  const Case cases[] = {
      {{}, console({"", " *** Sorry! No input file name given.  Ending run. ***", ""})},
      {{"XYZNOMSGXYZ"}, kFail},
      {{"xyznomsgxyz", "missing.kps"}, kFail},
      {{"missing.kps"},
       console({"", " *** Sorry!  Cannot open the file named: MISSING.KPS  Does it exist?", "     Ending run. ***", ""})},
      {{folder + "/missing.kps"},
       console({"", " *** Sorry!  Cannot open the file named: ", "     " + deep_upper.substr(0, 125),
                "     Does it exist?  Ending run. ***", ""})},
      {{"text.kps"}, console(kNotKps)},
      // A relative name of more than 132 characters is opened whole.
      {{deep}, console(kNotKps)},
      {{"Text.KPS", "!", "xyznomsgxyz"}, kFail},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    ASSERT_EQ(::system(("mkdir -p " + folder).c_str()), 0);
    // Guards the long-name case: if the folder were shortened, that case would still pass but no
    // longer test anything special.
    ASSERT_GT(deep.size(), 132u);
    // Begins as PostScript does, so the case shows that such a first line alone is not enough to
    // be taken for a KPS file.
    dir.write("text.kps", "%!PS-Adobe-2.0\nbut not from the KPS driver\n");
    dir.write(deep, "not a plot\n");
    const kt::ProgramRun r = kt::run_program(kKpsvu, c.args, dir.path(), kt::screen_options("none"));
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err, "") << what;
    EXPECT_EQ(r.status, 2) << what;
  }
}

// Files that do not reach their first page line end with the warning.
TEST(KpsvuProgram, HeaderChecksThatFail) {
  const std::string header = rt::kps_header();
  // The header up to, but without, its first page line.
  const std::string prolog = header.substr(0, header.find("%%Page: ?"));
  // In turn: a good header pushed down by four empty lines, a prolog with no page line, a page
  // line lacking the "?" that the header has, and an empty file.
  for (const std::string& text : {"\n\n\n\n" + header, prolog, prolog + "%%Page: 1\n", std::string()}) {
    kt::TempDir dir;
    dir.write("plots.kps", text);
    const kt::ProgramRun r = kt::run_program(kKpsvu, {"plots.kps"}, dir.path(), kt::screen_options("none"));
    EXPECT_EQ(r.out, console(kNotKps)) << text;
    EXPECT_EQ(r.status, 2);
  }
}

// KPSVU's own status mapping ends the run on an integer beyond 32 bits.
TEST(KpsvuProgram, IntegerOutOfRangeInTheProlog) {
  kt::TempDir dir;
  // 3000000000 is above 2147483647, the largest signed 32-bit integer. The page body is empty, so
  // the number in the prolog is what ends the run.
  dir.write("plots.kps", rt::kps_page({}, "/DPI 3000000000 def"));
  const kt::ProgramRun r = kt::run_program(kKpsvu, {"plots.kps"}, dir.path(), kt::screen_options("none"));
  EXPECT_EQ(r.out, console({"", " *** Sorry!  But the IOERR subroutine in KESTRLIB needs to be",
                            "     modified to recognize GNU C++ s i/o error # =", "     6102.  Ending run. ***", ""}));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
