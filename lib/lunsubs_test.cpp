// The unit pool and the message unit.
#include "lib/lunsubs.hpp"

#include "tests/support/platform/run_state.hpp"

namespace {

// Reads the pool by position from 1 up to pool_size(), so a comparison checks the order of the
// units as well as which ones are there. An empty pool gives an empty vector.
std::vector<int> units() {
  std::vector<int> u;
  for (int i = 1; i <= pool_size(); ++i) u.push_back(pool_unit(i));
  return u;
}

TEST(MessageUnit, DefaultsToConsoleUntilSet) {
  kt::fresh();
  EXPECT_EQ(MSGUNT(), 6);
  SETMSU(9);
  int iu = 0;
  MSGUNT(iu);
  EXPECT_EQ(iu, 9);
}

using Pool = kt::FreshTest;

TEST_F(Pool, LibiniNumbering) {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  EXPECT_EQ(nlun, 10);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(imsg, 6);
  EXPECT_EQ(maxss, 100);  // the store is set up larger than 50 handles and 5120 characters
  EXPECT_EQ(maxch, 16384);
  EXPECT_EQ(units(), (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12}));
}

TEST_F(Pool, NumberingSkipsInputAndMessageUnits) {
  struct Case {
    int msg, n;
    std::vector<int> want;
  };
  // Units 5 and the message unit are left out of the numbering. With message unit 6 and n = 5 that
  // gives 1, 2, 3, 4, 7; with message unit 4, unit 6 becomes available and 4 drops out.
  const Case cases[] = {
      {6, 5, {1, 2, 3, 4, 7}},
      {4, 10, {1, 2, 3, 6, 7, 8, 9, 10, 11, 12}},
      {6, 0, {}},
  };
  for (const auto& c : cases) {
    kt::fresh();
    SETMSU(c.msg);
    int in, imsg;
    LUNINI(c.n, in, imsg);
    EXPECT_EQ(imsg, c.msg);
    EXPECT_EQ(units(), c.want) << c.n;
  }
}

TEST_F(Pool, GetlunWithoutLuniniUsesFiftyUpAndExhausts) {
  std::vector<int> got;
  auto o = kt::run([&] {
    // Eleven requests meet ten units. The last one ends the run inside GETLUN, so its push_back is
    // not reached and got holds ten numbers.
    for (int i = 0; i < 11; ++i) {
      int iu = 0;
      GETLUN(iu);
      got.push_back(iu);
    }
  });
  EXPECT_EQ(got, (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 57, 58, 59}));
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console,
            "\n*** Program error in GETLUN/LUNSUBS:\n"
            "    program is trying to open more than 10 files at once. ***\n\n"
            "\n*** WOE: abnormal end.\n"
            "    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n\n"
            "    Ending run in subroutine WOE.\n\n"
            "Return code 2\n");
}

TEST_F(Pool, EmptyPoolReportsCountZero) {
  auto o = kt::run([] {
    int in, imsg, iu;
    LUNINI(0, in, imsg);
    GETLUN(iu);
  });
  EXPECT_TRUE(o.ended);
  // The count is printed two wide, hence the two blanks before 0.
  EXPECT_NE(o.console.find("open more than  0 files at once. ***"), std::string::npos);
}

TEST_F(Pool, ReleaseGivesTheSameUnitBackAndClearsTheVariable) {
  int in, imsg;
  LUNINI(10, in, imsg);
  int a = 0, b = 0;
  GETLUN(a);
  // Had unit 1 stayed taken, the next GETLUN would give 2.
  RELLUN(a);
  EXPECT_EQ(a, 0);
  GETLUN(b);
  EXPECT_EQ(b, 1);
  std::string kind(3, ' ');
  int c = b;
  // GETLUN was told no kind, so "?" comes back, padded to three characters.
  RELLNK(c, kind);
  EXPECT_EQ(kind, "?  ");
  GETLNK(c, "bbf");
  RELLNK(c, kind);
  EXPECT_EQ(kind, "bbf");
  // Unit 77 was not handed out by this pool; releasing it still zeroes the variable and does not
  // end the run.
  int stranger = 77;
  RELLUN(stranger);
  EXPECT_EQ(stranger, 0);
}

TEST_F(Pool, LuniniOutOfRangeEndsTheRun) {
  // The nearest counts outside 0 to 10, one on each side.
  for (int n : {11, -1}) {
    kt::fresh();
    auto o = kt::run([&] {
      int in, imsg;
      LUNINI(n, in, imsg);
    });
    EXPECT_TRUE(o.ended) << n;
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("trace-back"), std::string::npos);
  }
}

}  // namespace
