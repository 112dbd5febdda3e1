// The no-plot driver's answers.
#include "convlib/noplots.hpp"

#include <cstdint>
#include <string>

#include "lib/lunsubs.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Checks the no-plot driver through the library's own calls, such as DVINQ and CYMBL2, which reach
// it once install_driver has run. Each test starts from kt::fresh, installs this shared object and
// the converter profile, then compares returned arguments, console text or the way the run ended.
NoPlotDriver noplots;

TEST(Noplots, Inquiry) {
  kt::fresh();
  install_driver(noplots);
  install_profile(kConverterProfile);
  // Different starting values show that the limits are set to 1 whatever the caller passed in.
  for (float ask : {-12345.0f, 0.0f, 77.0f}) {
    int idev = 9, luntop = 9;
    float xmax = ask, ymax = ask;
    DVINQ(idev, luntop, xmax, ymax);
    EXPECT_EQ(idev, 0);
    EXPECT_EQ(luntop, 0);
    EXPECT_EQ(xmax, 1.0f);
    EXPECT_EQ(ymax, 1.0f);
  }
  // The unit pool numbers its units from 1 above the reserved LUNTOP 0.
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  EXPECT_EQ(pool_unit(1), 1);
}

TEST(Noplots, StubsAnswerAndDrawNothing) {
  kt::fresh();
  install_driver(noplots);
  install_profile(kConverterProfile);
  DVSETF("X.KPS");
  DVOPT("mode batch", 10);
  NEWPEN(3);
  DVFONT(4);
  std::string reply(6, 'x');
  DVGETF(reply);
  EXPECT_EQ(reply, "      ");
  float h = 12.5f;
  DVCSIZ(h, true);
  EXPECT_EQ(h, 12.5f);

  bool found = true;
  std::string name(10, 'x');
  // Mode 2 answers with a name only, so this 5 must survive the call.
  int ifont = 5;
  DVFNAM(2, found, name, ifont);
  EXPECT_FALSE(found);
  EXPECT_EQ(name, "Courier   ");
  EXPECT_EQ(ifont, 5);
  std::string courier = "Courier";
  // Both are set to wrong values again, so that the false and the 1 checked below come from the
  // mode 1 call itself.
  found = true;
  ifont = 9;
  DVFNAM(1, found, courier, ifont);
  EXPECT_FALSE(found);
  EXPECT_EQ(ifont, 1);
  EXPECT_EQ(courier, "Courier");
  std::string tiny(3, ' ');
  DVFNAM(2, found, tiny, ifont);
  EXPECT_EQ(tiny, "Cou");
  EXPECT_EQ(plat::console_text(), "");
}

TEST(Noplots, TextsGoToTheConsole) {
  kt::fresh();
  install_driver(noplots);
  install_profile(kConverterProfile);
  CYMBL2(1, 2, 3, "PEAK", 0, 4, 0, 0, false);
  CYMBL2(1, 2, 3, "whole text  ", 0, 2, 0, 0, true);
  // A blank text leaves nothing after the second colon, and the count of -1 is still printed.
  CYMBL2(1, 2, 3, " ", 0, -1, 5, 0, true);
  CYMBL2(1, 2, 3, "zero", 0, 0, 0, 0, false);
  // The blank that cymbl2 puts before "from" is absent from the captured text, and line ends stand
  // between records, with none after the last.
  EXPECT_EQ(plat::console_text(),
            "from noplots/CYMBL2:  4:PEAK\n"
            "from noplots/CYMBL2:  2:whole text\n"
            "from noplots/CYMBL2: -1:\n"
            "from noplots/CYMBL2:  0:zero");
}

TEST(Noplots, NoDeviceToStart) {
  std::int32_t packed[1] = {0};
  for (int op = 0; op < 3; ++op) {
    SCOPED_TRACE(op);
    // Each call is expected to end its run, so the next one needs a new state with driver and
    // profile installed again.
    kt::fresh();
    install_driver(noplots);
    install_profile(kConverterProfile);
    kt::Outcome o = kt::run([&] {
      if (op == 0) DVINIT(0.0f, "", 2);
      if (op == 1) DVPLOT(0.0f, 0.0f, 3);
      if (op == 2) DVSYMB(0.0f, 0.0f, 1.0f, packed, 0.0f, 1);
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos);
  }
}

}  // namespace
