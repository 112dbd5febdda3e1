/*
 * Drives the graphics calls and reads the result back as palette indexes, grid text, RGB bytes or
 * decoded PNG pages. The calls act on state held outside the tests, so order matters: KESTR_SCREEN
 * is set before the mode set that reads it, and drawing follows the mode set. Setting a graphics
 * mode again is also how a test gets a blank screen between cases. The font tests write a small
 * font to a temporary folder, register it, select a face and only then measure or draw. The parser
 * tests hand text straight to parse_jhf and need no mode at all.
 */
#include "platform/graphics/graphics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

using kt::lit;
using kt::Px;

// Pins the screen to memory only, whatever the environment of the person running the tests. Tests
// that want pages or a failing mode overwrite KESTR_SCREEN themselves; the next SetUp puts "none"
// back. With DISPLAY removed, the unset and empty settings cannot open a window either.
class Graphics : public kt::FreshTest {
 protected:
  void SetUp() override {
    kt::FreshTest::SetUp();
    ::setenv("KESTR_SCREEN", "none", 1);
    ::unsetenv("DISPLAY");
  }
  // Leaves graphics even when a test stopped early at a failed ASSERT.
  void TearDown() override { gfx::set_video_mode(gfx::kDefaultMode); }
  // Returns void because ASSERT_EQ needs that. A failure here ends only this helper, not the test
  // that called it. The expected 30 is the row count, 480 / 16.
  static void graphics() { ASSERT_EQ(gfx::set_video_mode(gfx::kMaxResMode), 30); }
};

TEST_F(Graphics, GraphicsModeStartsBlankWithItsDefaults) {
  graphics();
  const gfx::VideoConfig c = gfx::video_config();
  EXPECT_EQ(c.xpixels, 640);
  EXPECT_EQ(c.ypixels, 480);
  EXPECT_EQ(c.textcols, 80);
  EXPECT_EQ(c.textrows, 30);
  EXPECT_EQ(c.mode, gfx::kGraphicsMode);
  EXPECT_EQ(c.monitor, gfx::kColourMonitor);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(gfx::colour(), 15);
  EXPECT_EQ(gfx::text_colour(), 15);
  EXPECT_EQ(gfx::text_row(1), std::string(80, ' '));
  const std::vector<std::uint8_t> rgb = gfx::screen_rgb();
  EXPECT_EQ(rgb.size(), 640u * 480u * 3u);
  // The bytes are unsigned, so a sum of 0 means that all three channels are 0.
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);

  // A second mode set blanks everything drawn and resets the state.
  gfx::set_view_origin(5, 5);
  // Starts at the current point (0, 0) and leaves it at (20, 20). The colour and text position
  // below also move off their defaults, so the checks after the second mode set can tell a reset
  // from a value that never changed.
  gfx::line_to(20, 20);
  gfx::set_colour(3);
  gfx::set_text_position(4, 4);
  gfx::out_text("X");
  graphics();
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(gfx::colour(), 15);
  EXPECT_EQ(gfx::current_x(), 0);
  // Written without setting a position first: landing in row 1, column 1 shows that the mode set
  // took the text position back from row 4.
  gfx::out_text("Y");
  EXPECT_EQ(gfx::text_row(1)[0], 'Y');
}

TEST_F(Graphics, TestScreenOptions) {
  gfx::set_test_screen(gfx::kMonoMonitor, 320, 200);
  // Only whole cells count: 200 / 16 gives 12 rows with 8 pixel lines left over, and 320 / 8 gives
  // 40 columns. The test screen has to be set before the mode, since it is applied at the mode
  // set.
  ASSERT_EQ(gfx::set_video_mode(gfx::kMaxResMode), 12);
  const gfx::VideoConfig c = gfx::video_config();
  EXPECT_EQ(c.xpixels, 320);
  EXPECT_EQ(c.ypixels, 200);
  EXPECT_EQ(c.textcols, 40);
  EXPECT_EQ(c.textrows, 12);
  EXPECT_EQ(c.monitor, gfx::kMonoMonitor);
}

TEST_F(Graphics, LinesLightBothEndsByTheIntegerWalk) {
  struct Case {
    int x0, y0, x1, y1;
    std::set<Px> pixels;
  };
  // In the line from (0, 0) to (4, 2), y grows by a half per step and exact halves go up: x = 1
  // gives 0.5 and lights y = 1, x = 3 gives 1.5 and lights y = 2. The last two cases run off the
  // screen, where the outside pixels are dropped and the inside ones stay as they were.
  const Case cases[] = {
      {10, 20, 15, 20, {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}, {15, 20}}},
      {15, 20, 10, 20, {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}, {15, 20}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {7, 7, 7, 7, {{7, 7}}},
      {3, 5, 3, 2, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      {-2, -2, 1, 1, {{0, 0}, {1, 1}}},
      {638, 478, 641, 481, {{638, 478}, {639, 479}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    // Blanks the screen for each case, so the set comparison catches stray pixels as well as
    // missing ones.
    graphics();
    gfx::move_to(c.x0, c.y0);
    gfx::line_to(c.x1, c.y1);
    EXPECT_EQ(lit(), c.pixels);
    // The current point is the end that was asked for, not the last visible pixel: the last case
    // ends at (641, 481) though only (639, 479) is lit.
    EXPECT_EQ(gfx::current_x(), c.x1);
    EXPECT_EQ(gfx::current_y(), c.y1);
  }
}

TEST_F(Graphics, ViewOriginAndColour) {
  graphics();
  // Puts y = 0 on the bottom pixel row, so that negative y goes up the screen: -5 lands on 479 - 5
  // = 474.
  gfx::set_view_origin(0, 479);
  gfx::set_colour(2);
  gfx::move_to(10, -5);
  gfx::line_to(12, -5);
  EXPECT_EQ(lit(), (std::set<Px>{{10, 474}, {11, 474}, {12, 474}}));
  EXPECT_EQ(gfx::pixel(11, 474), 2);
}

TEST_F(Graphics, FarLinesAreCutBeforeTheWalk) {
  graphics();
  // Far outside on both sides: the visible part is the whole row.
  gfx::move_to(-100000000000LL, 50);
  // Some 200000000000 steps long if walked pixel by pixel, so the line has to be cut to the screen
  // first for the test to finish in reasonable time.
  gfx::line_to(100000000000LL, 50);
  std::set<Px> row;
  for (int x = 0; x < 640; ++x) row.insert({x, 50});
  EXPECT_EQ(lit(), row);
  // The extremes of the coordinate range, and a line wholly outside.
  graphics();
  gfx::move_to(INT64_MIN, INT64_MIN);
  // The distance between these ends is 2^64 - 1, more than a signed 64-bit integer holds, so a
  // plain subtraction of the coordinates would overflow. The line is the diagonal x = y, which
  // enters at (0, 0) and leaves the 480 rows at (479, 479).
  gfx::line_to(INT64_MAX, INT64_MAX);
  EXPECT_FALSE(lit().empty());
  EXPECT_NE(gfx::pixel(0, 0), 0);
  EXPECT_NE(gfx::pixel(479, 479), 0);
  graphics();
  gfx::move_to(-5000, -5000);
  // The x range spans the screen but y stays between -5000 and -3000, so the line must be rejected
  // on y alone.
  gfx::line_to(5000, -3000);
  EXPECT_TRUE(lit().empty());
  // A steep line cut in double arithmetic keeps its slope on the screen.
  graphics();
  gfx::move_to(100, -1000000);
  gfx::line_to(100, 1000000);
  std::set<Px> col;
  for (int y = 0; y < 480; ++y) col.insert({100, y});
  EXPECT_EQ(lit(), col);
}

TEST_F(Graphics, BackgroundSetsPaletteEntryZero) {
  graphics();
  // Blue is the high byte: 0x3F is 63 and becomes 255, while green and red are 0x15 = 21 and
  // become 21 x 255 / 63 = 85. Nothing is redrawn; the blank pixels already hold index 0 and take
  // on its new colour.
  EXPECT_EQ(gfx::set_background(0x3F1515), 0);
  std::vector<std::uint8_t> rgb = gfx::screen_rgb();
  EXPECT_EQ(rgb[0], 85);
  EXPECT_EQ(rgb[1], 85);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_EQ(gfx::set_background(0x000001), 0x3F1515);
  rgb = gfx::screen_rgb();
  EXPECT_EQ(rgb[0], 4);  // 1 x 255 / 63, rounded
  EXPECT_EQ(rgb[2], 0);
  // The mode set makes entry 0 black again.
  graphics();
  EXPECT_EQ(gfx::screen_rgb()[2], 0);
}

TEST_F(Graphics, TextGridCellsWrapAndDrops) {
  graphics();
  gfx::set_text_colour(14);
  gfx::set_text_position(2, 3);
  // The code 1 character leaves a blank in the grid and lights nothing, as the pixel scan below
  // finds light only in the cell of the "A".
  gfx::out_text("A\x01");
  EXPECT_EQ(gfx::text_row(2).substr(0, 5), "  A  ");
  // The glyph lies in its cell, in the text colour.
  int count = 0;
  // Column 3 covers x from (3 - 1) x 8 = 16 to 23 and row 2 covers y from 16 to 31.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (gfx::pixel(x, y) != 0) {
        ++count;
        EXPECT_GE(x, 16);
        EXPECT_LT(x, 24);
        EXPECT_GE(y, 16);
        EXPECT_LT(y, 32);
        EXPECT_EQ(gfx::pixel(x, y), 14);
      }
  EXPECT_GT(count, 0);
  // A character paints its whole cell in index 0 first.
  gfx::set_colour(15);
  // y = 40 runs through text row 3, which covers y from 32 to 47, so the blank written there must
  // cut the first 8 pixels out of the line and leave x = 8 alone.
  gfx::move_to(0, 40);
  gfx::line_to(639, 40);
  gfx::set_text_position(3, 1);
  gfx::out_text(" ");
  for (int x = 0; x < 8; ++x) EXPECT_EQ(gfx::pixel(x, 40), 0);
  EXPECT_EQ(gfx::pixel(8, 40), 15);
  // Wrap on: column 81 is column 1 of the next row.
  gfx::set_text_position(5, 79);
  gfx::out_text("xyz");
  EXPECT_EQ(gfx::text_row(5).substr(78), "xy");
  EXPECT_EQ(gfx::text_row(6)[0], 'z');
  // Wrap off: characters beyond the last column are dropped.
  gfx::wrap(false);
  gfx::set_text_position(7, 80);
  gfx::out_text("pq");
  EXPECT_EQ(gfx::text_row(7)[79], 'p');
  EXPECT_EQ(gfx::text_row(8), std::string(80, ' '));
  // Outside the grid: dropped, and the screen never scrolls.
  gfx::wrap(true);
  // Wrap is on again here, yet a position outside the grid must not be wrapped or clamped into it.
  // The extreme values would overflow if they were turned into pixel positions before the range
  // check.
  for (const auto& [r, c] : std::vector<std::pair<long long, long long>>{
           {0, 1}, {31, 1}, {1, 0}, {-5, -5}, {INT64_MAX, INT64_MAX}, {INT64_MIN, 1}}) {
    gfx::set_text_position(r, c);
    gfx::out_text("Q");
  }
  for (int row = 1; row <= 30; ++row) EXPECT_EQ(gfx::text_row(row).find('Q'), std::string::npos) << row;
  // The "s" takes the last cell and the "t" would wrap to row 31, which does not exist. A scroll
  // would move the "s" up to row 29.
  gfx::set_text_position(30, 80);
  gfx::out_text("st");
  EXPECT_EQ(gfx::text_row(30)[79], 's');
  // Clearing blanks the pixels and the grid.
  gfx::clear_screen();
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(gfx::text_row(5), std::string(80, ' '));
}

TEST_F(Graphics, TextModesAlwaysSucceedAndShowNothing) {
  graphics();
  for (int mode : {gfx::kTextC80, gfx::kTextBW80, gfx::kTextMono, gfx::kDefaultMode}) {
    EXPECT_NE(gfx::set_video_mode(mode), 0) << mode;
    EXPECT_FALSE(gfx::in_graphics());
  }
  gfx::wrap(false);
  gfx::set_text_cursor(0x0B0C);
  gfx::display_cursor(true);
  // In a text mode the value is a colour index and comes back unchanged from the next call.
  EXPECT_EQ(gfx::set_background(9), 0);
  EXPECT_EQ(gfx::set_background(0), 9);
  gfx::clear_screen();
  gfx::out_text("nothing");
  // Drawing calls are accepted in a text mode but have no screen to reach, which is why pixel()
  // gives -1 even at (0, 0).
  gfx::line_to(10, 10);
  EXPECT_EQ(gfx::pixel(0, 0), -1);
  // An unknown mode is refused with 0 and the text mode set before stays in force.
  EXPECT_EQ(gfx::set_video_mode(8), 0);
  EXPECT_EQ(gfx::video_config().mode, gfx::kTextC80);
}

TEST_F(Graphics, ScreenSettingChoosesWhereThePixelsGo) {
  kt::TempDir dir;
  dir.write("file", "x");
  ::mkdir(dir.file("pages").c_str(), 0755);
  struct Case {
    const char* value;  // nullptr: unset
    bool ok;
    std::string why;  // the failure's line
  };
  // These strings must outlive the table below, which keeps only the pointers from c_str().
  const std::string pages = "png:" + dir.file("pages");
  const std::string file = "png:" + dir.file("file");
  const std::string missing = "png:" + dir.file("missing");
  const std::string forms =
      " is no setting: leave it unset or empty (a window when there is a display), or set "
      "x11, png:DIR, none or fail";
  // Settings are matched exactly: capitals, a trailing blank or an extra letter make a value
  // unknown. A folder is checked at the mode set, so a bad one fails there and not at the first
  // pause.
  const Case cases[] = {
      {nullptr, true, ""},
      {"", true, ""},
      {"none", true, ""},
      {pages.c_str(), true, ""},
      {"fail", false, "KESTR_SCREEN=fail: no graphics mode, as this setting asks"},
      {"x11", false, "KESTR_SCREEN=x11: DISPLAY is not set, so there is no X display for the window"},
      {"NONE", false, "KESTR_SCREEN=NONE" + forms},
      {"png:", false, "KESTR_SCREEN=png: names no folder for the pages"},
      {file.c_str(), false, "KESTR_SCREEN=" + file + ": the folder " + dir.file("file") + ": Not a directory"},
      {missing.c_str(), false,
       "KESTR_SCREEN=" + missing + ": the folder " + dir.file("missing") + ": No such file or directory"},
      {"nonee", false, "KESTR_SCREEN=nonee" + forms},
      {"x11 ", false, "KESTR_SCREEN=x11 " + forms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
    if (c.value == nullptr)
      ::unsetenv("KESTR_SCREEN");
    else
      ::setenv("KESTR_SCREEN", c.value, 1);
    EXPECT_EQ(gfx::set_video_mode(gfx::kMaxResMode) != 0, c.ok);
    EXPECT_EQ(gfx::in_graphics(), c.ok);
    EXPECT_EQ(gfx::mode_failure(), c.why);
    // Starts the next case from a text mode, so in_graphics() cannot still be true from the case
    // before.
    gfx::set_video_mode(gfx::kDefaultMode);
  }
}

TEST_F(Graphics, PausesWritePngPagesAndReadALine) {
  kt::TempDir dir;
  ::setenv("KESTR_SCREEN", ("png:" + dir.path()).c_str(), 1);
  dir.write("page-002.png", "old");
  // One line for each of the first two pauses; the third meets the end of input.
  plat::feed_input("one\ntwo\n");
  graphics();
  gfx::set_background(0x3F1515);
  gfx::move_to(1, 2);
  gfx::line_to(5, 2);
  gfx::read_keyboard();
  EXPECT_EQ(gfx::pause_count(), 1);
  const kt::Picture p = kt::read_png(dir.file("page-001.png"));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  EXPECT_EQ(p.rgb, gfx::screen_rgb());
  // The red byte of pixel (3, 2), which lies on the line from (1, 2) to (5, 2).
  EXPECT_EQ(p.rgb[(2 * 640 + 3) * 3], 255);
  EXPECT_EQ(p.rgb[2], 255);  // the background's blue
  // Pages are numbered on through the run, across mode sets; an old page
  // is overwritten.
  gfx::set_video_mode(gfx::kDefaultMode);
  graphics();
  gfx::read_keyboard();
  const kt::Picture q = kt::read_png(dir.file("page-002.png"));
  ASSERT_TRUE(q.ok);
  // All black, because the second mode set dropped both the line and the blue background.
  EXPECT_EQ(q.rgb, std::vector<std::uint8_t>(640u * 480u * 3u, 0));
  // Both lines were read; at the end of input a pause ends at once.
  std::string line;
  EXPECT_EQ(plat::read_line(plat::kInputUnit, line), plat::kEof);
  gfx::read_keyboard();
  EXPECT_EQ(gfx::pause_count(), 3);
  EXPECT_TRUE(dir.exists("page-003.png"));
}

// A page is written colour-mapped (a palette PNG of 4 bits a pixel) and
// decodes to exactly the screen's pixels: pages using all 16 colours, with
// the default background and with one set, text among the lines.
TEST_F(Graphics, APalettePageHoldsExactlyTheScreensPixels) {
  kt::TempDir dir;
  ::setenv("KESTR_SCREEN", ("png:" + dir.path()).c_str(), 1);
  plat::feed_input("");
  const struct {
    const char* page;
    std::int32_t background;
  } cases[] = {{"page-001.png", 0}, {"page-002.png", 0x2A1503}, {"page-003.png", 0x3F3F3F}};
  for (const auto& c : cases) {
    graphics();
    gfx::set_background(c.background);
    // Each colour gets a band 40 pixels wide, with 20 lines whose drop shrinks from 23 rows to 4,
    // so flat and steep runs both occur. The lowest end is 19 x 24 + 23 - 19 = 460, just above
    // text row 30, which starts at y = 464.
    for (int colour = 0; colour < 16; ++colour) {
      gfx::set_colour(colour);
      for (int k = 0; k < 20; ++k) {
        gfx::move_to(colour * 40, k * 24);
        gfx::line_to(colour * 40 + 39, k * 24 + 23 - k);
      }
    }
    gfx::set_text_position(30, 1);
    gfx::set_text_colour(14);
    gfx::out_text("Press ENTER when thru viewing this plot");
    std::set<int> used;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) used.insert(gfx::pixel(x, y));
    EXPECT_EQ(used.size(), 16u) << c.page;
    // Taken before the pause and the return to text mode, after which there are no pixels to
    // compare with.
    const std::vector<std::uint8_t> screen = gfx::screen_rgb();
    gfx::read_keyboard();
    gfx::set_video_mode(gfx::kDefaultMode);

    const std::string bytes = dir.read(c.page);
    // The header chunk's type is at byte 12, after the 8 byte signature and a 4 byte length. Its
    // data starts at 16 with two 4 byte sizes, which puts the depth at 24 and the colour type at
    // 25.
    ASSERT_GT(bytes.size(), 26u) << c.page;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR") << c.page;
    EXPECT_EQ(static_cast<int>(bytes[24]), 4) << c.page;  // bits a pixel
    EXPECT_EQ(static_cast<int>(bytes[25]), 3) << c.page;  // colour type: palette
    const kt::Picture p = kt::read_png(dir.file(c.page));
    ASSERT_TRUE(p.ok) << c.page;
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    ASSERT_EQ(p.rgb.size(), screen.size());
    std::size_t differ = 0;
    // Counting keeps a failure to one number instead of a dump of 921600 bytes. The size check
    // above makes the indexing valid.
    for (std::size_t i = 0; i < screen.size(); ++i) differ += p.rgb[i] != screen[i];
    EXPECT_EQ(differ, 0u) << c.page;
  }
}

TEST_F(Graphics, AFailedPageWriteEndsTheRun) {
  kt::TempDir dir;
  ::mkdir(dir.file("pages").c_str(), 0755);
  ::setenv("KESTR_SCREEN", ("png:" + dir.file("pages")).c_str(), 1);
  graphics();
  ::mkdir(dir.file("pages/page-001.png").c_str(), 0755);  // a folder where the page goes
  // The folder in the page's place appears only after the mode set, so the mode succeeds and the
  // write fails. kt::run catches the end of the run and hands back its status and console text.
  const kt::Outcome o = kt::run([] { gfx::read_keyboard(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("error number"), std::string::npos) << o.console;
}

// ---------------------------------------------------------------- fonts

TEST(StrokeFont, ParsesRecordsAcrossLineEnds) {
  std::vector<gfx::Glyph> g;
  // Glyph numbers are ignored; a record reads on across line ends; blank
  // lines and CRs are ignored; " R" lifts the pen.
  const std::string text =
      "12345  1JZ\r\n"
      "\n"
      "   99  6MWRFRT RRY\n"
      "QZ\n"
      "    1  2I[RR\n";
  // A coordinate is a character's distance from "R": "M" is -5, "F" is -12, "Y" is 7. The count
  // includes the bearings, so the 6 of the second record means "MW" and five more pairs, the last
  // of them, "QZ", on the next line.
  ASSERT_TRUE(gfx::parse_jhf(text, g));
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].left, -8);
  EXPECT_EQ(g[0].right, 8);
  EXPECT_TRUE(g[0].strokes.empty());
  EXPECT_EQ(g[1].left, -5);
  EXPECT_EQ(g[1].right, 5);
  ASSERT_EQ(g[1].strokes.size(), 2u);
  EXPECT_EQ(g[1].strokes[0], (std::vector<std::pair<int, int>>{{0, -12}, {0, 2}}));
  EXPECT_EQ(g[1].strokes[1], (std::vector<std::pair<int, int>>{{0, 7}, {-1, 8}}));
  // The lone pair "RR" still makes a stroke, one of a single point.
  EXPECT_EQ(g[2].strokes.size(), 1u);
}

TEST(StrokeFont, RejectsMalformedFiles) {
  // One record too many: codes 32 to 127 allow 96.
  std::string many;
  for (int i = 0; i < 97; ++i) many += "12345  1JZ\n";
  std::string ninety_six;
  for (int i = 0; i < 96; ++i) ninety_six += "12345  1JZ\n";
  const struct {
    std::string text;
    bool ok;
  } cases[] = {
      {"12345  0\n", false},  // count below 1
      {"12345 -1JZ\n", false},
      {"12345  xJZ\n", false},                // no count
      {"12345\n", false},                     // no count field
      {"12345  2JZRF\n12345  2JZ\n", false},  // a short last record
      {"12345  2JZ\x7fR\n", false},           // a character outside ! to ~
      {"12345  2JZ R\n", true},
      {"12345  2 RRR\n", false},  // the bearings are no pen lift
      {"12345  1JZx\n", false},   // more than the record holds
      {"12345  1JZ  \n", true},
      {"", false},
      {many, false},
      {ninety_six, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Starts with one glyph, so an empty vector after a failure shows that the parser cleared it.
    std::vector<gfx::Glyph> g(1);
    EXPECT_EQ(gfx::parse_jhf(c.text, g), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(g.empty());
    }
  }
}

class Fonts : public Graphics {};

// A one-glyph font for "!" (code 33): a vertical stroke from the cap line to
// the baseline, bearings -5 and +5; code 32 has no strokes.
const char* const kTinyFont = "12345  1MW\n12345  3MWRFR[\n";

TEST_F(Fonts, RegistersThroughTheFileNameRules) {
  kt::TempDir dir;
  ::mkdir(dir.file("Fonts").c_str(), 0755);
  dir.write("Fonts/Modern.fon", kTinyFont);
  dir.write("bad.fon", "12345  0\n");
  dir.write("big.fon", std::string((1 << 20) + 1, ' '));
  // Found as Fonts/Modern.fon: case is ignored and a backslash separates folders. The next call
  // adds trailing blanks, which are ignored too.
  EXPECT_EQ(gfx::register_fonts("FONTS\\MODERN.FON"), 1);
  EXPECT_EQ(gfx::registered_glyphs().size(), 2u);
  EXPECT_EQ(gfx::register_fonts("fonts/modern.fon  "), 1);
  gfx::unregister_fonts();
  EXPECT_TRUE(gfx::registered_glyphs().empty());
  // The "C:" name fails here only because its folder is not created until after this loop; the
  // same name succeeds at the end of the test.
  for (const char* name : {"missing.fon", "Fonts", "bad.fon", "big.fon", "C:\\FONTS\\MODERN.FON", ""}) {
    SCOPED_TRACE(name);
    EXPECT_LT(gfx::register_fonts(name), 0);
    EXPECT_TRUE(gfx::registered_glyphs().empty());
  }
  // A drive is kept literally, as a folder name.
  ::mkdir(dir.file("C:").c_str(), 0755);
  ::mkdir(dir.file("C:/FONTS").c_str(), 0755);
  dir.write("C:/FONTS/MODERN.FON", kTinyFont);
  EXPECT_EQ(gfx::register_fonts("C:\\FONTS\\MODERN.FON"), 1);
}

TEST_F(Fonts, SelectionOptions) {
  EXPECT_LT(gfx::set_font("t'Modern'h11w7b"), 0);  // nothing registered
  kt::TempDir dir;
  dir.write("MODERN.FON", kTinyFont);
  ASSERT_EQ(gfx::register_fonts("MODERN.FON"), 1);
  // Height and width are both required, within 1 to 999; the face name and "b" may be left out.
  // Order, case and blanks between options do not matter, but an unknown letter, an unclosed quote
  // or a name other than the registered face refuses the whole text.
  const struct {
    const char* opt;
    bool ok;
  } cases[] = {
      {"t'Modern'h11w7b", true},
      {"T'MODERN'H11W7B", true},
      {" b w7 h11 t'modern' ", true},
      {"h999w1", true},
      {"t'Modern'h11", false},
      {"t'Modern'w7", false},
      {"t'Roman'h11w7b", false},
      {"t'Modern'h1000w7b", false},
      {"t'Modern'h0w7b", false},
      {"t'Modern'h11w7bx", false},
      {"t'Modern h11w7b", false},
      {"t'Modern'hw7", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opt);
    EXPECT_EQ(gfx::set_font(c.opt) == 0, c.ok);
  }
}

TEST_F(Fonts, GlyphsScaleIntoTheirCells) {
  kt::TempDir dir;
  dir.write("MODERN.FON", kTinyFont);
  ASSERT_EQ(gfx::register_fonts("MODERN.FON"), 1);
  graphics();
  // The cell width of 10 equals the glyph's own width, from -5 to 5, so the stroke at 0 falls 5
  // pixels into its cell.
  ASSERT_EQ(gfx::set_font("t'Modern'h30w10b"), 0);
  EXPECT_EQ(gfx::gtext_width("!!!"), 30);
  gfx::set_colour(4);
  gfx::move_to(100, 50);
  // "~" has no record: it draws nothing and still takes its width; the
  // "!" stroke runs from hy -12 to 9: rows 50 + 30 - 21 = 59 to 80, at
  // x = 100 + 10 + 5.
  gfx::out_gtext("~!");
  std::set<Px> stroke;
  for (int y = 59; y <= 80; ++y) stroke.insert({115, y});
  EXPECT_EQ(lit(), stroke);
  EXPECT_EQ(gfx::pixel(115, 70), 4);
  // Two cells of 10 on from 100, with y unchanged, so a further call would continue the same line
  // of text.
  EXPECT_EQ(gfx::current_x(), 120);
  EXPECT_EQ(gfx::current_y(), 50);
  gfx::unregister_fonts();
  // Unregistering drops the selected font too, not just the glyphs.
  EXPECT_EQ(gfx::gtext_width("!"), 0);
}

// Uses no fixture, so it calls kt::fresh() itself. A missing font file fails the test in CI but
// only skips it elsewhere.
TEST(RealFont, FuturaLightFromDebian) {
  const std::string path = "/usr/share/hershey-fonts/futural.jhf";
  if (!plat::file_exists(path)) {
    if (kt::in_ci()) FAIL() << path << " is missing: install hershey-fonts-data";
    GTEST_SKIP() << path << " is missing";
  }
  kt::fresh();
  ASSERT_EQ(gfx::register_fonts(path), 1);
  const std::vector<gfx::Glyph>& g = gfx::registered_glyphs();
  ASSERT_EQ(g.size(), 96u);
  // Records start at code 32, so "A", code 65, is glyph 33.
  const gfx::Glyph& a = g[65 - 32];
  EXPECT_EQ(a.left, -9);
  EXPECT_EQ(a.right, 9);
  EXPECT_EQ(a.strokes.size(), 3u);
}

}  // namespace
