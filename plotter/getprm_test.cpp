// The plotter's command line, read in process: fields set, or the exact
// message and the run's end.
#include "plotter/getprm.hpp"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "platform/platform.hpp"
#include "plotter/getprm_testing.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/pltrec.hpp"
#include "tests/support/drivers/testfont_driver.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The end of every error: a record of one blank, then WOE(-2).
const std::string kErrorEnd = "\n\nReturn code 2\n";

using Result = kt::CommandLine;
using kt::read_command_line;

// The buffer starts as 132 blanks and trailing blanks are cut off after the fetch, so a short name
// compares equal to a plain literal. For a text of nothing but blanks, find_last_not_of gives
// npos, npos + 1 wraps to 0, and the result is an empty string.
std::string text_of(int handle) {
  std::string s(132, ' ');
  SSGET(handle, s);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Numbers fill begin time, end time and page length by position, whether they come before or after
// the file name. In the expected values -12345 marks a time left open, by ALL or by an empty place
// between commas, and -1 is the page length that goes with ALL. So "data.r01,,10.0,5" leaves the
// begin open, ends at 10 and has pages of 5.
TEST(Getprm, PositionalNumbers) {
  struct C {
    std::string cmd;
    float tbegin, tend, tpage;
  };
  const C cases[] = {
      {"data.r01, 0.0, 10.0, 10.0", 0.0f, 10.0f, 10.0f}, {"data.r01, ALL", -12345.0f, -12345.0f, -1.0f},
      {"data.r01, 0.0, ALL", 0.0f, -12345.0f, -1.0f},    {"data.r01,,10.0,5", -12345.0f, 10.0f, 5.0f},
      {"0 all data.r01", 0.0f, -12345.0f, -1.0f},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    // The file is made in upper case while the command names it in lower case, so the run passes
    // only if the name is folded to upper case before the file is looked for.
    Result r = read_command_line(dir, c.cmd, {"DATA.R01"});
    EXPECT_FALSE(r.outcome.ended) << c.cmd << r.outcome.console;
    EXPECT_EQ(r.ctx.pltcom.TBEGIN, c.tbegin) << c.cmd;
    EXPECT_EQ(r.ctx.pltcom.TEND, c.tend) << c.cmd;
    EXPECT_EQ(r.ctx.opt.TPAGE, c.tpage) << c.cmd;
    EXPECT_EQ(r.ctx.opt.NDFILE, 1);
    EXPECT_EQ(text_of(r.ctx.opt.IDFNAM[0]), "DATA.R01");
    EXPECT_EQ(text_of(r.ctx.opt.IDFEXT[0]), "R01");
    // A command line that is accepted prints nothing at all.
    EXPECT_EQ(r.outcome.console, "") << c.cmd;
  }
  kt::TempDir dir;
  // The fourth and fifth numbers are the box height and the gap between boxes. PAGLAY divides both
  // by YPGLEN, so they are in the same unit as that length. 0.25 and 0.5 are exact in binary, so
  // plain equality needs no tolerance.
  Result r = read_command_line(dir, "data.r01 1 2 3 0.25 0.5", {"DATA.R01"});
  EXPECT_FALSE(r.outcome.ended);
  EXPECT_EQ(r.ctx.pltcom.YSIZE, 0.25f);
  EXPECT_EQ(r.ctx.pltcom.YSPACE, 0.5f);
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char can hold.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// 126 characters of directories for long file names.
std::string dirs() {
  // Fourteen times the nine characters of "abcdefgh/" make the 126 on which the length cases below
  // rely. A change here shifts their boundary at 132.
  std::string d;
  for (int i = 0; i < 14; ++i) d += "abcdefgh/";
  return d;
}

// An item that cannot be placed ends the run with status 2, and the message names that item alone,
// in upper case, not the whole command line.
TEST(Getprm, RefusedItems) {
  struct C {
    std::string cmd;
    std::string item;  // the "cannot intrepret" item
  };
  // The end time must be greater than the begin time, so 10 after 10 is refused just as 5 after 10
  // is. There are five positional numbers, so the sixth is refused. Parentheses take at most two
  // values, in rising order, and need a name or a margin word before them. The two long names have
  // 126 + 7 = 133 and 126 + 14 = 140 characters. The message shows their first 91, which lie
  // wholly within the directories, so both cases expect the same text.
  const C cases[] = {
      {"data.r01, 10.0, 5.0", "5.0"},
      {"data.r01 10 10", "10"},
      {"data.r01 1 2 3 ALL", "ALL"},  // names need a "."
      {"data.r01 0 10 0", "0"},       // no page of zero length
      {"data.r01 0 10 -5", "-5"},
      {"data.r01 1 2 3 4 5 6", "6"},
      {"a.r01 (3.0,1.0)", "1.0"},
      {"a.r01 (1,2,3)", "3"},
      {"(2.0) data.r01", "2.0"},
      {"xmargin (0.1,0.2,0.3)", "0.3"},
      {"a.r01 (b.r01)", "B.R01"},
      {"nodot", "NODOT"},
      {"longfilename.r01", "LONGFILENAME.R01"},
      // Names longer than the 132 characters in which they are fetched back.
      {dirs() + "a/x.r01", upper(dirs()).substr(0, 91)},
      {dirs() + "abcdefg/xx.r01", upper(dirs()).substr(0, 91)},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    // Both data files exist in each case, so a complaint about a missing DATA.R01 or A.R01 cannot
    // stand in for the refusal being tested.
    Result r = read_command_line(dir, c.cmd, {"DATA.R01", "A.R01"});
    EXPECT_TRUE(r.outcome.ended) << c.cmd;
    EXPECT_EQ(r.outcome.status, 2);
    // The whole console text is compared, so a second message before or after the refusal would
    // fail the case.
    EXPECT_EQ(r.outcome.console, "\n*** Sorry, but ZELPAR cannot intrepret: " + c.item + kErrorEnd) << c.cmd;
  }
}

// This is the other side of the length boundary: 126 + 6 = 132 characters are still accepted as a
// name. The run ends later, because no such file was made.
TEST(Getprm, NameOfTheFullLengthReachesTheFileChecks) {
  kt::TempDir dir;
  const std::string name = dirs() + "xx.r01";  // 132 characters
  Result r = read_command_line(dir, name, {});
  EXPECT_EQ(r.outcome.status, 2);
  const std::string handle = "*** Sorry, but ZELPAR cannot handle file name =" + upper(name).substr(0, 82);
  // The line end joined to the searched text proves that the name is cut after 82 characters.
  // Without it a longer piece of the name would match too.
  EXPECT_NE(r.outcome.console.find(handle + "\n"), std::string::npos) << r.outcome.console;
  EXPECT_EQ(r.outcome.console.find("intrepret"), std::string::npos) << r.outcome.console;
}

// One number V gives the range -V to V, so (2.0) becomes -2 to 2. A P in a pair leaves -12345 at
// its end of the range. (-3) is the exception to the mirroring: both ends become -3, the mark by
// which PAGLAY leaves a trace out. A file without limits keeps 0 and 0, and PAGLAY turns such
// equal limits into a symmetric range from the peak.
TEST(Getprm, AmplitudeLimits) {
  kt::TempDir dir;
  Result r = read_command_line(dir, "a.r01 (2.0) b.r01 (P,5.0) c.r01 (-3) d.r01 (1.0, 3.0) e.r01",
                               {"A.R01", "B.R01", "C.R01", "D.R01", "E.R01"});
  // ASSERT stops the test here, since the fields of a run that ended early would only add
  // misleading failures below.
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  const auto& p = r.ctx.pltcom;
  EXPECT_EQ(p.AMPLO[0], -2.0f);
  EXPECT_EQ(p.AMPHI[0], 2.0f);
  EXPECT_EQ(p.AMPLO[1], -12345.0f);
  EXPECT_EQ(p.AMPHI[1], 5.0f);
  EXPECT_EQ(p.AMPLO[2], -3.0f);
  EXPECT_EQ(p.AMPHI[2], -3.0f);
  EXPECT_EQ(p.AMPLO[3], 1.0f);
  EXPECT_EQ(p.AMPHI[3], 3.0f);
  EXPECT_EQ(p.AMPLO[4], 0.0f);
  EXPECT_EQ(p.AMPHI[4], 0.0f);
  EXPECT_EQ(r.ctx.opt.NDFILE, 5);
}

// A pair in parentheses goes to the item just before it. After XMARGIN or YMARGIN it sets margins,
// and after a file name it sets amplitude limits.
TEST(Getprm, MarginsAndCancelledTargets) {
  {
    kt::TempDir dir;
    Result r = read_command_line(dir, "XMARGIN (0.1,0.9) YMARGIN (-0.1, 0.8) data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(r.ctx.pltcom.XMARGL, 0.1f);
    EXPECT_EQ(r.ctx.pltcom.XMARGR, 0.9f);
    // The minus sign must survive the reading: PAGLAY uses the absolute value as the margin and
    // takes the sign as a request to keep room for the time-axis label.
    EXPECT_EQ(r.ctx.pltcom.YMARGB, -0.1f);
    EXPECT_EQ(r.ctx.pltcom.YMARGT, 0.8f);
  }
  {
    kt::TempDir dir;
    // The name between XMARGIN and the pair cancels the margin as the target. The margins stay at
    // 0.15 and 0.95, and the pair becomes the limits of X.R01.
    Result r = read_command_line(dir, "XMARGIN x.r01 (0.1,0.9)", {"X.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(r.ctx.pltcom.XMARGL, 0.15f);
    EXPECT_EQ(r.ctx.pltcom.XMARGR, 0.95f);
    EXPECT_EQ(r.ctx.pltcom.AMPLO[0], 0.1f);
    EXPECT_EQ(r.ctx.pltcom.AMPHI[0], 0.9f);
  }
}

// Each word is tried in a run of its own and judged by the fields it should set. Where a word
// restores a state, another word first moves the field away, as in "UP LOW" or "NOXAX TWOXAX", so
// that an ignored second word cannot pass unnoticed.
TEST(Getprm, Keywords) {
  struct C {
    std::string word;
    // Each lambda has its own type. Wrapping them in std::function lets one array hold them all.
    std::function<bool(const PlotContext&)> holds;
  };
  const C cases[] = {
      {"SCR", [](const PlotContext& c) { return c.opt.ISCRN == 1; }},
      {"hcp", [](const PlotContext& c) { return c.opt.IHCOPY == 1 && c.opt.IPFNAM == 0; }},
      {"NOPADS", [](const PlotContext& c) { return c.opt.LRMPAD; }},
      {"dotplt", [](const PlotContext& c) { return c.pltcom.LDOTS; }},
      {"NOSYNC", [](const PlotContext& c) { return !c.opt.LSYNC; }},
      {"NOCC", [](const PlotContext& c) { return !c.opt.LCLKCR; }},
      {"UPPER", [](const PlotContext& c) { return c.ttlcom.LUPCAS; }},
      {"UP LOW", [](const PlotContext& c) { return !c.ttlcom.LUPCAS; }},
      {"NOXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == 0; }},
      {"ONEXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == 1; }},
      {"NOXAX TWOXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == 2; }},
      {"TOMXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == -2; }},
      {"NXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == -1; }},
      {"NOYAX", [](const PlotContext& c) { return c.pltcom.YAXMOD == 0; }},
      {"TWOYAX", [](const PlotContext& c) { return c.pltcom.YAXMOD == 2; }},
      {"QDR", [](const PlotContext& c) { return c.ttlcom.LBLMOD == 1; }},
      {"NOLABELS", [](const PlotContext& c) { return c.ttlcom.LBLMOD == -1; }},
      {"AXESONLY", [](const PlotContext& c) { return c.ttlcom.LBLMOD == -2; }},
      {"NOXLBL NOYLBL NOTLBL",
       [](const PlotContext& c) { return c.ttlcom.LNOXLB && c.ttlcom.LNOYLB && c.ttlcom.LNOTLB; }},
      {"PORTRAIT", [](const PlotContext& c) { return c.opt.LROTAT; }},
      {"ARROW", [](const PlotContext& c) { return c.ttlcom.PKMODE == 2; }},
      {"CIRCLE", [](const PlotContext& c) { return c.ttlcom.PKMODE == 1; }},
      {"NOPEAK", [](const PlotContext& c) { return c.ttlcom.PKMODE == -1; }},
      {"testfont", [](const PlotContext& c) { return c.ttlcom.IFONT == 7; }},
      {"/* NOCC */ NOSYNC", [](const PlotContext& c) { return c.opt.LCLKCR && !c.opt.LSYNC; }},
      // The other synonyms.
      {"scrplot", [](const PlotContext& c) { return c.opt.ISCRN == 1; }},
      {"HARDCOPY", [](const PlotContext& c) { return c.opt.IHCOPY == 1; }},
      {"HCPLOT", [](const PlotContext& c) { return c.opt.IHCOPY == 1; }},
      {"NOPAD", [](const PlotContext& c) { return c.opt.LRMPAD; }},
      {"REMPAD", [](const PlotContext& c) { return c.opt.LRMPAD; }},
      {"REMPADS", [](const PlotContext& c) { return c.opt.LRMPAD; }},
      {"DOTS", [](const PlotContext& c) { return c.pltcom.LDOTS; }},
      {"PLTDOT", [](const PlotContext& c) { return c.pltcom.LDOTS; }},
      {"PLTDOTS", [](const PlotContext& c) { return c.pltcom.LDOTS; }},
      {"UPCASE", [](const PlotContext& c) { return c.ttlcom.LUPCAS; }},
      {"UPPERCASE", [](const PlotContext& c) { return c.ttlcom.LUPCAS; }},
      {"UP", [](const PlotContext& c) { return c.ttlcom.LUPCAS; }},
      {"UP LOWCASE", [](const PlotContext& c) { return !c.ttlcom.LUPCAS; }},
      {"UP LOWERCASE", [](const PlotContext& c) { return !c.ttlcom.LUPCAS; }},
      {"UP LOWER", [](const PlotContext& c) { return !c.ttlcom.LUPCAS; }},
      {"OLDXAX", [](const PlotContext& c) { return c.pltcom.XAXMOD == -1; }},
      {"NOYAX ONEYAX", [](const PlotContext& c) { return c.pltcom.YAXMOD == 1; }},
      {"NOLABEL", [](const PlotContext& c) { return c.ttlcom.LBLMOD == -1; }},
      {"ROTATE", [](const PlotContext& c) { return c.opt.LROTAT; }},
      {"NOPEAKS", [](const PlotContext& c) { return c.ttlcom.PKMODE == -1; }},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    Result r = read_command_line(dir, c.word + " data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << c.word << r.outcome.console;
    EXPECT_TRUE(c.holds(r.ctx)) << c.word;
    // The count shows that the keyword was not also taken for a file name.
    EXPECT_EQ(r.ctx.opt.NDFILE, 1) << c.word;
  }
}

// The installed test driver knows TESTFONT, not this word. The word therefore falls through to the
// file names, fails there as a missing file, and leaves the font number at 1 rather than the 7
// that TESTFONT gives.
TEST(Getprm, FontWordUnknownToTheDriverIsAFileName) {
  kt::TempDir dir;
  Result r = read_command_line(dir, "data.r01 otherfnt.fon", {"DATA.R01"});
  EXPECT_EQ(r.outcome.status, 2);
  EXPECT_EQ(r.outcome.console,
            "\n*** no such file: OTHERFNT.FON\n"
            "\n*** Sorry, but ZELPAR cannot handle file name =OTHERFNT.FON" +
                kErrorEnd);
  EXPECT_EQ(r.ctx.ttlcom.IFONT, 1);
}

// Requests for help end the run with status 2, as errors do. A line with nothing usable on it
// prints the full text, HELP in its various forms prints a short pointer, and PROMPT or MENU
// prints an apology followed by the full text.
TEST(Getprm, HelpRequests) {
  // This text carries its own return code line, with no empty line before it, so cases that end
  // with it must not add kErrorEnd.
  const std::string help =
      "\n\n"
      "    ZELPAR will plot time series data from the KESTR programs.  There\n"
      "    are seven different versions of the program: ZELPAR, SZLP, LZLP,\n"
      "    VZLP, CZLP, DZLP, and NZLP.  ZELPAR prompts for plotting medium\n"
      "    information via the OPTIKA software.  The others produce plots for\n"
      "    the medium indicated in the first letter of the program name.  S for\n"
      "    screen plots, L for laser plots, V for Versatec plots, C for CalComp\n"
      "    plots, D for \"meta\" plots on the disk, and N for no plots at all.\n"
      "        To run ZELPAR, type the name of the version you wish, followed\n"
      "    by a list of file names.  The file names specify the data files you\n"
      "    wish to have plotted.  An optional text file that contains a\n"
      "    top-of-plot title may also be included in the list of file names.\n"
      "    Examples --\n"
      "\n"
      "       $ SZLP [kestr.testdata]eda.r01,.r02,.r03,topplot.ttl\n"
      "       $ SZLP gooddata.a01, 0.0,10.0,10.0\n"
      "                             ^= time begin, time end,\n"
      "                                and time per page.\n"
      "\n"
      "         To learn how to override the default scaling and titling\n"
      "    parameters and other information, use --\n"
      "       $ HELP ZELPAR    and   $ HELP KESTR\n"
      "Return code 2\n";
  struct C {
    std::string cmd;
    std::string console;
  };
  // A comment alone or a lone parenthesis counts as an empty command line. "/he" shows that the
  // word may be shortened after a slash, and "data.r01 /HELP" that help wins even after a valid
  // data file.
  const C cases[] = {
      {"", help},
      {"! nothing but a comment", help},
      {"(", help},
      {"help data.r01", "\n    For more information about ZELPAR, use $HELP ZELPAR  and  $HELP KESTR." + kErrorEnd},
      {"/he", "\n    For more information about ZELPAR, use $HELP ZELPAR  and  $HELP KESTR." + kErrorEnd},
      {"data.r01 /HELP", "\n    For more information about ZELPAR, use $HELP ZELPAR  and  $HELP KESTR." + kErrorEnd},
      {"prompt",
       "\n*** Sorry, but ZELPAR does not provide any prompting or menu yet.\n"
       "    You must indicate the ZELPAR run parameters on the command line.\n" +
           help},
      {"MENU",
       "\n*** Sorry, but ZELPAR does not provide any prompting or menu yet.\n"
       "    You must indicate the ZELPAR run parameters on the command line.\n" +
           help},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    Result r = read_command_line(dir, c.cmd, {"DATA.R01"});
    EXPECT_TRUE(r.outcome.ended) << c.cmd;
    EXPECT_EQ(r.outcome.status, 2);
    EXPECT_EQ(r.outcome.console, c.console) << c.cmd;
  }
}

// A name before an equals sign becomes the run-message file. It is announced on the console, is
// not counted among the data files, and receives an echo of the command line in upper case.
TEST(Getprm, RunMessageFileOnTheCommandLine) {
  kt::TempDir dir;
  Result r = read_command_line(dir, "msg.txt = data.r01", {"DATA.R01"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.outcome.console, "    Run messages will be written to MSG.TXT");
  EXPECT_NE(r.ctx.opt.MSGLUN, 6);
  EXPECT_EQ(r.ctx.opt.NDFILE, 1);
  EXPECT_EQ(text_of(r.ctx.opt.IDFNAM[0]), "DATA.R01");
  // The unit is closed before the file is read back, so that what was written through it is in the
  // file by then.
  plat::close(r.ctx.opt.MSGLUN);
  EXPECT_EQ(dir.read("MSG.TXT"),
            "\n"
            "     The ZELPAR command line:\n"
            "     MSG.TXT = DATA.R01\n"
            " \n"
            "  | <end of command line.>\n"
            "\n");
}

// The command has 17 + 70 + 6 = 93 characters and is echoed in pieces of 75. The first piece holds
// the 17 and 58 blanks, the second the other 12 blanks and NOSYNC, 18 in all. Blanks at the break
// are kept, and a closing line follows that the short echo does not have.
TEST(Getprm, LongCommandLineEchoedInPieces) {
  kt::TempDir dir;
  std::string cmd = "m.txt = data.r01 " + std::string(70, ' ') + "nosync";
  Result r = read_command_line(dir, cmd, {"DATA.R01"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  plat::close(r.ctx.opt.MSGLUN);
  // From here on this variable hides the function upper within the test, which is why the expected
  // text is spelled out in capitals.
  std::string upper = "M.TXT = DATA.R01 " + std::string(70, ' ') + "NOSYNC";
  EXPECT_EQ(dir.read("M.TXT"), "\n     The ZELPAR command line:\n     " + upper.substr(0, 75) + "\n     " +
                                   upper.substr(75) +
                                   "\n     (end of command line.)\n \n  | <end of command line.>\n\n");
}

// RUNMSG alone uses the name ZELPAR.MSG, and a name in parentheses replaces it.
TEST(Getprm, RunMessageKeyword) {
  {
    kt::TempDir dir;
    Result r = read_command_line(dir, "RUNMSG data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(r.outcome.console, "    Run messages will be written to ZELPAR.MSG");
    plat::close(r.ctx.opt.MSGLUN);
    // Unlike the form with an equals sign, the keyword opens the file without echoing the command
    // line into it.
    EXPECT_EQ(dir.read("ZELPAR.MSG"), "");
    EXPECT_EQ(r.ctx.opt.NDFILE, 1);
  }
  {
    kt::TempDir dir;
    Result r = read_command_line(dir, "RUNMSG (run.msg) data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(r.outcome.console, "    Run messages will be written to RUN.MSG");
    EXPECT_TRUE(dir.exists("RUN.MSG"));
    EXPECT_FALSE(dir.exists("ZELPAR.MSG"));
    EXPECT_EQ(r.ctx.opt.NDFILE, 1);
  }
}

// When MSG.TXT is read it still looks like a data file with limits of its own. The equals sign on
// the next line turns it into the message file, so the name and its (3.0) must both be taken back.
// DATA.R01 then becomes file 0 with -1 to 1.
TEST(Getprm, RunMessageNameBeforeAnEqualsOnTheNextLine) {
  kt::TempDir dir;
  dir.write("F.CMD", "msg.txt (3.0)\n= data.r01 (1.0)\n");
  Result r = read_command_line(dir, "@f.cmd", {"DATA.R01"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_NE(r.outcome.console.find("\n    Run messages will be written to MSG.TXT"), std::string::npos)
      << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 1);
  // The run-message name takes no limits: the data file keeps its own.
  EXPECT_EQ(r.ctx.pltcom.AMPLO[0], -1.0f);
  EXPECT_EQ(r.ctx.pltcom.AMPHI[0], 1.0f);
  EXPECT_TRUE(dir.exists("MSG.TXT"));
}

// Just one name may stand before the equals sign, and something must follow it.
TEST(Getprm, OutputMarkErrors) {
  const std::string more = "*** Sorry, but it makes no sense to ZELPAR to have more than one output file.";
  struct C {
    std::string cmd;
    std::string console;
  };
  const C cases[] = {
      {"a.r01 b.r01 = c.r01", more + kErrorEnd},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    Result r = read_command_line(dir, c.cmd, {"A.R01", "B.R01", "C.R01", "D.R01"});
    EXPECT_EQ(r.outcome.status, 2) << c.cmd;
    EXPECT_NE(r.outcome.console.find(c.console), std::string::npos) << c.cmd << r.outcome.console;
  }
  kt::TempDir dir;
  // The equals sign is the last item of the command file. The reader goes back to the command
  // line, finds nothing more there, and only then gives up, so the resume line comes before the
  // error.
  dir.write("G.CMD", "a.r01\n=\n");
  Result r = read_command_line(dir, "@g.cmd", {"A.R01"});
  EXPECT_EQ(r.outcome.status, 2);
  const std::string tail = "<resume reading input from the command line:>\n\n*** What? ***" + kErrorEnd;
  // Without this check a shorter console text would make the unsigned subtraction below wrap, and
  // substr would throw instead of reporting a failure.
  ASSERT_GE(r.outcome.console.size(), tail.size());
  EXPECT_EQ(r.outcome.console.substr(r.outcome.console.size() - tail.size()), tail) << r.outcome.console;
}

// Limits are stored by data file, not by place on the command line. A.R01 is the second name but
// the first data file, so its (1.0) belongs in entry 0.
TEST(Getprm, TitleFileAndLimits) {
  kt::TempDir dir;
  Result r =
      read_command_line(dir, "title.ttl a.r01 (1.0) b.r01 (2.0)", {"A.R01", "B.R01"}, {{"TITLE.TTL", "A title\n"}});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 2);
  EXPECT_NE(r.ctx.opt.LUNTTL, 0);
  // The title file is found during the file checks and left open, ready for its text to be read
  // later in the run.
  EXPECT_TRUE(plat::is_open(r.ctx.opt.LUNTTL));
  EXPECT_EQ(r.ctx.pltcom.AMPLO[0], -1.0f);
  EXPECT_EQ(r.ctx.pltcom.AMPHI[0], 1.0f);
  EXPECT_EQ(r.ctx.pltcom.AMPLO[1], -2.0f);
  EXPECT_EQ(r.ctx.pltcom.AMPHI[1], 2.0f);
}

// The title and twenty data files make 21 names, one more than the data files allowed. The limit
// follows the twenty-first name but must land in entry 19, that of the twentieth data file.
TEST(Getprm, LimitAfterTheTwentyFirstName) {
  std::vector<std::string> data;
  std::string cmd = "title.ttl";
  for (int i = 1; i <= 20; ++i) {
    std::string n = "D" + std::to_string(i) + ".R01";
    data.push_back(n);
    cmd += " " + n;
  }
  cmd += " (5.0)";
  kt::TempDir dir;
  Result r = read_command_line(dir, cmd, data, {{"TITLE.TTL", "A title\n"}});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 20);
  EXPECT_EQ(r.ctx.pltcom.AMPLO[19], -5.0f);
  EXPECT_EQ(r.ctx.pltcom.AMPHI[19], 5.0f);
  // The neighbouring entry must stay untouched, which catches a shift by one.
  EXPECT_EQ(r.ctx.pltcom.AMPHI[18], 0.0f);
}

// Two limits apply: 20 data files, the number passed to GETPRM, and 44 names of any kind.
TEST(Getprm, FileCountLimits) {
  {
    std::vector<std::string> data;
    std::string cmd;
    for (int i = 1; i <= 21; ++i) {
      std::string n = "D" + std::to_string(i) + ".R01";
      data.push_back(n);
      cmd += " " + n;
    }
    kt::TempDir dir;
    Result r = read_command_line(dir, cmd, data);
    EXPECT_EQ(r.outcome.status, 2);
    EXPECT_EQ(r.outcome.console, "\n*** Sorry, but ZELPAR can only plot up to 20 data files now. ***" + kErrorEnd);
  }
  {
    std::string cmd;
    for (int i = 1; i <= 45; ++i) cmd += " N" + std::to_string(i) + ".R01";
    kt::TempDir dir;
    // None of the 45 files exists, yet only the count is reported, so the limit on names is
    // enforced before the files are looked at.
    Result r = read_command_line(dir, cmd, {});
    EXPECT_EQ(r.outcome.status, 2);
    EXPECT_EQ(r.outcome.console, "\n*** Sorry, but ZELPAR can only handle up to 44 files now. ***" + kErrorEnd);
  }
}

// Files are checked together once the names are known. In the last case both missing files are
// reported before the run ends, rather than just the first. One text file is accepted as the
// title, a second is refused by name, and a title without data is refused too.
TEST(Getprm, FileChecksAtTheEnd) {
  struct C {
    std::string cmd;
    std::vector<std::pair<std::string, std::string>> texts;
    std::string console;
  };
  const C cases[] = {
      {"one.ttl data.r01 two.ttl",
       {{"ONE.TTL", "x\n"}, {"TWO.TTL", "y\n"}},
       "\n*** Sorry, but ZELPAR cannot handle more than one text file.\n"
       "    Time series files must be in blocked-binary format.\n"
       "    Unable to process the file named: TWO.TTL" +
           kErrorEnd},
      {"one.ttl",
       {{"ONE.TTL", "x\n"}},
       "\n*** Sorry, but ZELPAR can only plot time series from\n"
       "    blocked-binary format data files. ***" +
           kErrorEnd},
      {"nofile.bbf data.r01 gone.r02",
       {},
       "\n*** no such file: NOFILE.BBF\n"
       "\n*** Sorry, but ZELPAR cannot handle file name =NOFILE.BBF\n"
       "\n*** no such file: GONE.R02\n"
       "\n*** Sorry, but ZELPAR cannot handle file name =GONE.R02" +
           kErrorEnd},
  };
  for (const C& c : cases) {
    kt::TempDir dir;
    Result r = read_command_line(dir, c.cmd, {"DATA.R01"}, c.texts);
    EXPECT_EQ(r.outcome.status, 2) << c.cmd;
    EXPECT_EQ(r.outcome.console, c.console) << c.cmd;
  }
}

// NOFILE.R02 does not exist, so the run would end with an error if anything after DONE were still
// read.
TEST(Getprm, DoneEndsTheInput) {
  kt::TempDir dir;
  Result r = read_command_line(dir, "data.r01 done nofile.r02", {"DATA.R01"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 1);
}

TEST(Getprm, CommentBlockAcrossLines) {
  kt::TempDir dir;
  dir.write("C.CMD", "/* a comment\n that goes on */ data.r01\n");
  Result r = read_command_line(dir, "@c.cmd", {"DATA.R01"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 1);
}

// A name that begins with its extension borrows the rest from the name before it: ".r02" after
// "eda.r01" stands for EDA.R02.
TEST(Getprm, NamesCompleteFromTheRememberedName) {
  kt::TempDir dir;
  Result r = read_command_line(dir, "eda.r01 .r02", {"EDA.R01", "EDA.R02"});
  ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
  EXPECT_EQ(r.ctx.opt.NDFILE, 2);
  // The second name keeps the stem of the first.
  EXPECT_EQ(r.ctx.opt.IDFNAM[1], r.ctx.opt.IDFNAM[0]);
  // Both entries share one name handle, so the extension is what tells the two files apart.
  EXPECT_EQ(text_of(r.ctx.opt.IDFEXT[1]), "R02");
}

// The name in parentheses after HCP is tried by opening it while the command line is read, so a
// bad name ends the run before any plotting.
TEST(Getprm, PlotFile) {
  {
    kt::TempDir dir;
    Result r = read_command_line(dir, "HCP (plot.kps) data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(r.ctx.opt.IHCOPY, 1);
    EXPECT_EQ(text_of(r.ctx.opt.IPFNAM), "PLOT.KPS");
    // The trial must not leave an empty file behind when none was there before.
    EXPECT_FALSE(dir.exists("PLOT.KPS"));
    EXPECT_EQ(r.ctx.opt.NDFILE, 1);
  }
  {
    // The trial open leaves a file of that name as it was.
    kt::TempDir dir;
    dir.write("OLD.KPS", "an earlier plot\n");
    Result r = read_command_line(dir, "hcp(old.kps) data.r01", {"DATA.R01"});
    ASSERT_FALSE(r.outcome.ended) << r.outcome.console;
    EXPECT_EQ(text_of(r.ctx.opt.IPFNAM), "OLD.KPS");
    EXPECT_EQ(dir.read("OLD.KPS"), "an earlier plot\n");
  }
  {
    kt::TempDir dir;
    // The directory is never made, so the trial open fails and the name is refused.
    Result r = read_command_line(dir, "HCP (nodir/plot.kps) data.r01", {"DATA.R01"});
    EXPECT_EQ(r.outcome.status, 2);
    EXPECT_EQ(r.outcome.console, "\n*** Sorry, but ZELPAR cannot handle file name =NODIR/PLOT.KPS" + kErrorEnd);
  }
}

// The steps of the shared helper are repeated here because this case needs a context with a work
// array of a chosen size, and PLTDEF is left out.
TEST(Getprm, SmallWorkArrayEndsTheRun) {
  kt::fresh();
  testfont::install();
  plat::set_command_line_text("data.r01");
  auto o = kt::run([] {
    int nlun, in, imsg, maxss, maxch;
    // LIBINI supplies the message unit, so it has to run before MSGLUN is set and GETPRM is
    // called.
    LIBINI(nlun, in, imsg, maxss, maxch);
    PlotContext ctx(285, kRealWork);
    ctx.opt.MSGLUN = imsg;
    GETPRM(ctx, 20);
  });
  EXPECT_TRUE(o.ended);
  EXPECT_NE(o.console.find("unable to generate trace-back"), std::string::npos);
}

}  // namespace
