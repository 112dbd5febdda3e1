// Case conversion, ceiling and floor, day of year, packed text, ITOSTR.
#include "lib/utils.hpp"

#include <cmath>
#include <limits>

#include "platform/platform.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

TEST(Case, UpperAndLowerLeaveOtherBytes) {
  std::string t = "abc XYZ \xe9";
  UCASE(t);
  EXPECT_EQ(t, "ABC XYZ \xe9");
  std::string u = "AbC";
  LCASE(u);
  EXPECT_EQ(u, "abc");
}

TEST(CeilFloor, Table) {
  // 3e9 lies beyond the 32-bit range and comes back unchanged; -2147483648 is the lowest value
  // inside it. -0.0f compares equal to 0.0f, so the sign of a zero is not checked.
  const struct {
    float x, ceil, floor;
  } cases[] = {{2.0f, 2.0f, 2.0f},    {2.1f, 3.0f, 2.0f}, {-0.5f, -0.0f, -1.0f},
               {-2.5f, -2.0f, -3.0f}, {3e9f, 3e9f, 3e9f}, {-2147483648.0f, -2147483648.0f, -2147483648.0f}};
  for (auto c : cases) {
    EXPECT_EQ(RCEIL(c.x), c.ceil) << c.x;
    EXPECT_EQ(RFLOOR(c.x), c.floor) << c.x;
  }
  // NaN equals nothing, itself included, so it cannot be a row of the table.
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(RCEIL(nan)));
  EXPECT_TRUE(std::isnan(RFLOOR(nan)));
}

TEST(Jdaymd, BothDirections) {
  // 1 March is day 31 + 28 + 1 = 60 in a common year such as 1900, and 61 in a leap year such as
  // 2000.
  const struct {
    int year, month, day, jday;
  } to_jday[] = {{1991, 3, 1, 60}, {1992, 3, 1, 61}, {1900, 3, 1, 60}, {2000, 3, 1, 61}, {1992, 1, 1, 1}};
  for (auto c : to_jday) {
    int j = 0, m = c.month, d = c.day;
    JDAYMD(j, m, d, c.year);
    EXPECT_EQ(j, c.jday) << c.year << "/" << c.month;
  }
  // Day 400 of 1991: 334 days precede December, which leaves day 400 - 334 = 66.
  const struct {
    int year, jday, month, day;
  } from_jday[] = {{1992, 61, 3, 1},    {1992, 60, 2, 29},   {1992, 32, 2, 1},
                   {1991, 365, 12, 31}, {1992, 366, 12, 31}, {1991, 400, 12, 66}};
  for (auto c : from_jday) {
    int j = c.jday, m = 0, d = 0;
    JDAYMD(j, m, d, c.year);
    EXPECT_EQ(m, c.month) << c.jday;
    EXPECT_EQ(d, c.day) << c.jday;
  }
}

TEST(Jdaymd, MonthOutsideTableEndsTheRun) {
  for (int month : {0, 13}) {
    kt::fresh();
    auto o = kt::run([&] {
      int j = 0, m = month, d = 1;
      JDAYMD(j, m, d, 1992);
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero) << month;
  }
}

// Rounds up to whole words, so 5 characters take 2; 0x20202020 is four blanks, which fill the
// unused end of the last word.
std::vector<std::int32_t> pack(const std::string& s) {
  std::vector<std::int32_t> w((s.size() + 3) / 4, 0x20202020);
  HPACK(s, 1, static_cast<int>(s.size()), w.data());
  return w;
}

TEST(Packed, GetUnpackPack) {
  auto w = pack("ABCDEFGH");
  EXPECT_EQ(w[0], 0x44434241);  // first character in the low byte
  EXPECT_EQ(HGETC(w.data(), 5), 'E');
  EXPECT_EQ(HGETC(w.data(), 0), '?');
  std::string t(6, '#');
  HUNPK(3, 4, w.data(), t);
  EXPECT_EQ(t, "CDEF  ");
  // Asks for 10 characters, but t holds 6, so reading stops at character 8, the last one packed.
  HUNPK(3, 10, w.data(), t);
  EXPECT_EQ(t, "CDEFGH");
  HUNPK(0, 3, w.data(), t);  // a position before the first reads as HGETC's "?"
  EXPECT_EQ(t, "?AB   ");
  // Characters 4 and 5 are the high byte of word 1 and the low byte of word 2, so this write
  // crosses a word boundary.
  HPACK("XY", 4, 2, w.data());
  std::string all(8, ' ');
  HUNPK(1, 8, w.data(), all);
  EXPECT_EQ(all, "ABCXYFGH");
  EXPECT_EQ(HWORD(5), 2);
  EXPECT_EQ(HFIRST(2), 5);
}

TEST(Itostr, FitsOrMarksOverflow) {
  // Four characters do not fit in three: "-1" stays and "*" takes the last place.
  EXPECT_EQ(ITOSTR(-123, 3), "-1*");
  EXPECT_EQ(ITOSTR(-123, 11), "-123       ");
  EXPECT_EQ(ITOSTR(0, 2), "0 ");
}

TEST(Endrun, OneBlankAndStatusZero) {
  kt::fresh();
  auto o = kt::run([] {
    plat::write_record(6, " done");
    ENDRUN();
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.console, "done\n \n");
}

}  // namespace
