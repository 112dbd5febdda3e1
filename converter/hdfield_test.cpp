// Token reader and header field decoders.
#include "converter/hdfield.hpp"

#include <string>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "lib/profile.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Each case gives the start column, the token expected and the column where the next call would
// start. The three "12,,34" cases follow one another that way: starts 1, 4 and 5 give 12, the
// empty item and 34.
TEST(Nxtokn, TokensKindsAndPositions) {
  kt::fresh();
  install_profile(kConverterProfile);
  struct Case {
    std::string text;
    int from;
    int kbeg, kend, itype, ivalue;
    float rvalue;
    int next;
  } cases[] = {
      {"A, B", 1, 1, 1, 3, 0, 0.0f, 3},       {"A B", 1, 1, 1, 3, 0, 0.0f, 2},
      {",A", 1, 1, 1, 4, 0, 0.0f, 2},         {"12 , 34", 1, 1, 2, 1, 12, 12.0f, 5},
      {"12 , 34", 5, 6, 7, 1, 34, 34.0f, 8},  {"12,,34", 1, 1, 2, 1, 12, 12.0f, 4},
      {"12,,34", 4, 4, 4, 4, 0, 0.0f, 5},     {"12,,34", 5, 5, 6, 1, 34, 34.0f, 7},
      {"  34.1N x", 1, 3, 7, 3, 0, 0.0f, 8},  {"200.", 1, 1, 4, 2, 200, 200.0f, 5},
      {"1971", 1, 1, 4, 1, 1971, 1971.0f, 5}, {"abc   ", 4, 0, 0, 0, 0, 0.0f, 4},
      {"abc", 9, 0, 0, 0, 0, 0.0f, 9},        {"    ", 1, 0, 0, 0, 0, 0.0f, 2},
      {"ab cd", 0, 1, 2, 3, 0, 0.0f, 3},
  };
  for (const Case& c : cases) {
    // The outputs start at -1, a value no case expects, so one that NXTOKN leaves unset fails even
    // where zeros are wanted.
    int pos = c.from, kbeg = -1, kend = -1, itype = -1, ivalue = -1;
    float rvalue = -1.0f;
    NXTOKN(c.text, pos, kbeg, kend, itype, ivalue, rvalue);
    EXPECT_EQ(kbeg, c.kbeg) << c.text << " from " << c.from;
    EXPECT_EQ(kend, c.kend) << c.text << " from " << c.from;
    EXPECT_EQ(itype, c.itype) << c.text << " from " << c.from;
    EXPECT_EQ(ivalue, c.ivalue) << c.text << " from " << c.from;
    EXPECT_EQ(rvalue, c.rvalue) << c.text << " from " << c.from;
    EXPECT_EQ(pos, c.next) << c.text << " from " << c.from;
  }
}

// The member after holds the text as MONTHN leaves it, upper-cased even when no month is found.
// Trailing blanks do not matter, but a leading one does: " JAN" is four characters long up to its
// last nonblank and is compared with the full names.
TEST(Monthn, ExactAbbreviationsAndFullNames) {
  kt::fresh();
  install_profile(kConverterProfile);
  struct Case {
    std::string text;
    int month;
    std::string after;
  } cases[] = {
      {"Feb", 2, "FEB"},
      {"MAY", 5, "MAY"},
      {"SEPT", 0, "SEPT"},
      {"FEB.", 0, "FEB."},
      {"JANUARY1", 0, "JANUARY1"},
      {" JAN", 0, " JAN"},
      {"december ", 12, "DECEMBER "},
      {"SEPTEMBER", 9, "SEPTEMBER"},
      {"", 0, ""},
      {"JU", 0, "JU"},
      {"JUNE", 6, "JUNE"},
      {"SEPTEMBERX", 0, "SEPTEMBERX"},
  };
  for (Case c : cases) {
    std::string t = c.text;
    EXPECT_EQ(MONTHN(t), c.month) << c.text;
    EXPECT_EQ(t, c.after) << c.text;
  }
}

// The member after is the column LATLON must leave in pos. It equals the start where a hemisphere
// letter is not found, and lies past the longitude letter otherwise, even for "XX.5N 118.2W",
// which yields no values.
struct Coord {
  std::string text;
  int pos;
  float lat, lon;
  int after;
};

TEST(Latlon, HemispheresFormsAndNulls) {
  kt::fresh();
  install_profile(kConverterProfile);
  const float n = kRealNull;
  // The degree forms are written with the same float steps as in LATLON so that exact comparison
  // holds. In "34 04N 118 10W" the blanked N does not end the latitude: 118 is read as its
  // seconds, and 10 is left without minutes, so the longitude stays null.
  Coord cases[] = {
      {"34.066N, 118.171W", 1, 34.066f, 118.171f, 18},
      {"34 04 00S 118 10 15E", 1, -(34.0f + 4.0f / 60.0f + 0.0f / 3600.0f), -(118.0f + 10.0f / 60.0f + 15.0f / 3600.0f),
       21},
      {"34.1N 118.2", 1, n, n, 1},
      {"0.0N 0.0W", 1, n, n, 10},
      {"34 04N 118 10W", 1, 34.0f + 4.0f / 60.0f + 118.0f / 3600.0f, n, 15},
      {"118.2W 34.1N", 1, n, n, 1},
      {"XX.5N 118.2W", 1, n, n, 13},
      {"NO. 13160   33.634N, 117.902W     S", 10, 33.634f, 117.902f, 30},
      {"ABC 34.0S 20.0E", 4, -34.0f, -20.0f, 16},
  };
  for (const Coord& c : cases) {
    int pos = c.pos;
    float lat = 1.0f, lon = 2.0f;
    LATLON(kt::krm_context(), c.text, pos, n, lat, lon);
    EXPECT_EQ(lat, c.lat) << c.text;
    EXPECT_EQ(lon, c.lon) << c.text;
    EXPECT_EQ(pos, c.after) << c.text;
  }
}

// Both angles go in as the integer null and must still be null after a failure. The failing cases
// stop at different checks: N5E at its digits, X10E because nothing changed, 361 at the range,
// 90.5 because it is a real.
TEST(Cmpori, OrientationForms) {
  kt::fresh();
  install_profile(kConverterProfile);
  const int n = kIntNull;
  struct Case {
    std::string text;
    int v, h;
    std::string orient;
    bool ok;
  } cases[] = {
      {"COMP S16E", 90, 164, "S16E", true},
      {"COMP UP", 0, 0, "UP", true},
      {"COMP 360DEG", 90, 360, "360", true},
      {"COMP N5E", n, n, "", false},
      {"CHAN  1:  90 DEG", 90, 90, "90", true},
      {"CHAN 1: N00E", 90, 0, "N00E", true},
      {"COMP DOWN", 180, 0, "DOWN", true},
      {"COMP VERTICAL", 0, 0, "VERTICAL", true},
      {"COMP NORTH", 90, 0, "NORTH", true},
      {"COMP EAST", 90, 90, "EAST", true},
      {"COMP SOUTH", 90, 180, "SOUTH", true},
      {"COMP WEST", 90, 270, "WEST", true},
      {"COMP N10W", 90, 350, "N10W", true},
      {"COMP S10W", 90, 190, "S10W", true},
      {"COMP E10N", 90, 80, "E10N", true},
      {"COMP E10S", 90, 100, "E10S", true},
      {"COMP W10N", 90, 280, "W10N", true},
      {"COMP W10S", 90, 260, "W10S", true},
      {"COMP N10X", n, n, "", false},
      {"COMP X10E", n, n, "", false},
      {"COMP 361", n, n, "", false},
      {"COMP 90.5", n, n, "", false},
      {"COMP", n, n, "", false},
      {"COMP DEG", n, n, "", false},
      {"COMP LONGITUDINAL-RADIAL", n, n, "", false},
  };
  for (const Case& c : cases) {
    int v = n, h = n, st = -1;
    // CMPORI fits its text to the length it is given, so eight characters go in, and a failure has
    // to replace every x by a blank.
    std::string orient = "xxxxxxxx";
    CMPORI(c.text, v, h, orient, st);
    EXPECT_EQ(v, c.v) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
    EXPECT_EQ(orient, std::string(c.orient + "        ").substr(0, 8)) << c.text;
    EXPECT_EQ(st > 1, c.ok) << c.text;
  }
  // The same component text a second time changes nothing: a failure.
  int v = n, h = n, st = 0;
  std::string orient(8, ' ');
  CMPORI("COMP S16E", v, h, orient, st);
  // This call starts from 90 and 164, the very values S16E stands for, so it finds no change and
  // blanks ORIENT while the angles stay.
  CMPORI("COMP S16E", v, h, orient, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(v, 90);
  EXPECT_EQ(h, 164);
  EXPECT_EQ(orient, "        ");
}

// ZONE starts as "zz  " because the month-first form has no zone: the marks must survive there,
// while PST replaces them in the day-first form. "FEBRUARY 9, 1971-0600" is refused for the blank
// after its comma, which puts the year one column too far right.
TEST(Eqdate, FormsAndTheDateWarning) {
  struct Case {
    std::string line;
    std::string day, month, year, time, zone;
    bool warned;
  } cases[] = {
      {"9 FEB 1971 0600 PST", "9 ", "2 ", "1971", "0600", "PST ", false},
      {"FEBRUARY 9,1971-0600", "9 ", "2 ", "1971", "0600", "zz  ", false},
      {"FEBRUARY 9, 1971-0600", "  ", "  ", "    ", "    ", "zz  ", true},
      {"SOMEWHERE 1971", "  ", "  ", "    ", "    ", "zz  ", true},
      {"12 DECEMBER 1971 X 5", "12", "12", "1971", "    ", "zz  ", false},
  };
  for (const Case& c : cases) {
    kt::fresh();
    install_profile(kConverterProfile);
    std::string day(2, ' '), month(2, ' '), year(4, ' '), time(4, ' '), zone = "zz  ";
    int iend = 0, isec = 0, ifr = 0;
    kt::Outcome o =
        kt::run([&] { EQDATE(6, "KRM", 7, 3.0f, c.line, 1, 130, iend, day, month, year, time, zone, isec, ifr); });
    EXPECT_FALSE(o.ended);
    EXPECT_EQ(day, c.day) << c.line;
    EXPECT_EQ(month, c.month) << c.line;
    EXPECT_EQ(year, c.year) << c.line;
    EXPECT_EQ(time, c.time) << c.line;
    EXPECT_EQ(zone, c.zone) << c.line;
    // The records are written with a blank in column 1 that the console text no longer has. The
    // line number fills 8 columns.
    const std::string warning =
        "\n*** Sorry, but KRM cannot interpret the date\n    from input line number       7.  The line is:\n" + c.line +
        "\n    ***\n";
    EXPECT_EQ(o.console, c.warned ? warning : std::string()) << c.line;
  }
}

TEST(Rdend, EndOfFileAndReadError) {
  kt::fresh();
  install_profile(kConverterProfile);
  int iend = 0;
  kt::Outcome o = kt::run([&] { RDEND(6, -1, 12, iend); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(iend, 2);
  EXPECT_EQ(o.console, "\n    End of input file.");

  kt::fresh();
  install_profile(kConverterProfile);
  iend = 0;
  o = kt::run([&] { RDEND(6, 7005, 12, iend); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  // Only the start is compared: 78 characters reach just to "*** WOE:", and what WOE adds after
  // that is not checked here.
  EXPECT_EQ(o.console.substr(0, 78),
            "\n*** Read error on input file at line #      12.\n    Ending run. ***\n\n*** WOE:");
}

}  // namespace
