// The converter's command line.
#include "converter/krmarg.hpp"

#include <string>
#include <vector>

#include "converter/krmrec_testing.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Runs KRMARG on whole command lines and checks what it leaves behind: the two names, the open
// unit, the exit status and the console text. The krmarg helper resets the run state, installs the
// converter profile, sets the arguments and catches the end of the run, so that refusals can be
// examined like successes. Tests that need an input file first write it into a temporary folder.
struct Args {
  kt::Outcome o;
  std::string infile, stem;
  bool open = false;
};

// The unit's state is read before the close; the close then frees unit 3 for the next case. Both
// steps also happen after a run that ended early.
Args krmarg(const std::vector<std::string>& args) {
  kt::fresh();
  install_profile(kConverterProfile);
  plat::set_command_args(args);
  Args a;
  std::string line(130, ' ');
  a.o = kt::run([&] { KRMARG(kt::krm_context(), 6, 3, line, a.infile, a.stem, "KRM"); });
  a.open = plat::is_open(3);
  plat::close(3);
  return a;
}

// For an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trim(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// Covers the separators ("=", blank, comma), the default stem, and the cut to seven characters,
// which counts from the last folder separator. A "." in a folder name does not count as an
// extension, so "data.v1/OUT" still gains one. "1995.1" looks like a number but must pass as a
// file name.
TEST(Krmarg, NamesAndStems) {
  kt::TempDir dir;
  dir.write("IN.V1", "x\n");
  dir.write("b=c.v1", "x\n");
  dir.write("in.v2", "x\n");
  dir.write("1995.1", "x\n");
  struct Case {
    std::vector<std::string> args;
    std::string infile, stem;
  } cases[] = {
      {{"OUT.=IN.V1"}, "IN.V1", "OUT."},
      {{"OUT.", "=", "IN.V1"}, "IN.V1", "OUT."},
      {{"OUT.", "IN.V1"}, "IN.V1", "OUT."},
      {{"out.,in.v1"}, "IN.V1", "OUT."},
      {{"A=b=c.v1"}, "B=C.V1", "A."},
      {{"IN.V1"}, "IN.V1", "newfile.sm1"},
      {{"STATION12", "in.v2"}, "IN.V2", "STATION."},
      {{"ABC", "in.v2"}, "IN.V2", "ABC."},
      {{"ABCDEFG", "in.v2"}, "IN.V2", "ABCDEFG."},
      {{"../STATION12", "in.v2"}, "IN.V2", "../STATION."},
      {{"data.v1/OUT", "in.v2"}, "IN.V2", "DATA.V1/OUT."},
      {{"x.y\\z", "in.v2"}, "IN.V2", "X.Y\\Z."},
      {{"OUT.SM1", "1995.1"}, "1995.1", "OUT.SM1"},
  };
  for (const Case& c : cases) {
    Args a = krmarg(c.args);
    EXPECT_FALSE(a.o.ended) << c.args[0] << a.o.console;
    EXPECT_TRUE(a.open) << c.args[0];
    // The names start out empty in Args, so these sizes show that KRMARG itself sets the width;
    // trim would hide a wrong one.
    EXPECT_EQ(a.infile.size(), 128u);
    EXPECT_EQ(a.stem.size(), 128u);
    EXPECT_EQ(trim(a.infile), c.infile) << c.args[0];
    EXPECT_EQ(trim(a.stem), c.stem) << c.args[0];
  }
}

// No arguments is a normal end, hence status 0. The last, blank line of the expected text is not
// among the lines that usage writes.
TEST(Krmarg, UsageText) {
  Args a = krmarg({});
  EXPECT_TRUE(a.o.ended);
  EXPECT_EQ(a.o.status, 0);
  EXPECT_EQ(a.o.console,
            "\n"
            "    KRM will translate a CIT/CDMG/CSMIP/USC/NEMB \"volume 1\"\n"
            "    or \"volume 2\" time series data file into one or more SMC-\n"
            "    format time series files.   To invoke KRM, use --\n"
            "        dos> KRM  outnam. = input.fil\n"
            "    Where \"outnam.\" is the stem name for the output file(s) and\n"
            "    \"input.fil\" is the name of the input file.  KRM will choose\n"
            "    its own file name extensions for the output files.  Example:\n"
            "        dos> KRM  NEWFIL.=FROMUSC.PH1\n"
            "    For information about the SMC format, refer to the file at\n"
            "    README.md that comes with the KESTR suite.  For info about some sample\n"
            "    input files, refer to the file at README.md that comes with\n"
            "    the KESTR suite (its section on KRM).\n"
            " \n");
}

// Each case must stop with status 2 and leave the input unit closed. In the first, IN.V1 exists,
// but the third token is refused before the open is tried. "=" alone leaves a blank name. The
// overlong line is echoed only up to its first 100 characters: "OUT. " and 95 of the x's.
TEST(Krmarg, Refusals) {
  kt::TempDir dir;
  dir.write("IN.V1", "x\n");
  const std::string woe = "Return code 2\n";
  struct Case {
    std::vector<std::string> args;
    std::string console;
  } cases[] = {
      {{"A", "IN.V1", "C"},
       "*** Sorry, but KRM cannot interpret: C\n    Try again!  For instructions, type KRM without any command\n"
       "    line arguments. ***\n" +
           woe},
      {{"OUT.", "missing.v1"}, "*** Sorry!  Cannot open an input file named: \n    MISSING.V1\n    ***\n" + woe},
      {{"OUT.", "NODOT"}, "*** Sorry!  Cannot open an input file named: \n    NODOT\n    ***\n" + woe},
      {{"="}, "*** Sorry!  Cannot open an input file named: \n     \n    ***\n" + woe},
      {{"OUT.", std::string(125, 'x') + ".V1"},
       "\n*** Sorry, but this input line is longer than 128 characters:\n    OUT. " + std::string(95, 'x') +
           "\n    Ending run. ***\n" + woe},
  };
  for (const Case& c : cases) {
    Args a = krmarg(c.args);
    EXPECT_TRUE(a.o.ended) << c.args[0];
    EXPECT_EQ(a.o.status, 2);
    EXPECT_FALSE(a.open);
    EXPECT_EQ(a.o.console, c.console);
  }
}

// On a case-sensitive file system the upper-cased name would not find Mixed.v1, so this fails if
// the open ever uses infile in place of the typed text. The reported name is upper-cased all the
// same.
TEST(Krmarg, OpensTheNameAsTyped) {
  kt::TempDir dir;
  dir.write("Mixed.v1", "x\n");
  Args a = krmarg({"o.", "Mixed.v1"});
  EXPECT_FALSE(a.o.ended) << a.o.console;
  EXPECT_EQ(trim(a.infile), "MIXED.V1");
  // A line of exactly 128 characters is taken.
  dir.write(std::string(121, 'y') + ".V1", "x\n");
  a = krmarg({"o.", std::string(121, 'y') + ".V1"});
  EXPECT_FALSE(a.o.ended) << a.o.console;
}

}  // namespace
