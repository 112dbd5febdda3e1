// The plotter run as a user runs it.
#include <string>

#include "tests/support/support.hpp"

namespace {

// Until the command line is read no data file is ever named: the banner,
// then WOE(0).
const std::string kNoDataFile =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n"
    "\n"
    "*** WOE: abnormal end.\n"
    "    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
    "\n"
    "    Ending run in subroutine WOE.\n"
    "\n"
    "Return code 2\n";

TEST(PlotterEntry, BothEditionsWriteTheBannerAndEndWithoutADataFile) {
  for (const char* exe : {"/plotter/pzlp", "/plotter/szlp"}) {
    kt::TempDir dir;
    auto r = kt::run_program(std::string(KESTR_BIN_DIR) + exe, {}, dir.path());
    EXPECT_EQ(r.out, kNoDataFile) << exe;
    EXPECT_EQ(r.err, "") << exe;
    EXPECT_EQ(r.status, 2) << exe;
  }
}

}  // namespace
