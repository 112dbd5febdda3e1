// The screen edition's stand-in driver knows the fonts as the screen driver
// will: one font, "modern", under which the other drivers' names are found.
#include <string>

#include "plot/driver.hpp"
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

}  // namespace
