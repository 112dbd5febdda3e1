/*
 * Checks the start-time label by giving TFSTXT seven fields, a correction and a pad and comparing
 * the text it leaves. The table goes through a helper that trims the trailing blanks, and a last
 * test compares a full-width label directly, since there the cut itself matters.
 */
#include "plotter/tfstxt.hpp"

#include <string>

#include "plotter/pltrec.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Passed as IUND, so a field equal to it counts as missing.
constexpr int U = -32768;

std::string label(std::array<int, 7> f, float corr = 0.0f, float pad = 0.0f) {
  // The old text must be gone afterwards: TFSTXT has to replace the string and bring it to 65
  // characters, not append to it.
  std::string lbl = "old text";
  TFSTXT(lbl, U, f, corr, pad);
  EXPECT_EQ(lbl.size(), 65u);
  return lbl.substr(0, lbl.find_last_not_of(' ') + 1);
}

// Day 60 falls on 29 February in 1992 (31 + 29) but on 1 March in 1991. Day 400 is not rejected:
// less the 334 days before December it gives 66dec90.
TEST(Tfstxt, Labels) {
  struct Case {
    const char* name;
    std::array<int, 7> f;
    float corr, pad;
    const char* text;
  } cases[] = {
      {"full example",
       {90, 5, 10, 15, 2, 500, U},
       0.012f,
       10.0f,
       " 5jan90 10:15:02.500 + 0.012 sec. correction + 10. sec. pad"},
      {"date only", {90, 5, U, U, U, U, U}, 0.0f, 0.0f, " 5jan90"},
      {"day 32 of 1991", {91, 32, U, U, U, U, U}, 0, 0, " 1feb91"},
      {"day 60 of 1992", {92, 60, U, U, U, U, U}, 0, 0, "29feb92"},
      {"day 60 of 1991", {91, 60, U, U, U, U, U}, 0, 0, " 1mar91"},
      {"a four-digit year", {1991, 60, U, U, U, U, U}, 0, 0, " 1mar91"},
      {"no year", {U, 5, 10, 15, 2, U, U}, 0, 0, " 5jan 10:15:02"},
      {"year 101 does not fit", {101, 5, U, U, U, U, U}, 0, 0, " 5jan *"},
      {"minute missing", {90, 5, 10, U, 2, U, U}, 0, 0, " 5jan90 10:??:02"},
      {"only the millisecond", {90, 5, U, U, U, 7, U}, 0, 0, " 5jan90 ??:??:??.007"},
      {"microseconds", {90, 5, 1, 2, 3, 4, 56}, 0, 0, " 5jan90 01:02:03.004056"},
      {"microseconds without milliseconds", {90, 5, 1, 2, 3, U, 56}, 0, 0, " 5jan90 01:02:03.???056"},
      {"zero microseconds", {90, 5, 1, 2, 3, U, 0}, 0, 0, " 5jan90 01:02:03"},
      {"negative correction", {90, 5, U, U, U, U, U}, -0.25f, 0, " 5jan90 - 0.25 sec. correction"},
      {"large pad", {90, 5, U, U, U, U, U}, 0, 250.0f, " 5jan90 + 2.5E+02 sec. pad"},
      {"tiny pad", {90, 5, U, U, U, U, U}, 0, 0.00005f, " 5jan90 + 5.E-05 sec. pad"},
      {"pad alone", {U, U, U, U, U, U, U}, 0, 12.5f, "  + 12.5 sec. pad"},
      // A day of 0 or less is missing: the year starts the label.
      {"day 0", {90, 0, 10, 15, 2, U, U}, 0, 0, "90 10:15:02"},
      {"negative day", {90, -3, U, U, U, U, U}, 0, 0, "90"},
      {"hour that does not fit", {90, 5, 123, 15, 2, U, U}, 0, 0, " 5jan90  *:15:02"},
      {"a day past the year", {90, 400, U, U, U, U, U}, 0, 0, "66dec90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::fresh();
    EXPECT_EQ(label(c.f, c.corr, c.pad), c.text);
  }
}

TEST(Tfstxt, CutAtSixtyFiveCharacters) {
  kt::fresh();
  std::string lbl;
  // The whole label would end in " pad", but "sec." already takes characters 62 to 65.
  TFSTXT(lbl, U, {90, 5, 10, 15, 2, 500, 123}, -12.345678f, 1.0E12f);
  EXPECT_EQ(lbl, " 5jan90 10:15:02.500123 - 12.345678 sec. correction + 1.E+12 sec.");
  EXPECT_EQ(lbl.size(), 65u);
}

}  // namespace
