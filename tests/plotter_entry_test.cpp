// The plotter run as a user runs it.
#include <string>

#include "tests/support/support.hpp"

namespace {

const std::string kBanner =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n";

TEST(PlotterEntry, BothEditionsStartWithTheBanner) {
  for (const char* exe : {"/plotter/pzlp", "/plotter/szlp"}) {
    kt::TempDir dir;
    auto r = kt::run_program(std::string(KESTR_BIN_DIR) + exe, {}, dir.path());
    EXPECT_EQ(r.out.rfind(kBanner, 0), 0u) << exe << "\n" << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2) << exe;
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "Return code 2\n");
  }
}

}  // namespace
