// The installed plot driver: one per run, reached by the interface routines
// and asked by the unit pool for its highest unit.
#include "plot/driver.hpp"

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "tests/driver/recording_driver.hpp"
#include "tests/support/records.hpp"
#include "tests/support/support.hpp"

namespace {

std::vector<int> pool() {
  std::vector<int> u;
  for (int i = 1; i <= pool_size(); ++i) u.push_back(pool_unit(i));
  return u;
}

TEST(Driver, SecondInstallIsAProgramError) {
  kt::fresh();
  rec::install();
  const kt::Outcome o = kt::run([] { rec::install(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
  // The first install stands: the routines still reach the driver.
  rec::clear();
  NEWPEN(3);
  ASSERT_EQ(rec::calls().size(), 1u);
  EXPECT_EQ(rec::calls()[0].op, "PEN");
  EXPECT_EQ(rec::calls()[0].ipen, 3);
}

TEST(Driver, RoutinesWithoutAnInstalledDriverEndTheRun) {
  kt::fresh();
  const kt::Outcome o = kt::run([] { DVPLOT(1.0f, 2.0f, 3); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
}

TEST(Driver, UnitPoolNumbersAboveTheDriversHighestUnit) {
  int nlun, in, imsg, maxss, maxch;
  kt::fresh();
  LIBINI(nlun, in, imsg, maxss, maxch);
  EXPECT_EQ(pool(), (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12}));

  kt::fresh();
  rec::install();
  rec::device().luntop = 20;
  LIBINI(nlun, in, imsg, maxss, maxch);
  EXPECT_EQ(pool(), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
}

}  // namespace
