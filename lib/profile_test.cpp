// Each program's library profile reaches the number decoder, the scanner
// and the status mapping; a program installs its profile once.
#include "lib/profile.hpp"

#include <string>
#include <vector>

#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// The kinds of the items of LINE, scanned from column 1 until kind 0.
std::vector<int> kinds(const std::string& line, const std::string& specs, bool brackt) {
  std::vector<int> out;
  int pos = 1;
  char psep = ',';
  for (int n = 0; n < 20; ++n) {
    int lpos = 0, ibeg = 0, iend = 0, kind = 0, ival = 0;
    float rval = 0.0f;
    bool skipok = false;
    ATITEM(line, pos, static_cast<int>(line.size()), psep, 0, " ", specs, brackt, lpos, ibeg, iend, kind, ival, rval,
           skipok);
    if (kind == 0) break;
    out.push_back(kind);
  }
  return out;
}

struct Case {
  const char* programs;
  LibraryProfile profile;
  int point;                   // RDREAL of "."
  std::vector<int> sum;        // the items of ". + 5"
  std::vector<int> directory;  // the items of "DISK:[]NAME" with "[" and "]" special
  bool range_ends;             // IOERR(6102) ends the run, else gives -101
};

TEST(Profile, EachProgramsProfileReachesRdrealTheScannerAndIoerr) {
  const Case cases[] = {
      {"pzlp, szlp", kPlotterProfile, 2, {2, 2, 1}, {3, -1, -2, 3}, false},
      {"krm", kConverterProfile, 0, {3, 3, 1}, {3}, false},
      {"kpsvu", kReplayProfile, 2, {2, 2, 1}, {3, -1, -2, 3}, true},
  };
  for (const Case& c : cases) {
    kt::fresh();
    install_profile(c.profile);
    int ival = 0;
    float rval = 0.0f;
    std::vector<int> sum, directory;
    int point = -1;
    kt::Outcome o = kt::run([&] {
      point = RDREAL(ival, rval, ".");
      sum = kinds(". + 5", "=()", true);
      directory = kinds("DISK:[]NAME", "[]", false);
    });
    EXPECT_FALSE(o.ended) << c.programs << o.console;
    EXPECT_EQ(point, c.point) << c.programs;
    EXPECT_EQ(sum, c.sum) << c.programs;
    EXPECT_EQ(directory, c.directory) << c.programs;

    int status = 0;
    o = kt::run([&] { status = IOERR(6102); });
    EXPECT_EQ(o.ended, c.range_ends) << c.programs;
    if (c.range_ends) {
      EXPECT_EQ(o.status, 2) << c.programs;
      EXPECT_NE(o.console.find("  6102.  Ending run. ***"), std::string::npos) << c.programs << o.console;
    } else {
      EXPECT_EQ(status, -101) << c.programs;
    }
  }
}

TEST(Profile, StandardUntilAProgramInstallsOne) {
  kt::fresh();
  int ival = 0;
  float rval = 0.0f;
  EXPECT_EQ(RDREAL(ival, rval, "."), 2);
  EXPECT_EQ(IOERR(6102), -101);
}

TEST(Profile, SecondInstallIsAProgramError) {
  for (const LibraryProfile& second : {kConverterProfile, kPlotterProfile}) {
    kt::fresh();
    install_profile(kPlotterProfile);
    const kt::Outcome o = kt::run([&] { install_profile(second); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
    // The first profile stays.
    int ival = 0;
    float rval = 0.0f;
    EXPECT_EQ(RDREAL(ival, rval, "."), 2);
  }
}

}  // namespace
