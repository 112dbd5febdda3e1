/*
 * Checks that PLTDEF restores defaults over records filled with other values, that a new
 * RunOptions has its starting values, and that TTLADD fills the title list up to its limit. The
 * TTLADD tests need the string store set up first, then PLTDEF, and read each text back through
 * its handle. The call that ends the run goes through kt::run, which reports the ending so the
 * test can go on to inspect the list.
 */
#include "plotter/pltrec.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/sssubs.hpp"
#include "plotter/plotctx.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Must run before any TTLADD, which files its text in the string store; the two results are not
// used here.
void setup_store() {
  int maxss, lastcl;
  SSINIT(6, 0, maxss, lastcl);
}

// Every field of the three records away from its default.
void dirty(PlotContext& ctx) {
  // No numeric field here defaults to 7, so a field that PLTDEF missed would show up.
  PltCom& p = ctx.pltcom;
  p.TBEGIN = p.TEND = p.XPGLEN = p.YPGLEN = p.CHRBIG = p.CHRSML = p.TICKDT = p.TICKPG = 7.0f;
  p.YMARGT = p.YMARGB = p.XMARGL = p.XMARGR = p.YSIZE = p.YSPACE = 7.0f;
  p.NTKLBL = p.YAXMOD = p.XAXMOD = 7;
  p.LDOTS = true;
  p.AMPHI.fill(7.0f);
  p.AMPLO.fill(7.0f);
  p.PKTIME.fill(7.0f);
  p.PKVAL.fill(7.0f);
  p.KIND.fill(7);
  TtlCom& t = ctx.ttlcom;
  t.LBLMOD = t.PKMODE = t.IFONT = t.NXTSLT = 7;
  t.LUPCAS = t.LNOXLB = t.LNOYLB = t.LNOTLB = true;
  t.NTOPLN = 7;
  for (auto& s : ctx.filcom.TSLBL) s = std::string(kLabelLength, 'x');
  ctx.trccom.NTRC = 7;
  ctx.trccom.TRKEY.fill(7);
}

TEST(Pltdef, DefaultsOfTheRecords) {
  kt::fresh();
  PlotContext ctx;
  dirty(ctx);
  PLTDEF(ctx);
  const PltCom& p = ctx.pltcom;
  // Exact comparison is sound for these floats: both sides come from the same literal, with no
  // arithmetic between.
  EXPECT_EQ(p.TBEGIN, -12345.0f);
  EXPECT_EQ(p.TEND, -12345.0f);
  EXPECT_EQ(p.XPGLEN, 1.0f);
  EXPECT_EQ(p.YPGLEN, 1.0f);
  EXPECT_EQ(p.CHRBIG, 0.013f);
  EXPECT_EQ(p.CHRSML, 0.010f);
  EXPECT_EQ(p.TICKDT, 1.0f);
  EXPECT_EQ(p.TICKPG, -20.0f);
  EXPECT_EQ(p.NTKLBL, 2);
  EXPECT_EQ(p.YMARGT, -0.9f);
  EXPECT_EQ(p.YMARGB, -0.05f);
  EXPECT_EQ(p.XMARGL, 0.15f);
  EXPECT_EQ(p.XMARGR, 0.95f);
  EXPECT_EQ(p.YSIZE, 0.0f);
  EXPECT_EQ(p.YSPACE, 0.0f);
  for (int i = 0; i < kMaxTraces; ++i) {
    EXPECT_EQ(p.AMPHI[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_EQ(p.AMPLO[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_EQ(p.PKTIME[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_EQ(p.PKVAL[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_EQ(p.KIND[static_cast<std::size_t>(i)], 4);
  }
  EXPECT_EQ(p.YAXMOD, 1);
  EXPECT_EQ(p.XAXMOD, 2);
  EXPECT_FALSE(p.LDOTS);

  const TtlCom& t = ctx.ttlcom;
  EXPECT_EQ(t.LBLMOD, 0);
  EXPECT_EQ(t.PKMODE, 0);
  EXPECT_EQ(t.IFONT, 1);
  EXPECT_EQ(t.NXTSLT, 1);
  EXPECT_FALSE(t.LUPCAS);
  EXPECT_FALSE(t.LNOXLB);
  EXPECT_FALSE(t.LNOYLB);
  EXPECT_FALSE(t.LNOTLB);
  EXPECT_EQ(t.NTOPLN, 7);  // the title block's fields have no default
  for (const auto& s : ctx.filcom.TSLBL) EXPECT_EQ(s, std::string(65, ' '));
  // The trace table is not touched.
  EXPECT_EQ(ctx.trccom.NTRC, 7);
  // Element 19 is trace 20, the last one, so the far end of the table is covered.
  EXPECT_EQ(ctx.trccom.TRKEY[19], 7);
}

TEST(Pltdef, RunOptionsStartValues) {
  // PLTDEF plays no part here; the values come from the member initialisers alone.
  const RunOptions o;
  EXPECT_FALSE(o.LROTAT);
  EXPECT_FALSE(o.LRMPAD);
  EXPECT_TRUE(o.LSYNC);
  EXPECT_TRUE(o.LCLKCR);
  EXPECT_EQ(o.TPAGE, -12345.0f);
  EXPECT_EQ(o.ISCRN, 0);
  EXPECT_EQ(o.IHCOPY, 0);
  EXPECT_EQ(o.IPFNAM, 0);
  EXPECT_EQ(o.NDFILE, 0);
  EXPECT_EQ(o.LUNTTL, 0);
  for (int i = 0; i < kMaxTraces; ++i) {
    EXPECT_EQ(o.IDFNAM[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(o.IDFEXT[static_cast<std::size_t>(i)], 0);
  }
}

TEST(Ttladd, FortyNineStringsAndTheFiftiethEndsTheRun) {
  kt::fresh();
  setup_store();
  PlotContext ctx;
  PLTDEF(ctx);
  TtlCom& t = ctx.ttlcom;
  auto o = kt::run([&] {
    for (int k = 1; k <= 49; ++k) TTLADD(t, "Line " + std::to_string(k));
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(t.NXTSLT, 50);
  for (int k = 1; k <= 49; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // Each link holds the 1-based number of the next slot: element 0 holds 2, and element 48 holds
    // 50, a slot still empty at this point.
    EXPECT_EQ(t.TTLLNK[i], k + 1);
    const std::string want = "Line " + std::to_string(k);
    EXPECT_EQ(SSGETF(t.TTLHDL[i], static_cast<int>(want.size())), want);
  }
  o = kt::run([&] { TTLADD(t, "Fiftieth"); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos);
  EXPECT_EQ(SSGETF(t.TTLHDL[49], 8), "Fiftieth");  // stored before the end
  // NXTSLT moves on before the closing check, so it is left one past the last slot.
  EXPECT_EQ(t.NXTSLT, 51);
}

TEST(Ttladd, UpperCaseCopyWhenAsked) {
  kt::fresh();
  setup_store();
  PlotContext ctx;
  PLTDEF(ctx);
  TtlCom& t = ctx.ttlcom;
  t.LUPCAS = true;
  const std::string text = "Peak values";
  TTLADD(t, text);
  // Upper-casing affects the stored copy, not the caller's string.
  EXPECT_EQ(text, "Peak values");
  EXPECT_EQ(SSGETF(t.TTLHDL[0], 11), "PEAK VALUES");
  // The flag is read at each call, so the string already in slot 1 stays upper case and only the
  // next one keeps its own case.
  t.LUPCAS = false;
  TTLADD(t, text);
  EXPECT_EQ(SSGETF(t.TTLHDL[1], 11), "Peak values");
}

}  // namespace
