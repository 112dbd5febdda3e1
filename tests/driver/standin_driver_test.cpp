// The screen edition's stand-in driver knows the fonts as the screen driver
// will: one font, "modern", under which the other drivers' names are found.
#include <string>

#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltrec.hpp"
#include "tests/support/support.hpp"

namespace {

TEST(StandinDriver, FontNames) {
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {{"modern", true},    {"MODERN", true},        {"Modern", false},  {"Courier", true},
                        {"COURIER", true},   {"courier", false},      {"Times-Roman", true}, {"TIMES-ROMAN", true},
                        {"romcom", true},    {"Simple", true},        {"M03COM", true},   {"Helvetica Narrow", true},
                        {"unknown", false},  {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = !c.found;
    std::string name = std::string(c.name) + "  ";
    int ifont = 7;
    DVFNAM(1, found, name, ifont);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(ifont, 1);
  }
  bool found = false;
  std::string name(8, 'x');
  int ifont = 1;
  DVFNAM(2, found, name, ifont);
  EXPECT_TRUE(found);
  EXPECT_EQ(name, "modern  ");
  ifont = 2;
  DVFNAM(2, found, name, ifont);
  EXPECT_FALSE(found);
  EXPECT_EQ(name, "modern  ");
}

// It answers as the screen, so plotting starts without an opening note and
// asks for the screen's mode 2; the start says that it cannot draw there.
TEST(StandinDriver, StartsAsTheScreenAndEnds) {
  kt::fresh();
  int idev = 0, luntop = 9;
  float xmax = 0.0f, ymax = 0.0f;
  DVINQ(idev, luntop, xmax, ymax);
  EXPECT_EQ(idev, 101);
  EXPECT_EQ(luntop, 0);
  EXPECT_EQ(xmax, 1.0f);
  EXPECT_EQ(ymax, 1.0f);

  kt::Outcome o = kt::run([] { PLTBEG(true, 5, plat::kConsoleUnit, 0, 0, "ignored.kps"); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, "\n*** Sorry, but this build of SZLP cannot draw on the screen yet. ***\nReturn code 2\n");
  EXPECT_EQ(pltrec().IDEV, 101);
}

}  // namespace
