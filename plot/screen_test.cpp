// The screen driver on the graphics layer's memory screen (and PNG pages
// where a test looks at what a pause shows), installed as the run's driver.
#include "plot/screen.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/utils.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/layer.hpp"
#include "plot/pltbeg.hpp"
#include "plot/plttxt.hpp"
#include "plot/screen_state.hpp"
#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// One object serves the whole program, because it has no fields of its own. What a run leaves
// behind is in the module's record, so the tests need a fresh run state, not a new driver.
ScreenDriver screen;

using kt::lit;
using kt::Px;

// A small font of our own: every code from 32 to 126 a short vertical
// stroke (bearings -5 and +5).
std::string tiny_font(int records = 95) {
  // A record becomes one glyph, so the number of records can be recognised later in the count of
  // registered glyphs.
  std::string t;
  for (int i = 0; i < records; ++i) t += "12345  3MWRFR[\n";
  return t;
}

// The line WOE writes between its heading and its closing message, kept here for the exact
// comparison of the console text.
const char* const kText = "     Sorry, but GCC PC version of WOE is unable to generate trace-back here.";

// Gives a test a fresh run with the screen driver installed, a memory screen and a folder of its
// own.
class Screen : public kt::FreshTest {
 protected:
  void SetUp() override {
    kt::FreshTest::SetUp();
    install_driver(screen);
    ::setenv("KESTR_SCREEN", "none", 1);
    // The settings of the machine that runs the tests must not choose the screen or lead the font
    // search to a real font.
    for (const char* v : {"DISPLAY", "MSFONTS", "KSROOT"}) ::unsetenv(v);
  }
  // A test may stop while still in graphics mode, so the text screen is set again here.
  void TearDown() override { gfx::set_video_mode(gfx::kDefaultMode); }

  // Starts plotting as the plotter does: landscape, on the message unit 6.
  static void start(bool landscape = true) { PLTBEG(landscape, 5, 6, 0, 0, ""); }

  // The current folder while a test runs: a MODERN.FON written here is the first one the font
  // search meets, and relative paths such as C:/FONTS lie below it.
  kt::TempDir dir;
};

// Goes through the four answers of DVINQ in turn: the unset mark, a failed probe, a good probe and
// the stored size.
TEST_F(Screen, InquiryBeforeAndAfterTheStart) {
  int idev = 0, luntop = 7;
  float x = -12345.0f, y = 0.0f;
  ::setenv("KESTR_SCREEN", "fail", 1);
  // Only x carries the mark, which is enough. The screen is set to fail, so the answer of 1 by 1
  // cannot come from a probe.
  DVINQ(idev, luntop, x, y);
  EXPECT_EQ(idev, 101);
  EXPECT_EQ(luntop, 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  // A probe that cannot set graphics mode leaves the values.
  x = 5.0f;
  y = 6.0f;
  DVINQ(idev, luntop, x, y);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 6.0f);
  // A probe reads the screen and goes back to the text screen.
  ::setenv("KESTR_SCREEN", "none", 1);
  DVINQ(idev, luntop, x, y);
  EXPECT_EQ(x, 639.0f);
  EXPECT_EQ(y, 479.0f);
  EXPECT_FALSE(gfx::in_graphics());
  // Once started, the stored size, also after the end.
  start();
  // Before the start these values gave 1 by 1; now the stored size must win, which holds only if
  // the start is checked first.
  x = y = -12345.0f;
  DVINQ(idev, luntop, x, y);
  EXPECT_EQ(x, 639.0f);
  EXPECT_EQ(y, 479.0f);
  // PLTEND pauses, so the ENTER has to be waiting in the input before it is called.
  plat::feed_input("\n");
  PLTEND();
  EXPECT_FALSE(gfx::in_graphics());
  x = y = -12345.0f;
  DVINQ(idev, luntop, x, y);
  EXPECT_EQ(x, 639.0f);
}

TEST_F(Screen, NoGraphicsModeEndsTheRun) {
  ::setenv("KESTR_SCREEN", "fail", 1);
  const kt::Outcome o = kt::run([] { start(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  // The driver's three records come first and WOE's follow, so the console text also shows the
  // order of the two messages.
  EXPECT_EQ(o.console, kt::records({"", " *** Sorry! Cannot set graphics mode.", "     Ending run. ***", "",
                                    " *** WOE: abnormal end.", kText, "", "     Ending run in subroutine WOE.", ""}) +
                           "\nReturn code 2\n");
}

TEST_F(Screen, StartFillsTheStateAndListsModeThree) {
  // DVINIT is called directly, not through PLTBEG, so the plot state checked below is what the
  // driver itself put there.
  const kt::Outcome o = kt::run([] { DVINIT(0.0f, "", 3); });
  EXPECT_FALSE(o.ended);
  // The first number is what setting the mode returned, 30 here, where 0 would mean failure. Each
  // number fills seven places.
  EXPECT_EQ(o.console, kt::records({" idum2=     30", " mxxpix, mxypix    =    639    479",
                                    " mxtrow, mxtcol=     30     80", " mode,monitr   =     18     16"}));
  const PLTREC& p = pltrec();
  EXPECT_TRUE(p.LANDSCAPE);
  EXPECT_EQ(p.IDEV, 101);
  EXPECT_EQ(p.LUNIN, -12345);
  EXPECT_EQ(p.EXTX, 639.0f);
  EXPECT_EQ(p.EXTY, 479.0f);
  EXPECT_EQ(p.PAGE, -1);
  const SCRREC& s = scrrec();
  EXPECT_EQ(s.started, -123456);
  EXPECT_EQ(s.page, 0);
  EXPECT_FLOAT_EQ(s.fixy, 0.8f);
  EXPECT_EQ(s.background, 0x3F1515);
  // The test's folder holds no font file and both folder variables are unset, so the start goes on
  // without a font.
  EXPECT_FALSE(s.registered);
}

TEST_F(Screen, MovesAndDrawsLightTheExpectedPixels) {
  start();
  DVPLOT(10.0f, 20.0f, 3);
  // 15.4 rounds to pixel 15, and both ends of the line are lit, which makes six pixels. Row 459 is
  // 479 - 20.
  DVPLOT(15.4f, 20.0f, 2);
  std::set<Px> row;
  for (int x = 10; x <= 15; ++x) row.insert({x, 459});
  EXPECT_EQ(lit(), row);
  EXPECT_EQ(gfx::pixel(12, 459), 15);
  // Other pen codes draw nothing and change nothing.
  const int page = scrrec().page;
  // Pen codes other than 2, 3, -999 and 999 fall through the driver's switch; the page counter and
  // the pen position must stay as they were.
  DVPLOT(100.0f, 100.0f, 7);
  DVPLOT(100.0f, 100.0f, 0);
  EXPECT_EQ(lit(), row);
  EXPECT_EQ(scrrec().page, page);
  EXPECT_EQ(gfx::current_x(), 15);
  // Coordinates beyond every range draw what lies on the screen.
  DVPLOT(NAN, 1e30f, 3);
  DVPLOT(-1e30f, -1e30f, 2);
  DVPLOT(-INFINITY, 5.0f, 3);
  DVPLOT(1e30f, 5.0f, 2);
  // The last line runs at y = 5 from beyond the left edge to beyond the right, so the full row 479
  // - 5 = 474 must be lit.
  for (int x = 0; x < 640; ++x) EXPECT_EQ(gfx::pixel(x, 474), 15) << x;
}

// A page end pauses when the page counter is above 0, and the end of plotting pauses regardless.
// The expected counts are the sum of the two.
TEST_F(Screen, PausesComeAtPageEnds) {
  struct Case {
    const char* name;
    void (*run)();
    int pauses;
  };
  const Case cases[] = {
      {"new, new, end",
       [] {
         start();
         PLTNEW();
         PLTNEW();
         PLTEND();
       },
       1},
      {"draw, page end, draw, end",
       [] {
         start();
         DVPLOT(1.0f, 1.0f, 3);
         DVPLOT(5.0f, 1.0f, 2);
         DVPLOT(0.0f, 0.0f, -999);
         EXPECT_TRUE(lit().empty());  // cleared after the pause
         DVPLOT(1.0f, 3.0f, 3);
         DVPLOT(5.0f, 3.0f, 2);
         DVPLOT(0.0f, 0.0f, 999);
       },
       2},
      {"an empty page still pauses",
       [] {
         start();
         DVPLOT(0.0f, 0.0f, -999);
         DVPLOT(0.0f, 0.0f, -999);
         DVPLOT(0.0f, 0.0f, -999);
         DVPLOT(0.0f, 0.0f, 999);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page counter must be 0 again for each case, or the first page end would pause. The fresh
    // state needs the driver installed anew.
    kt::fresh();
    install_driver(screen);
    // Four ENTERs are more than the longest case uses, so no pause runs out of input.
    plat::feed_input("\n\n\n\n");
    c.run();
    EXPECT_EQ(gfx::pause_count(), c.pauses);
    EXPECT_FALSE(gfx::in_graphics());
  }
}

TEST_F(Screen, APauseShowsThePromptInTheLastTextRow) {
  ::mkdir(dir.file("pages").c_str(), 0755);
  ::setenv("KESTR_SCREEN", ("png:" + dir.file("pages")).c_str(), 1);
  plat::feed_input("\n");
  start();
  // Nothing has been drawn, yet the end pauses, so the saved picture holds the prompt alone.
  DVPLOT(0.0f, 0.0f, 999);
  const kt::Picture p = kt::read_png(dir.file("pages/page-001.png"));
  ASSERT_TRUE(p.ok);
  // Lit pixels only in row 30's first 39 cells, in the text colour 14
  // (255, 255, 85).
  int count = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The picture has three bytes a pixel, row after row of 640 pixels.
      const std::uint8_t* q = &p.rgb[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3];
      const bool background = q[0] == 85 && q[1] == 85 && q[2] == 255;
      if (background) continue;
      ++count;
      // With 16 by 8 pixel cells, row 30 starts at pixel row 29 x 16 = 464, and the 39 characters
      // of the prompt end before column 312.
      EXPECT_TRUE(y >= 464 && x < 39 * 8) << x << "," << y;
      EXPECT_TRUE(q[0] == 255 && q[1] == 255 && q[2] == 85) << x << "," << y;
    }
  // Without this a picture of pure background would pass, since the checks above look only at
  // other pixels.
  EXPECT_GT(count, 100);
}

// Checks the colour cycle of the pens above 1000, its edge at 1000 and 1001, and the fixed colours
// of a mono screen.
TEST_F(Screen, PenColours) {
  struct Case {
    int monitor, pen, colour, text;
    std::int32_t background;
  };
  // Pen 1000 is not yet in the cycle and keeps 15 and 14. Pen 1004 has 1003 % 7 = 2 and gets 3;
  // pen 1009 has remainder 0 and gets 15, and 1010 begins again at 2. On monitor 1 the pen number
  // makes no difference.
  const Case cases[] = {
      {16, 1, 15, 14, 0x3F1515},
      {16, 2, 15, 14, 0x3F1515},
      {16, 1000, 15, 14, 0x3F1515},
      {16, 1001, 7, 7, 0x3F1515},
      {16, 1002, 15, 15, 0x3F1515},
      {16, 1003, 2, 2, 0x3F1515},
      {16, 1004, 3, 3, 0x3F1515},
      {16, 1007, 6, 6, 0x3F1515},
      {16, 1008, 7, 7, 0x3F1515},
      {16, 1009, 15, 15, 0x3F1515},
      {16, 1010, 2, 2, 0x3F1515},
      {16, -5, 15, 14, 0x3F1515},
      {1, 1, 7, 7, 0},
      {1, 1003, 7, 7, 0},
      {1, 2, 7, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.monitor) + " pen " + std::to_string(c.pen));
    kt::fresh();
    install_driver(screen);
    // The monitor has to be set before the start, which reads it once and stores it for the later
    // pen calls.
    gfx::set_test_screen(c.monitor, 640, 480);
    start();
    NEWPEN(c.pen);
    EXPECT_EQ(gfx::colour(), c.colour);
    EXPECT_EQ(gfx::text_colour(), c.text);
    EXPECT_EQ(scrrec().graphics_colour, c.colour);
    EXPECT_EQ(scrrec().background, c.background);
    EXPECT_EQ(scrrec().old_background, c.background);  // NEWPEN(1) of the start set it before
  }
}

TEST_F(Screen, EndLeavesAPlainTextScreen) {
  plat::feed_input("\n");
  start();
  PLTEND();
  EXPECT_FALSE(gfx::in_graphics());
  // The graphics mode is none of the text modes SCREST leaves alone, so it sets the first text
  // mode it tries.
  EXPECT_EQ(gfx::video_config().mode, gfx::kTextC80);
  EXPECT_EQ(gfx::text_colour(), 7);
  // The end stores the unset mark here, and SCREST does not keep what its own setting of the
  // background returns.
  EXPECT_EQ(scrrec().old_background, -12345);
}

// ---------------------------------------------------------------- fonts

TEST_F(Screen, GetenvLengthsAndPadding) {
  ::setenv("KESTR_T1", "abc", 1);
  ::setenv("KESTR_T2", "", 1);
  ::setenv("KESTR_T3", std::string(129, 'x').c_str(), 1);
  ::setenv("KESTR_T4", std::string(128, 'y').c_str(), 1);
  // The name ends at its first blank and its case counts. A set but empty variable gives 0, unlike
  // one not set, and 129 characters are one too many: -2 and a blank value.
  const struct {
    const char* name;
    int n;
    std::string value;
  } cases[] = {
      {"KESTR_T1", 3, "abc"}, {"KESTR_T1 trailing words", 3, "abc"},    {"kestr_t1", -1, ""},      {"KESTR_T2", 0, ""},
      {"KESTR_T3", -2, ""},   {"KESTR_T4", 128, std::string(128, 'y')}, {"KESTR_NOT_SET", -1, ""}, {"", -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The value starts too short and n with a number no case expects, so both must really be
    // written.
    std::string v = "junk";
    int n = 99;
    GETENV(c.name, v, n);
    EXPECT_EQ(n, c.n);
    std::string want = c.value;
    want.resize(128, ' ');
    EXPECT_EQ(v, want);
  }
}

// Tries the places of the font search one against the other, including values that end the search
// early.
TEST_F(Screen, FontSearch) {
  // Each place holds a font of its own size, so the glyph count tells which
  // file was registered.
  ::mkdir(dir.file("C:").c_str(), 0755);
  ::mkdir(dir.file("C:/FONTS").c_str(), 0755);
  dir.write("C:/FONTS/MODERN.FON", tiny_font(2));
  ::mkdir(dir.file("lin").c_str(), 0755);
  ::mkdir(dir.file("lin/fonts").c_str(), 0755);
  ::mkdir(dir.file("lin/FONTS").c_str(), 0755);
  dir.write("lin/fonts/MODERN.FON", tiny_font(3));
  dir.write("lin/FONTS/MODERN.FON", tiny_font(4));
  ::mkdir(dir.file("empty").c_str(), 0755);
  ::mkdir(dir.file("D:").c_str(), 0755);
  ::mkdir(dir.file("D:/SUITE").c_str(), 0755);
  ::mkdir(dir.file("D:/SUITE/EXES").c_str(), 0755);
  dir.write("D:/SUITE/EXES/MODERN.FON", tiny_font(5));
  ::mkdir(dir.file("root").c_str(), 0755);
  ::mkdir(dir.file("root/EXES").c_str(), 0755);
  dir.write("root/EXES/MODERN.FON", tiny_font(6));
  const std::string lin = dir.file("lin/fonts");
  const std::string root = dir.file("root");
  // The 130 characters alone exceed the 128 that GETENV returns, so this MSFONTS counts as not
  // given and KSROOT is searched.
  const std::string longest = dir.path() + "/" + std::string(130, 'x');
  const char* unset = nullptr;
  struct Case {
    const char* msfonts;
    const char* ksroot;
    std::size_t glyphs;  // 0: no font
  };
  const std::string lin_slash = lin + "/", lin_semi = lin + "/;", lin_upper = dir.file("lin/FONTS");
  const std::string empty = dir.file("empty"), root_slash = root + "/";
  // NONE or NO in either case stops the search, though KSROOT has a font. A folder without the
  // file stops it too, but a blank value does not. Closing slashes and a semicolon are accepted.
  const Case cases[] = {
      {unset, unset, 0},
      {"NONE", "D:\\SUITE", 0},
      {"none", "D:\\SUITE", 0},
      {"No", "D:\\SUITE", 0},
      {"C:\\FONTS\\;", unset, 2},
      {"C:\\FONTS", "D:\\SUITE", 2},
      {lin.c_str(), unset, 3},  // the value's case is kept
      {lin_slash.c_str(), unset, 3},
      {lin_semi.c_str(), unset, 3},
      {lin_upper.c_str(), unset, 4},
      {empty.c_str(), "D:\\SUITE", 0},  // KSROOT is not tried
      {longest.c_str(), "D:\\SUITE", 5},
      {"", "D:\\SUITE", 5},
      {"   ", "D:\\SUITE", 5},
      {unset, "D:\\SUITE", 5},
      {unset, "D:\\SUITE\\;", 5},
      {unset, root.c_str(), 6},
      {unset, root_slash.c_str(), 6},
      {unset, "", 0},
      {unset, empty.c_str(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.msfonts ? c.msfonts : "(unset)") + " / " + (c.ksroot ? c.ksroot : "(unset)"));
    kt::fresh();
    install_driver(screen);
    if (c.msfonts)
      ::setenv("MSFONTS", c.msfonts, 1);
    else
      ::unsetenv("MSFONTS");
    if (c.ksroot)
      ::setenv("KSROOT", c.ksroot, 1);
    else
      ::unsetenv("KSROOT");
    bool registered = false;
    std::int16_t nh = 0, nw = 0;
    // Called directly without starting a plot, so the factors 1.2 and 0.8 are given here and no
    // screen size enters.
    MSFNT(9.2f, false, registered, nh, nw, 1.2f, 0.8f);
    EXPECT_EQ(registered, c.glyphs != 0);
    EXPECT_EQ(gfx::registered_glyphs().size(), c.glyphs);
  }
  // The current folder comes first, its name found in any case.
  dir.write("modern.fon", tiny_font(7));
  kt::fresh();
  install_driver(screen);
  ::setenv("MSFONTS", "C:\\FONTS", 1);
  bool registered = false;
  std::int16_t nh = 0, nw = 0;
  MSFNT(9.2f, false, registered, nh, nw, 1.2f, 0.8f);
  EXPECT_TRUE(registered);
  EXPECT_EQ(gfx::registered_glyphs().size(), 7u);
}

TEST_F(Screen, FontCellSizes) {
  dir.write("MODERN.FON", tiny_font());
  struct Case {
    float height;
    int nh, nw;
  };
  // 9.2 x 1.2 = 11.04 gives height 11, and 11 x 0.8 = 8.8 gives width 9. 3.0 would give 4 and is
  // raised to 5, as are zero, negative and NaN heights. 832 gives 998, just below the limit.
  const Case cases[] = {{9.2f, 11, 9}, {3.0f, 5, 4}, {0.0f, 5, 4}, {-7.0f, 5, 4}, {NAN, 5, 4}, {832.0f, 998, 798}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    kt::fresh();
    install_driver(screen);
    bool registered = false;
    std::int16_t nh = 0, nw = 0;
    MSFNT(c.height, false, registered, nh, nw, 1.2f, 0.8f);
    EXPECT_TRUE(registered);
    EXPECT_EQ(nh, c.nh);
    EXPECT_EQ(nw, c.nw);
  }
  // A height or width of 1000 pixels or more cannot be selected.
  for (float h : {834.0f, 1e30f, INFINITY}) {
    SCOPED_TRACE(h);
    kt::fresh();
    install_driver(screen);
    const kt::Outcome o = kt::run([h] {
      bool registered = false;
      std::int16_t nh = 0, nw = 0;
      // 834 x 1.2 = 1000.8 rounds to 1001, the first tried height past the limit.
      MSFNT(h, false, registered, nh, nw, 1.2f, 0.8f);
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("Ending run in subroutine WOE."), std::string::npos);
  }
  // A width that is no option value: the selection fails, the state stays.
  kt::fresh();
  install_driver(screen);
  bool registered = false;
  std::int16_t nh = 0, nw = 0;
  // The factor 0 makes the width 0. Unlike a size that is too large, this does not end the run; it
  // only leaves the font unregistered.
  MSFNT(9.2f, false, registered, nh, nw, 1.2f, 0.0f);
  EXPECT_FALSE(registered);
  EXPECT_EQ(nw, 0);
}

TEST_F(Screen, CharacterHeights) {
  start();
  float h = 9.6f;
  DVCSIZ(h, true);
  EXPECT_EQ(h, 16.0f);  // the text row without a font
  kt::fresh();
  install_driver(screen);
  // The file must be there before the start, which is when the driver looks for it.
  dir.write("MODERN.FON", tiny_font());
  start();
  ASSERT_TRUE(scrrec().registered);
  EXPECT_EQ(scrrec().nh, 9);  // 479 x 0.13 / 8 x 1.2
  h = 9.6f;
  DVCSIZ(h, false);
  EXPECT_EQ(h, 10.0f);
  // 9.5 and 9.6 both become 10: with a font the height is rounded to whole pixels, a half going
  // up.
  h = 9.5f;
  DVCSIZ(h, false);
  EXPECT_EQ(h, 10.0f);
}

// A name is found in its listed spelling or in capitals, but not in another mix: Courier and
// COURIER, not courier.
TEST_F(Screen, FontNames) {
  struct Case {
    std::string name;
    bool found;
  };
  const Case cases[] = {{"modern", true},
                        {"MODERN", true},
                        {"Modern", false},
                        {"Courier", true},
                        {"COURIER", true},
                        {"courier", false},
                        {"Times-Roman", true},
                        {"TIMES-ROMAN", true},
                        {"romcom", true},
                        {"Simple", true},
                        {"M03COM", true},
                        {"Helvetica Narrow", true},
                        {"unknown", false},
                        {"", false},
                        // The whole name counts, not its first 30 characters.
                        {"romcom" + std::string(34, ' ') + "x", false},
                        {"ROMCOM" + std::string(44, ' '), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, so a call that leaves it alone fails.
    bool found = !c.found;
    // The two added blanks must not matter, as callers pass blank-padded names.
    std::string name = c.name + "  ";
    int ifont = 7;
    DVFNAM(1, found, name, ifont);
    EXPECT_EQ(found, c.found);
    // The font number becomes 1 even when the name is not found.
    EXPECT_EQ(ifont, 1);
  }
  bool found = false;
  std::string name(8, 'x');
  int ifont = 1;
  // In mode 2 the number goes in and the name comes out, padded to the eight characters the string
  // has.
  DVFNAM(2, found, name, ifont);
  EXPECT_TRUE(found);
  EXPECT_EQ(name, "modern  ");
  // There is no font 2, but the name is still filled in.
  ifont = 2;
  DVFNAM(2, found, name, ifont);
  EXPECT_FALSE(found);
  EXPECT_EQ(name, "modern  ");
  // What mode 2 names, another mode finds.
  DVFNAM(1, found, name, ifont);
  EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- placement

TEST(Placement, WorkedPlacementsWithAFont) {
  struct Case {
    const char* what;
    float x, y, a;
    bool center, number;
    int n, nw;
    bool landscape;
    std::vector<std::pair<long long, long long>> cells;  // where each character is drawn
    float px, py;                                        // where the pen ends
  };
  // Centred Hello is 5 x 7 = 35 wide, so it starts at 100 - 17.5, rounded to 83, and 11 above the
  // point at -211. Upright Amp moves down 9 a character. The centred number at 90 degrees is
  // written level instead, 28 to the left of the point at 72.
  const Case cases[] = {
      // The worked placements: NH 11, NW 7.
      {"Hello", 100, 200, 0, false, false, 5, 7, true, {{100, -211}}, 100, 200},
      {"Hello centred", 100, 200, 0, true, false, 5, 7, true, {{83, -211}}, 100, 200},
      {"Amp at 90", 100, 200, 90, false, false, 3, 7, true, {{93, -228}, {93, -219}, {93, -210}}, 100, 200},
      {"Amp at 90 centred", 100, 200, 90, true, false, 3, 7, true, {{93, -214}, {93, -205}, {93, -196}}, 100, 200},
      {"12.5 at 90 centred", 100, 200, 90, true, true, 4, 7, true, {{72, -207}}, 72, 196.15f},
      {"12.5 at 90 centred, right", 500, 200, 90, true, true, 4, 7, true, {{489, -207}}, 489, 196.15f},
      {"Hi at 180", 100, 200, 180, false, false, 2, 7, true, {{86, -205}}, 86, 194.225f},
      // Through the real cell of height 9.2: NH 11, NW 9.
      {"Hello centred, NW 9", 100, 200, 0, true, false, 5, 9, true, {{78, -211}}, 100, 200},
      {"Amp at 90, NW 9", 100, 200, 90, false, false, 3, 9, true, {{91, -228}, {91, -219}, {91, -210}}, 100, 200},
      {"Amp centred, NW 9", 100, 200, 90, true, false, 3, 9, true, {{91, -214}, {91, -205}, {91, -196}}, 100, 200},
      {"12.5, NW 9", 100, 200, 90, true, true, 4, 9, true, {{64, -207}}, 64, 196.15f},
      {"12.5 right, NW 9", 500, 200, 90, true, true, 4, 9, true, {{489, -207}}, 489, 196.15f},
      {"Hi at 180, NW 9", 100, 200, 180, false, false, 2, 9, true, {{82, -205}}, 82, 194.225f},
      // Portrait, plot angle 90: the plot point (200, 100) is the device
      // point (539, 200) at 180 degrees; shifted by W twice.
      {"portrait Hi", 539, 200, 180, false, false, 2, 9, false, {{503, -198}}, 521, 194.225f},
      // A number at 90 degrees that is not centred stays vertical.
      {"12 at 90", 100, 200, 90, false, true, 2, 9, true, {{91, -219}, {91, -210}}, 100, 200},
      // Vertical text above the top starts at the top row.
      {"Amp at 90, top", 100, 470, 90, false, false, 3, 9, true, {{91, -479}, {91, -470}, {91, -461}}, 100, 470},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSpot s;
    s.landscape = c.landscape;
    s.font = true;
    s.x = c.x;
    s.y = c.y;
    s.a = c.a;
    s.center = c.center;
    s.number = c.number;
    s.n = c.n;
    // Treats the font as having one fixed width, so the expected cells can be worked out by hand.
    s.width = static_cast<float>(c.n * c.nw);
    s.nh = 11;
    s.nw = c.nw;
    s.extx = c.landscape ? 639.0f : 479.0f;
    const TextPlace t = place_text(s);
    // Level text is drawn in one piece from one cell; only vertical text lists a cell for each
    // character.
    EXPECT_EQ(t.vertical, c.cells.size() > 1);
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      EXPECT_EQ(t.ix, c.cells[k].first) << k;
      EXPECT_EQ(t.iy + static_cast<long long>(k) * t.step, c.cells[k].second) << k;
    }
    EXPECT_FLOAT_EQ(t.x, c.px);
    EXPECT_FLOAT_EQ(t.y, c.py);
  }
}

TEST(Placement, TextGridWithoutAFont) {
  struct Case {
    const char* what;
    float x, y, a;
    bool center;
    int n;
    long long row, col;
  };
  // Centring moves the five characters two columns left, from 14 to 12. Vertical Amp begins at row
  // 15 so that its last letter stands on row 17, the row of level text, and near the top it begins
  // at row 1.
  const Case cases[] = {
      {"Hello", 100, 200, 0, false, 5, 17, 14},       {"Hello centred", 100, 200, 0, true, 5, 17, 12},
      {"Amp at 90", 100, 200, 90, false, 3, 15, 13},  {"Amp at 90, top", 100, 470, 90, false, 3, 1, 13},
      {"Hi at 180", 100, 200, 180, false, 2, 18, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The defaults already describe a landscape screen of 640 by 480 pixels and 30 by 80
    // characters without a font.
    TextSpot s;
    s.x = c.x;
    s.y = c.y;
    s.a = c.a;
    s.center = c.center;
    s.n = c.n;
    const TextPlace t = place_text(s);
    EXPECT_EQ(t.row, c.row);
    EXPECT_EQ(t.col, c.col);
  }
}

TEST_F(Screen, TextThroughTheDriver) {
  // Without a font: the text grid, with the abbreviations.
  plat::feed_input("\n");
  start();
  struct Case {
    const char* text;
    float x, y, angle;
    long long row;
    std::string shown;  // from column 14 on
  };
  // Each y is 16 lower than the one before, one text row. Only a whole word in small letters or in
  // capitals is shortened: a leading capital or a full stop prevents it, trailing blanks do not.
  const Case cases[] = {
      {"Hello", 100, 200, 0, 17, "Hello"},
      {"acceleration", 100, 184, 0, 18, "acc "},
      {"Acceleration", 100, 168, 0, 19, "Acceleration"},
      {"DISPLACEMENT", 100, 152, 0, 20, "DISP "},
      {"velocity      ", 100, 136, 0, 21, "vel "},
      {"velocity.", 100, 120, 0, 22, "velocity."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CYMBL2(c.x, c.y, 9.2f, c.text, c.angle, static_cast<int>(std::string(c.text).size()), 0, 0, false);
    // Column 14 is index 13. The blank at the end of a shortened text shows that the rest of the
    // word was not written.
    EXPECT_EQ(gfx::text_row(static_cast<int>(c.row)).substr(13, c.shown.size()), c.shown);
    EXPECT_EQ(pltrec().CHHGT, 9.2f);
  }
  // Vertical text clamped at the top row.
  CYMBL2(300, 470, 9.2f, "Amp", 90.0f, 3, 0, 0, false);
  EXPECT_EQ(gfx::text_row(1)[37], 'A');
  EXPECT_EQ(gfx::text_row(2)[37], 'm');
  EXPECT_EQ(gfx::text_row(3)[37], 'p');
  // NCHAR 0 ends the run.
  const kt::Outcome o = kt::run([] { CYMBL2(1, 1, 9.2f, "x", 0.0f, 0, 0, 0, false); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
}

TEST_F(Screen, FontTextThroughTheDriver) {
  dir.write("MODERN.FON", tiny_font());
  start();
  ASSERT_TRUE(scrrec().registered);
  // The font is selected anew for the height: NH 11, NW 9; the pen ends at
  // the adjusted point.
  CYMBL2(100, 200, 9.2f, "Hi", 180.0f, 2, 0, 0, false);
  // The start had chosen 9 for its own height, so 11 can only come from this call.
  EXPECT_EQ(scrrec().nh, 11);
  EXPECT_EQ(scrrec().nw, 9);
  // At 180 degrees the text starts its full width to the left: 100 - 2 x 9 = 82. The pen's y is
  // 194.225, rounded and negated.
  EXPECT_EQ(gfx::current_x(), 82);
  EXPECT_EQ(gfx::current_y(), -194);
  // The strokes are drawn in the text colour, and the drawing colour is the
  // graphics colour again afterwards.
  EXPECT_EQ(gfx::colour(), 15);
  const std::set<Px> l = lit();
  ASSERT_FALSE(l.empty());
  for (const Px& p : l) {
    EXPECT_EQ(gfx::pixel(p.first, p.second), 14);
    // The two cells of 9 pixels cover columns 82 to 99, so a stroke outside them would mean wrong
    // spacing.
    EXPECT_GE(p.first, 82);
    EXPECT_LT(p.first, 100);
  }
  // Portrait: the plot point (200, 100) at plot angle 90.
  kt::fresh();
  install_driver(screen);
  start(false);
  // Turned for portrait, the point becomes x = 639 - 100 = 539, y = 200 at 180 degrees, and the
  // pen ends one text width of 18 to the left, at 521.
  CYMBL2(200, 100, 9.2f, "Hi", 90.0f, 2, 0, 0, false);
  EXPECT_EQ(gfx::current_x(), 521);
  EXPECT_EQ(gfx::current_y(), -194);
  // A marker goes through the layer's symbols, not the font.
  kt::fresh();
  install_driver(screen);
  start();
  CYMBL2(50, 50, 10.0f, " ", 0.0f, -1, 0, 0, true);
  // A marker of size 10 reaches 5 to each side of its centre, so two opposite corners lie at 45
  // and 55; the pixel row is 479 less the y value.
  EXPECT_EQ(gfx::pixel(45, 479 - 45), 14);
  EXPECT_EQ(gfx::pixel(55, 479 - 55), 14);
}

}  // namespace
