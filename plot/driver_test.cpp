// The installed plot driver: one per run, reached by the interface routines
// and asked by the unit pool for its highest unit.
#include "plot/driver.hpp"

#include "lib/lunsubs.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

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

// Without a driver the pool starts at 1 (lib/lunsubs_test.cpp).
TEST(Driver, UnitPoolNumbersAboveTheDriversHighestUnit) {
  kt::fresh();
  rec::install();
  rec::device().luntop = 20;
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  ASSERT_EQ(pool_size(), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(pool_unit(i), 20 + i) << i;
}

}  // namespace
