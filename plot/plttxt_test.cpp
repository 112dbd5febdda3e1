/*
 * Checks the character sizes and the text, marker and number routines by the calls they make on a
 * recording driver. A common start resets the run, installs that driver, begins a plot and empties
 * the list of calls, so a test sees just its own. The tests then compare the plot state and the
 * recorded arguments with values worked out from extents of 3150 by 2400 units.
 */
#include "plot/plttxt.hpp"

#include <string>
#include <vector>

#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// The list is cleared last, because beginning the plot may itself call the driver and the tests
// count calls from zero.
void begin(bool landscape) {
  kt::fresh();
  rec::install();
  PLTBEG(landscape, 0, 6, 0, 0, "");
  rec::clear();
}

TEST(Pltcsz, HeightsAndSizes) {
  begin(true);
  float linspy = 0, chrszx = 0, chrspx = 0, chrszy = 0;
  PLTCSZ(0.0f, linspy, chrszx, chrspx, chrszy);
  EXPECT_EQ(pltrec().CHHGT, 39.0f);
  EXPECT_TRUE(rec::calls().empty());  // no DVCSIZ for H = 0
  EXPECT_FLOAT_EQ(chrszy, 39.0f / 2400.0f);
  EXPECT_FLOAT_EQ(linspy, 1.5f * 39.0f / 2400.0f);
  EXPECT_FLOAT_EQ(chrszx, 39.0f / 3150.0f);
  EXPECT_FLOAT_EQ(chrspx, 1.5f * 39.0f / 3150.0f);

  // A height below 0 is already in units, so no extent enters into it: -30 gives 30.
  PLTCSZ(-30.0f, linspy, chrszx, chrspx, chrszy);
  EXPECT_EQ(pltrec().CHHGT, 30.0f);
  ASSERT_EQ(rec::calls().size(), 1u);
  EXPECT_EQ(rec::calls()[0].op, "CSIZ");
  EXPECT_FLOAT_EQ(chrszy, 30.0f / 2400.0f);

  PLTCSZ(0.02f, linspy, chrszx, chrspx, chrszy);
  EXPECT_FLOAT_EQ(pltrec().CHHGT, 48.0f);  // of EXTY on a landscape plot

  // The same H would give 48 again; the driver answers 50, and the sizes must follow the answer.
  rec::device().csiz = 50.0f;  // the driver's own choice is kept
  PLTCSZ(0.02f, linspy, chrszx, chrspx, chrszy);
  EXPECT_EQ(pltrec().CHHGT, 50.0f);
  EXPECT_FLOAT_EQ(chrszx, 50.0f / 3150.0f);
}

TEST(Pltcsz, PortraitTakesTheHeightOfExtx) {
  begin(false);
  rec::device().ymax = 2000.0f;  // not seen: the plot's extents are kept
  float linspy = 0, chrszx = 0, chrspx = 0, chrszy = 0;
  // Portrait swaps the extents, EXTX 2400 and EXTY 3150, so 0.02 gives the same 48 units as in
  // landscape.
  PLTCSZ(0.02f, linspy, chrszx, chrspx, chrszy);
  EXPECT_FLOAT_EQ(pltrec().CHHGT, 48.0f);
  EXPECT_FLOAT_EQ(chrszy, 48.0f / 3150.0f);
  EXPECT_FLOAT_EQ(chrszx, 48.0f / 2400.0f);
}

TEST(Plttxt, TextsAtPageProportions) {
  begin(true);
  winrec().ANGLE = 45.0f;
  PLTTXT(0.5f, 0.25f, "Hello   ");
  // The explicit length 5 keeps the two NULs in the string; the count of 3 expected below shows
  // that they are dropped like trailing blanks.
  PLTTXC(0.1f, 1.0f, std::string("Mid\0\0", 5));
  PLTTXT(0.5f, 0.5f, "      ");
  PLTTXC(0.5f, 0.5f, "");
  const std::vector<rec::Call>& c = rec::calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].x, 1575.0f);
  EXPECT_EQ(c[0].y, 600.0f);
  EXPECT_EQ(c[0].height, 39.0f);
  EXPECT_EQ(c[0].text, "Hello   ");
  EXPECT_EQ(c[0].nchar, 5);
  EXPECT_EQ(c[0].angle, 45.0f);
  EXPECT_FALSE(c[0].center);
  EXPECT_EQ(c[1].nchar, 3);
  EXPECT_TRUE(c[1].center);
  EXPECT_FLOAT_EQ(c[1].x, 315.0f);
  EXPECT_EQ(c[1].y, 2400.0f);
}

TEST(Pltsym, MarkersTakeTheirArguments) {
  begin(true);
  winrec().ANGLE = 30.0f;
  PLTSYM(100, 200, 10, -1);
  PLTSY2(100, 200, 10, -1, 4);
  const std::vector<rec::Call>& c = rec::calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].text, " ");
  EXPECT_EQ(c[0].angle, 0.0f);
  EXPECT_EQ(c[0].nchar, -1);
  EXPECT_EQ(c[0].isymbl, -1);
  EXPECT_EQ(c[0].nfill, 0);
  EXPECT_TRUE(c[0].center);
  EXPECT_EQ(c[0].height, 10.0f);
  EXPECT_EQ(c[1].angle, 30.0f);
  EXPECT_EQ(c[1].nfill, 4);
}

TEST(Pltnum, JustificationAndOverflow) {
  begin(true);
  std::string text(10, 'x');
  int status = -1;
  PLTNUM(0.5f, 0.5f, 0, 1, 42, 0.0f, 0, text, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "42        ");
  PLTNUM(0.5f, 0.5f, 3, 1, -7, 0.0f, 0, text, status);
  // Four places cannot hold the six digits of 123456, so the status is not 0, yet the field is
  // still drawn.
  std::string small(4, ' ');
  PLTNUM(0.5f, 0.5f, 0, 1, 123456, 0.0f, 0, small, status);
  EXPECT_NE(status, 0);
  const std::vector<rec::Call>& c = rec::calls();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].text, "42        ");
  EXPECT_EQ(c[0].nchar, 2);
  EXPECT_FALSE(c[0].center);
  EXPECT_EQ(c[1].text, "-7");
  EXPECT_EQ(c[1].nchar, 2);
  EXPECT_TRUE(c[1].center);
  EXPECT_EQ(c[2].text, small);  // drawn as formatted, asterisks and all
  EXPECT_NE(small.find('*'), std::string::npos);

  kt::Outcome o = kt::run([&] { PLTNUM(0.5f, 0.5f, 1, 1, 99, 0.0f, 0, text, status); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(text, "99        ");  // formatted before the run ended
  EXPECT_EQ(rec::calls().size(), 3u);
}

}  // namespace
