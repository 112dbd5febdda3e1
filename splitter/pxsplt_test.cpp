/*
 * Runs the splitter on small inputs in a temporary folder and compares exit status, console text
 * and written files. PXSPLT and PXDFLT do not return, so they go through kt::run, which hands back
 * how the run ended. The expected console text is built from shared pieces that hold the names IN
 * and T, so a test that uses them must pass those names.
 */
#include <gtest/gtest.h>

#include <string>

#include "splitter/partix.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The console up to the table head (the announcement), as shown.
const std::string kAnnounce =
    "\n"
    "    PARTIX will disperx the concatinated subfiles in the file named\n"
    "           IN, writing each to a separate file.\n"
    "           PARTIX will also generate a file named T that\n"
    "           lists the names of the other files generated.  T\n"
    "           can be used as input to the COLLEX program to recollect a\n"
    "           copy of all the separate files into another single file.\n";

// Follows the announcement once the parameters are accepted; a refused run ends without it.
const std::string kTableHead =
    "\n"
    "           Input              Output file name\n"
    "        subfile name          if not= input name\n"
    "        ============          ==================\n"
    "                              (T)\n";

// One refused parameter per case. The message leaves out the blank line before it and the ending
// lines after it, which the test adds.
struct ParamCase {
  const char* cmputr;
  const char* ccc;
  bool includ;
  const char* message;
};

using Pxsplt = kt::FreshTest;

TEST_F(Pxsplt, RefusesParametersThatAreNotCoded) {
  const ParamCase cases[] = {
      {"IBM/MVS", "NONE", false, "*** Sorry, but the C++ for CMPUTR = IBM/MVS has not been coded (yet).\n"},
      {"PC/DOS", "ALL", false, "*** Sorry, but the C++ for CCC = ALL has not been coded (yet).\n"},
      {"PC/DOS", "NONE", true, "*** Sorry, but code for INCLUD = .TRUE. has not been coded yet.\n"},
  };
  for (const auto& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    // Lower-case names make the upper-casing visible, which takes place even in a run that is
    // refused.
    std::string in = "in", toc = "t";
    auto o = kt::run([&] { PXSPLT(in, toc, c.cmputr, c.ccc, false, c.includ, true); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kAnnounce + "\n" + c.message + "    Ending run. ***\n\nStop - Program terminated.\n");
    EXPECT_EQ(in, "IN");
    EXPECT_EQ(toc, "T");
    // The refusal comes before the table of contents is written, so no T is left behind.
    EXPECT_FALSE(dir.exists("T"));
  }
}

TEST_F(Pxsplt, ConvertsTowardsVaxVms) {
  kt::TempDir dir;
  dir.write("IN",
            "^MAKEFILE.MAK\n"
            "# PC/DOS makefile\n"
            "c ### save /BLK/\n"
            "C ### SAVE\n"
            "      SAVE /X/\n"
            "      INCLUDE 'X.COM'\n"
            "^\n"
            "^A.INC\n"
            "x\n"
            "^\n");
  std::string in = "IN", toc = "T";
  auto o = kt::run([&] { PXSPLT(in, toc, "VAX/VMS", "NONE", false, false, true); });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.console, kAnnounce + kTableHead +
                           "\n    Converting from PC/DOS to VAX/VMS format.\n\n"
                           "     1: MAKEFILE.MAK          MAKEFILE.PCM\n"
                           "     2: A.INC                 A.PCI\n"
                           "\nStop - Program terminated.\n");
  EXPECT_EQ(dir.read("T"), "    VAX/VMS\n;;\n;  This is T = output from the PARTIX program\n;;\nMAKEFILE.PCM\nA.PCI\n");
  // Both comment forms come back as a lower-case save, while SAVE /X/ and the INCLUDE line pass
  // unchanged because their rules apply only towards PC/DOS.
  EXPECT_EQ(dir.read("MAKEFILE.PCM"),
            "# PC/DOS makefile\n      save /BLK/\n      save\n      SAVE /X/\n      INCLUDE 'X.COM'\n");
  EXPECT_EQ(dir.read("A.PCI"), "x\n");
}

TEST_F(Pxsplt, TheDefaultDriverSplitsPartixIn) {
  kt::TempDir dir;
  dir.write("PARTIX.IN", "^A.TXT\na\n^\n");
  auto o = kt::run([] { PXDFLT(); });
  EXPECT_EQ(o.status, 0);
  // PXDFLT takes no arguments; the heading shows that it splits for PC/DOS.
  EXPECT_EQ(dir.read("PARTIX.OUT"),
            "    PC/DOS\n;;\n;  This is PARTIX.OUT = output from the PARTIX program\n;;\nA.TXT\n");
  EXPECT_EQ(dir.read("A.TXT"), "a\n");
}

}  // namespace
