// End to end in process: a program with the KPS driver installed starts the
// library and plotting, draws two pages through the plotting layer only,
// ends plotting and the run, and the KPS file is exactly the expected one.
#include <cstdlib>
#include <string>

#include "lib/lunsubs.hpp"
#include "lib/utils.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"
#include "psdriver/kpsplots.hpp"
#include "tests/support/platform/ghostscript.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

KpsDriver kps;

void box(float x0, float y0, float x1, float y1) {
  PLTPEN(x0, y0, 3);
  PLTPEN(x1, y0, 2);
  PLTPEN(x1, y1, 2);
  PLTPEN(x0, y1, 2);
  PLTPEN(x0, y0, 2);
}

void draw_two_pages() {
  const PLTREC& p = pltrec();
  float linspy, chrszx, chrspx, chrszy;
  std::string field(8, ' ');
  int status = 0;

  PLTNEW();
  NEWPEN(1);
  box(0.0f, 0.0f, p.EXTX, p.EXTY);
  box(100.0f, 100.0f, p.EXTX - 100.0f, p.EXTY - 100.0f);
  PLTTXC(0.5f, 0.95f, "Station (12) \\ main");
  PLTCSZ(0.01f, linspy, chrszx, chrspx, chrszy);
  PLTTXT(0.1f, 0.9f - linspy, "Second  height,  two  blanks");
  PLTANG(45.0f);
  PLTTXT(0.2f, 0.5f, "Tilted text");
  PLTTXC(0.3f, 0.5f, "Tilted centred");
  PLTANG(0.0f);
  for (int k = 0; k < 14; ++k) PLTSYM(200.0f + 120.0f * static_cast<float>(k), 300.0f, 60.0f, k);
  PLTSY2(200.0f, 450.0f, 60.0f, 0, 3);
  PLTNUM(0.1f, 0.2f, 0, 1, 2500, 0.0f, 0, field, status);
  PLTNUM(0.3f, 0.2f, 3, 2, 0, 3.14159f, 3, field, status);
  PLTNUM(0.5f, 0.2f, 0, 1, 123456789, 0.0f, 0, field, status);  // asterisks
  // Off the page, back, and off again.
  PLTPEN(500.0f, 500.0f, 3);
  PLTPEN(p.EXTX + 500.0f, 700.0f, 2);
  PLTPEN(500.0f, 900.0f, 2);
  PLTPEN(-80.0f, p.EXTY + 80.0f, 2);
  // A long path: 2500 segments that never merge.
  PLTPEN(150.0f, 1000.0f, 3);
  for (int i = 1; i <= 2500; ++i)
    PLTPEN(150.0f + 0.8f * static_cast<float>(i), i % 2 == 0 ? 1000.0f : 1040.0f, 2);
  // Font and pen chosen before the page change, as the plotter does.
  bool found = false;
  std::string name = "ROMCOM";
  int ifont = 0;
  DVFNAM(1, found, name, ifont);
  DVFONT(ifont);
  NEWPEN(2);
  PLTCSZ(0.01f, linspy, chrszx, chrspx, chrszy);
  PLTANG(45.0f);
  PLTTXT(0.6f, 0.6f, "last of page 1");

  PLTNEW();
  PLTTXT(0.6f, 0.6f, "first of page 2");
  PLTANG(90.0f);
  PLTTXT(0.1f, 0.1f, "upright");
  NEWPEN(3);
  name = "Helvetica";
  DVFNAM(1, found, name, ifont);
  DVFONT(ifont);
  PLTANG(0.0f);
  PLTCSZ(-60.0f, linspy, chrszx, chrspx, chrszy);
  PLTTXC(0.5f, 0.5f, "Big");
  box(300.0f, 300.0f, 600.0f, 600.0f);
  PLTSYM(450.0f, 450.0f, 50.0f, 5);
  PLTEND();
}

void check_run(bool landscape, const std::string& golden) {
  kt::fresh();
  install_driver(kps);
  kt::TempDir dir;
  plat::set_clock([] { return plat::DateTime{2026, 3, 9, 8, 7, 6, 5}; });
  kt::Outcome o = kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    PLTBEG(landscape, 0, imsg, 0, 0, "T.KPS");
    draw_two_pages();
    ENDRUN();
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 0);
  const std::string got = dir.read("T.KPS");
  const std::string path = std::string(KESTR_TESTDATA_DIR) + "/" + golden;
  if (std::getenv("KESTR_WRITE_GOLDEN") != nullptr) kt::spit(path, got);
  EXPECT_EQ(got, kt::slurp(path));
  EXPECT_GS_CLEAN(dir.file("T.KPS"));
}

TEST(KpsRun, LandscapeTwoPages) { check_run(true, "landscape.kps"); }

TEST(KpsRun, PortraitTwoPages) { check_run(false, "portrait.kps"); }

}  // namespace
