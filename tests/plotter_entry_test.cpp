// The plotter run as a user runs it.
#include <string>

#include "lib/lunsubs.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kBanner =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n";

// Both editions plot and end normally: pzlp into its KPS file, szlp on the
// screen (here one that shows nothing), which names no plot file.
TEST(PlotterEntry, BothEditionsStartWithTheBanner) {
  for (const char* exe : {"/plotter/pzlp", "/plotter/szlp"}) {
    const bool screen = std::string(exe) == "/plotter/szlp";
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
    // The screen that shows nothing says at its pause that it waits.
    EXPECT_EQ(r.err, screen ? "szlp: page 1 shown nowhere: press Enter to go on\n" : "");
    const std::string end = screen ? "\n \n" : "\n    Output plot file = " + dir.path() + "/plots.kps\n \n";
    EXPECT_EQ(r.status, 0) << exe;
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
    EXPECT_EQ(r.out.find("Output plot file") == std::string::npos, screen);
    EXPECT_EQ(dir.exists("plots.kps"), !screen);
  }
}

}  // namespace
