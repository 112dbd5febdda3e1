// The built krm, run as a user runs it: command line in, files and console
// out, exit status.
#include <string>
#include <vector>

#include "tests/support/support.hpp"

namespace {

const std::string kKrm = KESTR_KRM;

// The console drops the first column of a record: KRMAIN writes five blanks before KRM and four
// arrive. Its two empty records give the two leading line breaks.
const std::string kBanner = "\n\n    KRM, 18apr95 version.";

// The program runs inside the temporary directory, so the bare file names in args are found and
// created there.
kt::ProgramRun krm(const kt::TempDir& dir, const std::vector<std::string>& args) {
  return kt::run_program(kKrm, args, dir.path());
}

TEST(KrmProgram, UsageAndRefusals) {
  kt::TempDir dir;
  kt::ProgramRun r = krm(dir, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, kBanner.size() + 2), kBanner + "\n\n");
  EXPECT_NE(r.out.find("    KRM will translate a CIT/CDMG/CSMIP/USC/NEMB \"volume 1\"\n"), std::string::npos);
  EXPECT_EQ(r.err, "");

  r = krm(dir, {"OUT.", "=", "MISSING.V1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, kBanner + "\n*** Sorry!  Cannot open an input file named: \n    MISSING.V1\n    ***\nReturn code 2\n");

  dir.write("IN.V1", "nothing here\n");
  // IN.V1 exists by now, so the refusal comes from the extra word MORE and not from a missing
  // file.
  r = krm(dir, {"OUT.", "IN.V1", "MORE"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("*** Sorry, but KRM cannot interpret: MORE\n"), std::string::npos);

  for (const std::string& text : {std::string("nothing here\n"), std::string(), std::string(20, 'q') + "\n"}) {
    dir.write("IN.V1", text);
    // The name is given in lower case, yet IN.V1 is the file that gets opened and the name the
    // message shows.
    r = krm(dir, {"OUT.", "=", "in.v1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kBanner + "\n*** Sorry, but KRM cannot interpret the format of the input file named:\n" +
                         "       IN.V1\nReturn code 2\n");
  }
  // An input that is not recognised ends the run before the series loop, and only that loop opens
  // an output file.
  EXPECT_FALSE(dir.exists("OUT.US1"));
}

TEST(KrmProgram, LayoutsNotConvertedYet) {
  kt::TempDir dir;
  const std::string date = " YEAR=1971 JULIAN DAY= 40 HOUR= 6 MINUTE= 0 SECOND= 0 COMPONENT= N";
  // By the recognition rules the first text is volume 2 from its first line, and the second is a
  // style-6 volume 1 chain.
  const std::vector<std::string> inputs = {
      "CORRECTED ACCELEROGRAM DATA\nx\n",
      "A\nB\n EARTHQUAKE OF X\n" + date + "\n DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA\n" +
          " NO OF (TIME,ACCEL) POINTS= 100\n",
  };
  for (const std::string& in : inputs) {
    dir.write("IN.V2", in);
    kt::ProgramRun r = krm(dir, {"OUT.", "IN.V2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kBanner + "\n\n*** Sorry, but this build of KRM cannot convert this layout yet. ***\nReturn code 2\n");
    EXPECT_FALSE(dir.exists("OUT.US1"));
    EXPECT_FALSE(dir.exists("OUT.AS0"));
  }
}

}  // namespace
