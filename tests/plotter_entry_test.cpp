// The plotter run as a user runs it.
#include <string>

#include "lib/lunsubs.hpp"
#include "tests/support/bbfwriter.hpp"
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
    kt::fresh();
    kt::run([&] {
      int nlun, in, imsg, maxss, maxch;
      LIBINI(nlun, in, imsg, maxss, maxch);
      kt::BbfContent c;
      c.values = {1.0f};
      kt::write_bbf(dir.file("DATA.R01"), c);
    });
    auto r = kt::run_program(std::string(KESTR_BIN_DIR) + exe, {"data.r01"}, dir.path(), kt::screen_options("none"));
    EXPECT_EQ(r.out.rfind(kBanner, 0), 0u) << exe << "\n" << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2) << exe;
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "Return code 2\n");
  }
}

}  // namespace
