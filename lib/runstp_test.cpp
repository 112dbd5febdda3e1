/*
 * Checks the run stamp piece by piece against a clock that the tests set themselves. The stamp is
 * built by code 0 or by the first call of another code, then read back and compared with
 * blank-padded text. It is kept between calls, so moving the clock after a build shows whether a
 * later call built it again. The date, time and user writers are also called directly, without a
 * stamp.
 */
#include "lib/runstp.hpp"

#include <string>

#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

void at(int y, int mo, int d, int h, int mi, int s, int hs) {
  plat::set_clock([=] { return plat::DateTime{y, mo, d, h, mi, s, hs}; });
}

// Reads piece K (1 to 5) by the negative code. The x filling would show up if the reply were not
// blank-padded, and the read itself builds the stamp if there is none yet.
std::string piece(int k, int len = 20) {
  std::string t(static_cast<std::size_t>(len), 'x');
  RUNSTP(-k, t);
  return t;
}

std::string pad(std::string s, int len = 20) {
  s.resize(static_cast<std::size_t>(len), ' ');
  return s;
}

using Runstp = kt::FreshTest;

TEST_F(Runstp, BuiltWithAProgramText) {
  at(1995, 1, 5, 14, 5, 9, 33);
  std::string prog = "KPSVU";
  RUNSTP(0, prog);
  EXPECT_EQ(piece(1), pad("KPSVU"));
  EXPECT_EQ(piece(2), pad(" "));
  EXPECT_EQ(piece(3), pad("05jan95"));
  EXPECT_EQ(piece(4), pad(" 14:05:09.33"));
  EXPECT_EQ(piece(5), pad("[]"));
  EXPECT_EQ(piece(3, 3), "05j");  // cut to the reply's length
}

TEST_F(Runstp, FirstCallReadingBuildsWithABlankProgram) {
  at(1995, 12, 31, 9, 3, 7, 50);
  EXPECT_EQ(piece(3), pad("31dec95"));
  EXPECT_EQ(piece(1), pad(" "));
  EXPECT_EQ(piece(4), pad(" 09:03:07.50"));
  // Reading never rebuilds: the time stays that of the build.
  at(1996, 2, 1, 10, 0, 0, 0);
  EXPECT_EQ(piece(4), pad(" 09:03:07.50"));
  std::string other = "again";
  RUNSTP(7, other);  // changes nothing on a built record
  EXPECT_EQ(piece(4), pad(" 09:03:07.50"));
  std::string prog = "ZLP";
  RUNSTP(0, prog);  // code 0 builds anew
  EXPECT_EQ(piece(3), pad("01feb96"));
  EXPECT_EQ(piece(1), pad("ZLP"));
}

TEST_F(Runstp, FifthPiece) {
  at(1995, 1, 5, 14, 5, 9, 33);
  std::string five = "run 7";
  RUNSTP(5, five);  // builds first, with a blank program piece
  EXPECT_EQ(piece(5), pad("run 7"));
  EXPECT_EQ(piece(1), pad(" "));
  std::string blank = "   ";
  RUNSTP(5, blank);
  // The blank text leaves the time as the last nonblank, in column 21, while the fifth piece
  // starts at 22; its length is 21 - 22 + 1 = 0.
  EXPECT_EQ(piece(5), pad(""));
  EXPECT_EQ(piece(4), pad(" 14:05:09.33"));
}

TEST_F(Runstp, YearsFrom2000AndMonths) {
  const struct {
    int y, m, d;
    const char* text;
  } cases[] = {{2000, 2, 29, "29feb00"}, {2009, 3, 1, "01mar09"}, {2026, 12, 27, "27dec26"},
               {1999, 4, 10, "10apr99"}, {1900, 5, 2, "02may00"}, {2100, 11, 30, "30nov00"}};
  for (const auto& c : cases) {
    at(c.y, c.m, c.d, 0, 0, 0, 0);
    std::string t(7, ' ');
    STPDAT(t);
    EXPECT_EQ(t, c.text);
  }
  const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int m = 1; m <= 12; ++m) {
    at(2001, m, 9, 0, 0, 0, 0);
    std::string t(9, 'x');
    STPDAT(t);
    EXPECT_EQ(t, std::string("09") + months[m - 1] + "01  ");
  }
}

TEST_F(Runstp, UserAndTime) {
  std::string u(4, 'x');
  STPUSR(u);
  EXPECT_EQ(u, "    ");
  at(2001, 1, 1, 23, 59, 59, 99);
  std::string t(12, 'x');
  STPTIM(t);
  EXPECT_EQ(t, " 23:59:59.99");
}

// 153 columns of program text leave 22 of the 175: one for the user, 7 for the date, 12 for the
// time and 2 for "[]".
TEST_F(Runstp, LongProgramTextLeavesRoomForTheOtherPieces) {
  at(1995, 1, 5, 14, 5, 9, 33);
  std::string prog(200, 'P');
  RUNSTP(0, prog);
  std::string p1(200, ' ');
  RUNSTP(-1, p1);
  EXPECT_EQ(p1, std::string(153, 'P') + std::string(47, ' '));
  EXPECT_EQ(piece(3), pad("05jan95"));
  EXPECT_EQ(piece(4), pad(" 14:05:09.33"));
  EXPECT_EQ(piece(5), pad("[]"));
}

}  // namespace
