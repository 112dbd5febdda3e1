// KPSVU run as a user runs it: command line in, console out, exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "replay/kps_text_testing.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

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
  for (int i = 0; i < 7; ++i) folder += (folder.empty() ? "" : "/") + std::string(20, static_cast<char>('a' + i));
  const std::string deep = folder + "/plots.kps";
  std::string deep_upper = folder + "/MISSING.KPS";
  for (char& c : deep_upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err = "";  // a missing file: its name and the system's reason
  };
  const std::string missing = "kpsvu: MISSING.KPS: No such file or directory\n";
  const Case cases[] = {
      {{}, console({"", " *** Sorry! No input file name given.  Ending run. ***", ""})},
      {{"XYZNOMSGXYZ"}, kFail},
      {{"xyznomsgxyz", "missing.kps"}, kFail, missing},
      {{"missing.kps"},
       console(
           {"", " *** Sorry!  Cannot open the file named: MISSING.KPS  Does it exist?", "     Ending run. ***", ""}),
       missing},
      {{folder + "/missing.kps"},
       console({"", " *** Sorry!  Cannot open the file named: ", "     " + deep_upper.substr(0, 125),
                "     Does it exist?  Ending run. ***", ""}),
       "kpsvu: " + deep_upper + ": No such file or directory\n"},
      {{"text.kps"}, console(kNotKps)},
      // A relative name of more than 132 characters is opened whole.
      {{deep}, console(kNotKps)},
      {{"Text.KPS", "!", "xyznomsgxyz"}, kFail},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    ASSERT_EQ(::system(("mkdir -p " + folder).c_str()), 0);
    ASSERT_GT(deep.size(), 132u);
    dir.write("text.kps", "%!PS-Adobe-2.0\nbut not from the KPS driver\n");
    dir.write(deep, "not a plot\n");
    const kt::ProgramRun r = kt::run_program(kKpsvu, c.args, dir.path(), kt::screen_options("none"));
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.status, 2) << what;
  }
}

// Files that do not reach their first page line end with the warning; one
// that the KPS driver began (its creator line read) says on standard error
// that it ends early.
TEST(KpsvuProgram, HeaderChecksThatFail) {
  const std::string header = rt::kps_header();
  const std::string prolog = header.substr(0, header.find("%%Page: ?"));
  const std::string early = "kpsvu: plots.kps ends early, after line ";
  const std::pair<std::string, std::string> cases[] = {
      {"\n\n\n\n" + header, ""},
      {prolog, early + "13, before its first page\n"},
      {prolog + "%%Page: 1\n", early + "14, before its first page\n"},
      {"%!PS-Adobe-2.0\n%%Creator: KESTRLIB/KPSPLOTS\n", early + "2, before its first page\n"},
      {"%!PS-Adobe-2.0\n%%Creator: someone else\n", ""},
      {std::string(), ""},
  };
  for (const auto& [text, err] : cases) {
    kt::TempDir dir;
    dir.write("plots.kps", text);
    const kt::ProgramRun r = kt::run_program(kKpsvu, {"plots.kps"}, dir.path(), kt::screen_options("none"));
    EXPECT_EQ(r.out, console(kNotKps)) << text;
    EXPECT_EQ(r.err, err) << text;
    EXPECT_EQ(r.status, 2);
  }
}

// A KPS file cut anywhere after its first page line: the warning on the
// console, and on standard error the file, as the command line names it,
// and its last line.
TEST(KpsvuProgram, AFileCutBeforeItsTrailer) {
  const std::string whole = rt::kps_page({"100 100 M 3000 2000 L", "(a) 100 200 PHS"});
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t nl = whole.find('\n', at);
    lines.push_back(whole.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(lines[13], "%%Page: ? 1");
  ASSERT_EQ(lines[lines.size() - 2], "  SAVEBEG restore");
  struct Case {
    std::size_t keep;  // lines kept
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {14, {"plots.kps"}, console(kNotKps)},
      {16, {"Plots.KPS"}, console(kNotKps)},
      {lines.size() - 2, {"plots.kps"}, console(kNotKps)},
      // The console's messages off: the line is still told.
      {17, {"plots.kps", "xyznomsgxyz"}, kFail},
  };
  for (const Case& c : cases) {
    std::string text;
    for (std::size_t i = 0; i < c.keep; ++i) text += lines[i] + "\n";
    kt::TempDir dir;
    dir.write("plots.kps", text);
    const kt::ProgramRun r = kt::run_program(kKpsvu, c.args, dir.path(), kt::screen_options("none"));
    EXPECT_EQ(r.out, c.out) << c.keep;
    EXPECT_EQ(r.err,
              "kpsvu: " + c.args[0] + " ends early, after line " + std::to_string(c.keep) + ", before its trailer\n")
        << c.keep;
    EXPECT_EQ(r.status, 2);
  }
}

// A line of the file that leads to a program error (the WOE records): a
// line on standard error names the file, the line and what is wrong in it.
TEST(KpsvuProgram, ProgramErrorsNameTheLine) {
  const std::vector<std::string> woe = {"",
                                        " *** WOE: abnormal end.",
                                        "     Sorry, but GCC PC version of WOE is unable to generate trace-back here.",
                                        "",
                                        "     Ending run in subroutine WOE.",
                                        ""};
  struct Case {
    std::vector<std::string> body;
    bool font;
    std::string err;
  };
  const Case cases[] = {
      {{"100 100 M", "100 M"}, false, "line 17: \"M\" needs two numbers before it, and has 1"},
      {{"L"}, false, "line 16: \"L\" needs two numbers before it, and has none"},
      {{"(a) 100 PCHS"}, false, "line 16: \"PCHS\" needs two numbers before it, and has 1"},
      {{"NEWPEN"}, false, "line 16: \"NEWPEN\" needs a number before it, and has none"},
      {{"100 100 M", "("}, false, "line 17: a \"(\" with nothing after it"},
      // A text too large for the screen font's sizes.
      {{"/NOWSIZE 2000 def NOWCHAR", "(Hi) 100 200 PHS"},
       true,
       "line 17: \"PHS\" of the text \"Hi\" at the size 2000 points cannot be replayed"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    dir.write("plots.kps", rt::kps_page(c.body));
    kt::RunOptions o = kt::screen_options("none", "\n");
    if (c.font) {
      // A stroke font of one glyph: every size can be selected below 1000 pixels.
      ASSERT_EQ(::mkdir(dir.file("fonts").c_str(), 0755), 0);
      dir.write("fonts/MODERN.FON", "    1  1JZ\n");
      o.set_env.push_back({"MSFONTS", "fonts"});
    }
    const kt::ProgramRun r = kt::run_program(kKpsvu, {"plots.kps"}, dir.path(), o);
    EXPECT_EQ(r.out, console(woe)) << c.body.back();
    EXPECT_EQ(r.err, "kpsvu: plots.kps, " + c.err + "\n") << c.body.back();
    EXPECT_EQ(r.status, 2);
  }
  // The same size without a font is written in the text grid.
  kt::TempDir dir;
  dir.write("plots.kps", rt::kps_page({"/NOWSIZE 2000 def NOWCHAR", "(Hi) 100 200 PHS"}));
  const kt::ProgramRun r = kt::run_program(kKpsvu, {"plots.kps"}, dir.path(), kt::screen_options("none", "\n"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "kpsvu: page 1 shown nowhere: press Enter to go on\n");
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
