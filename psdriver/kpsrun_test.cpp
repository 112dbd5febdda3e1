// End to end in process: a program with the KPS driver installed starts the
// library and plotting, draws two pages through the plotting layer only,
// ends plotting and the run, and the KPS file is exactly the expected one.
// Besides the stored file, lines worked out by hand from the format's rules
// (prolog, page block, trailer, paths and texts of the drawing) are checked,
// so that a stored file rewritten by a faulty driver is still caught.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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
  for (int i = 1; i <= 2500; ++i) PLTPEN(150.0f + 0.8f * static_cast<float>(i), i % 2 == 0 ? 1000.0f : 1040.0f, 2);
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

// The file's header and prolog, as the format gives them line by line.  The
// creation text is the clock of check_run: 9 March 2026, 8:07:06.05.  A
// portrait plot places its frame turned the other way on the sheet, origin
// at 0.25 inch right and 10.75 inches up, so that it reads upright.
std::vector<std::string> prolog(bool landscape) {
  return {
      "%!PS-Adobe-2.0",
      "%%Title: T.KPS",
      "%%Creator: KESTRLIB/KPSPLOTS",
      "%%CreationDate: 09mar26  08:07:06.05",
      "%%For:  ",
      "%%Pages: (atend)",
      "%%DocumentFonts: (atend)",
      "%%BoundingBox: 0 0 612 792",
      "%%ProofMode: Substitute",
      "%%EndComments",
      "%",
      "%   Information about the postscript procedures used in this",
      "%   file is available in the comments in the TESTPLOT.KPS file.",
      "%",
      "% =============================================================",
      "% ===== Here follows the postscript \"prolog\" section ==========",
      "%",
      "/SAVEBEG save def",
      "30 dict  begin",
      "/DPI        300 def",
      "%",
      " /MOLD /moveto load def",
      " /M {newpath moveto} def",
      " /D {lineto currentpoint stroke moveto} def",
      " /L /lineto load def",
      " /S /stroke load def",
      " /Q {lineto currentpoint stroke moveto} def",
      " /NEWPEN {DPI 300 div mul setlinewidth} def",
      "%",
      "/NOWCHAR {NOWFONT findfont",
      "          NOWSIZE 72 DPI div div scalefont setfont} def",
      "%",
      "/PHS {moveto show} def",
      "/PRS {moveto gsave currentpoint ",
      "      translate NOWANGLE rotate show",
      "      grestore} def",
      "/PCHS {",
      "        moveto gsave",
      "        dup stringwidth",
      "        pop  0.5  mul",
      "        currentpoint pop exch sub",
      "        currentpoint exch pop",
      "        moveto show  grestore }  def",
      "/PCRS  {",
      "        moveto gsave",
      "        currentpoint",
      "        translate NOWANGLE",
      "        rotate currentpoint",
      "        PCHS",
      "        grestore } def",
      "%",
      "/PAGEPREP  {",
      "  1 setlinecap",
      "  1 setlinejoin",
      "  1 NEWPEN",
      "  /NOWFONT (Courier) def",
      "  /NOWSIZE 14 def",
      "  /NOWANGLE 90 def",
      "   NOWCHAR",
      "%  Set orientation = landscape and scale = inches/DPI",
      landscape ? "   8.25 72 mul .25 72 mul translate" : "   .25 72 mul 10.75 72 mul translate",
      landscape ? "   90 rotate" : "   -90 rotate",
      "   72 DPI div  72 DPI div  scale",
      "  } def",
      "%",
      "%%EndProlog",
      "%",
      "% =============================================================",
      "% ===== Here follows the postscript \"script\" section ==========",
      "%",
      "%%Page: ? 1",
      " PAGEPREP",
  };
}

// The page block before the first output of page 2, and the trailer of a
// run of two pages that used Courier, then Times-Roman, then Helvetica.
const std::vector<std::string> kPageTwo = {
    "%",        "% ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++",
    "%",        "%    begin a new page:",
    "%",        "%%Page: ?  2",
    "PAGEPREP", "%",
};
const std::vector<std::string> kTrailer = {
    " showpage",
    "%",
    "% ==========================================================",
    "% ===== Here follows the postscript \"trailer\" section: =====",
    "%",
    "%%Trailer",
    "  end",
    "  SAVEBEG restore",
    "%%Pages:  2",
    "%%DocumentFonts: Courier Times-Roman Helvetica",
};

// Runs of consecutive body lines that draw_two_pages gives, worked out by
// hand: device points (X, Y) of a landscape plot, (3150 - Y, X) of a
// portrait one; sizes NINT(H * 108 / 300) + 1 for the heights 39 (landscape
// default), 51.1875 (portrait default), 24 (0.01 of the extent along the
// short side) and 60; angles turned by 90 for portrait.
using Runs = std::vector<std::vector<std::string>>;
const Runs kLandscapeRuns = {
    {"  1 NEWPEN", "0 0 M 3150 0 L 3150 2400 L 0 2400 L 0 0 Q", "100 100 M 3050 100 L 3050 2300 L 100 2300 L 100 100 Q",
     "/NOWSIZE  15 def   NOWCHAR", "(Station \\(12\\) \\\\ main) 1575 2280 PCHS", "1575 2280 M",
     "/NOWSIZE  10 def   NOWCHAR", "(Second height, two blanks) 315 2124 PHS", "315 2124 M", "/NOWANGLE 45.00 def",
     "(Tilted text) 630 1200 PRS", "630 1200 M", "(Tilted centred) 945 1200 PCRS", "945 1200 M",
     "/NOWSIZE  23 def   NOWCHAR"},
    {"/NOWFONT (Times-Roman) def   NOWCHAR", "  2 NEWPEN", "(last of page 1) 1890 1440 PRS", "1890 1440 M",
     " showpage"},
    kPageTwo,
    {"(first of page 2) 1890 1440 PRS", "1890 1440 M", "/NOWANGLE 90.00 def", "(upright) 315 240 PRS", "315 240 M",
     "  3 NEWPEN", "/NOWFONT (Helvetica) def   NOWCHAR", "/NOWSIZE  23 def   NOWCHAR", "(Big) 1575 1200 PCHS",
     "1575 1200 M", "300 300 M 600 300 L 600 600 L 300 600 L 300 300 Q"},
};
const Runs kPortraitRuns = {
    {"  1 NEWPEN", "3150 0 M 3150 2400 L 0 2400 L 0 0 L 3150 0 Q",
     "3050 100 M 3050 2300 L 100 2300 L 100 100 L 3050 100 Q", "/NOWSIZE  19 def   NOWCHAR",
     "(Station \\(12\\) \\\\ main) 158 1200 PCRS", "158 1200 M", "/NOWSIZE  10 def   NOWCHAR",
     "(Second height, two blanks) 351 240 PRS", "351 240 M", "/NOWANGLE 135.00 def", "(Tilted text) 1575 480 PRS",
     "1575 480 M", "(Tilted centred) 1575 720 PCRS", "1575 720 M", "/NOWSIZE  23 def   NOWCHAR"},
    {"/NOWFONT (Times-Roman) def   NOWCHAR", "  2 NEWPEN", "/NOWANGLE 135.00 def", "(last of page 1) 1260 1440 PRS",
     "1260 1440 M", " showpage"},
    kPageTwo,
    {"(first of page 2) 1260 1440 PRS", "1260 1440 M", "/NOWANGLE 180.00 def", "(upright) 2835 240 PRS", "2835 240 M",
     "  3 NEWPEN", "/NOWFONT (Helvetica) def   NOWCHAR", "/NOWSIZE  23 def   NOWCHAR", "/NOWANGLE 90.00 def",
     "(Big) 1575 1200 PCRS", "1575 1200 M", "2850 300 M 2850 600 L 2550 600 L 2550 300 L 2850 300 Q"},
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// The file's lines hold each run as consecutive lines, the runs in order.
void expect_runs(const std::vector<std::string>& lines, const Runs& runs) {
  std::size_t from = 0;
  for (const std::vector<std::string>& run : runs) {
    bool found = false;
    for (std::size_t at = from; at + run.size() <= lines.size() && !found; ++at) {
      if (std::equal(run.begin(), run.end(), lines.begin() + static_cast<std::ptrdiff_t>(at))) {
        found = true;
        from = at + run.size();
      }
    }
    EXPECT_TRUE(found) << "not in order: the run that begins «" << run.front() << "»";
  }
}

// The long path of 2500 segments: from its "M" line, six commands a line,
// segment k at NINT(150 + 0.8 k) along plot x and 1040 (k odd) or 1000 (k
// even) along plot y; the 999th and the 1999th segment are "Q" (a stroke
// after 999 lines), and so is the last.
void expect_long_path(const std::vector<std::string>& lines, bool landscape) {
  auto point = [&](int k) {
    const long x = std::lround(150.0 + 0.8 * k);
    const long y = k == 0 || k % 2 == 0 ? 1000 : 1040;
    return landscape ? std::to_string(x) + " " + std::to_string(y) : std::to_string(3150 - y) + " " + std::to_string(x);
  };
  std::vector<std::string> want;
  std::string line = point(0) + " M";
  for (int k = 1; k <= 2500; ++k) {
    if (k % 6 == 0) {
      want.push_back(line);
      line.clear();
    } else {
      line += ' ';
    }
    line += point(k) + (k == 999 || k == 1999 || k == 2500 ? " Q" : " L");
  }
  want.push_back(line);
  expect_runs(lines, {want});
}

void check_hand_worked(const std::string& file, bool landscape) {
  const std::vector<std::string> lines = lines_of(file);
  const std::vector<std::string> head = prolog(landscape);
  ASSERT_GT(lines.size(), head.size() + kTrailer.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(kTrailer.size()), lines.end()),
            kTrailer);
  expect_runs(lines, landscape ? kLandscapeRuns : kPortraitRuns);
  expect_long_path(lines, landscape);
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
  check_hand_worked(got, landscape);
  EXPECT_GS_CLEAN(dir.file("T.KPS"));
}

TEST(KpsRun, LandscapeTwoPages) { check_run(true, "landscape.kps"); }

TEST(KpsRun, PortraitTwoPages) { check_run(false, "portrait.kps"); }

}  // namespace
