// KPSVU drawing on the screen as a user runs it, its pages written as PNG
// pictures: what each page shows, the pages of files that pzlp writes, and
// no page at all for a run that ends through WOE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/kps_text_testing.hpp"
#include "tests/support/platform/ghostscript.hpp"
#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kKpsvu = std::string(KESTR_BIN_DIR) + "/replay/kpsvu";
const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";
const std::string kFail = "Return code 2\n";
const std::string kNormal = " \n";
const std::string kEnters(20, '\n');  // more replies than pauses

// The screen's size and the colours of lines and of the background.
constexpr int kW = 640, kH = 480;
constexpr int kPromptTop = kH - 16;  // the text row of the pause prompt

// Runs kpsvu in DIR with its pages written into DIR/pages, no font file,
// no display.
kt::ProgramRun kpsvu(const kt::TempDir& dir, const std::vector<std::string>& args,
                     const std::string& screen = "png:pages") {
  fs::create_directory(dir.file("pages"));
  return kt::run_program(kKpsvu, args, dir.path(), kt::screen_options(screen, kEnters, 60));
}

std::vector<std::string> pages(const kt::TempDir& dir, const std::string& folder = "pages") {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.file(folder))) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool white(const kt::Picture& p, int x, int y) {
  const std::size_t i =
      3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x));
  return p.rgb[i] == 255 && p.rgb[i + 1] == 255 && p.rgb[i + 2] == 255;
}

// The pixels of colour 15 above the prompt row, as (column, row from the top).
std::vector<std::pair<int, int>> white_pixels(const kt::Picture& p) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kPromptTop; ++y)
    for (int x = 0; x < p.width; ++x)
      if (white(p, x, y)) out.emplace_back(x, y);
  return out;
}

kt::Picture only_page(const kt::TempDir& dir) {
  const auto ps = pages(dir);
  EXPECT_EQ(ps.size(), 1u);
  if (ps.empty()) return {};
  kt::Picture p = kt::read_png(ps[0]);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.width, kW);
  EXPECT_EQ(p.height, kH);
  return p;
}

std::vector<std::string> unrecognised(const std::string& text) {
  return {"", " *** Warning: \"" + text + "\"", "     is not a recognized command in the KPS convention. ***", ""};
}

TEST(KpsvuScreen, RunsAndTheirPages) {
  struct Case {
    std::vector<std::string> body;
    std::string out;
    int status;
    std::size_t pages;
    std::string err = "";  // besides the pause notice of a page shown
  };
  std::vector<std::string> thirty_one(31, "bad");
  std::vector<std::string> thirty_one_out;
  for (int i = 0; i < 31; ++i) {
    auto w = unrecognised("bad");
    thirty_one_out.insert(thirty_one_out.end(), w.begin(), w.end());
  }
  thirty_one_out.push_back("     Ending run. ***");
  const std::string ioerr =
      kt::records({"", " *** Sorry!  But the IOERR subroutine in KESTRLIB needs to be",
                   "     modified to recognize GNU C++ s i/o error # =", "     6102.  Ending run. ***", ""}) +
      "\n" + kFail;
  const Case cases[] = {
      {{"100 100 M 3000 2000 L", "1,,2 M", "frob"},
       kt::records(
           {"", " *** Warning: two consequtive commas have no meaning in the KPS convention:", "     1,,2 M ***", "",
            "", " *** Warning: \"frob\"", "     is not a recognized command in the KPS convention. ***", ""}) +
           "\n" + kNormal,
       0,
       1},
      {{"100 200 M % 1,,2 Q"}, kNormal, 0, 1},
      {{"0 NEWPEN -3 NEWPEN 2.6 NEWPEN 100 100 M 200 200 L"}, kNormal, 0, 1},
      {{"0 -1E30 M 1E30 1E30 Q"}, kNormal, 0, 1},
      {{"(a) 1E30 100 PHS"}, kNormal, 0, 1},
      {thirty_one, kt::records(thirty_one_out) + "\n" + kFail, 2, 0},
      {{"100 100 M 3000 2000 L", "(no end 100 200 PHS"},
       kt::records({"", " *** Sorry! Cannot handle postscript character string that has no end-paren:",
                    "     (no end 100 200 PHS", ""}) +
           "\n" + kFail,
       2,
       0},
      {{"100 100 M 3000 2000 L", "3000000000 0 M"}, ioerr, 2, 0},
      // The file ends before its trailer.
      {{"100 100 M 3000 2000 L"}, "", 2, 0, "kpsvu: plots.kps ends early, after line 16, before its trailer\n"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    std::string text = rt::kps_page(c.body);
    if (c.out.empty()) text = text.substr(0, text.find(" showpage"));
    dir.write("plots.kps", text);
    const kt::ProgramRun r = kpsvu(dir, {"plots.kps"});
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out) << c.body[0];
    } else {
      EXPECT_NE(r.out.find("does not seem to be an KPS"), std::string::npos) << r.out;
    }
    const std::string notice = "kpsvu: page 1 written to pages/page-001.png: press Enter to go on\n";
    EXPECT_EQ(r.err, c.status == 0 ? notice : c.err) << c.body[0];
    EXPECT_EQ(r.status, c.status) << c.body[0];
    EXPECT_EQ(pages(dir).size(), c.pages) << c.body[0];
  }
  // Without a font (no PAGEPREP), huge coordinates end as cleanly.
  for (const char* line : {"0 -1E30 M 1E30 1E30 Q", "(a) 1E30 100 PHS"}) {
    kt::TempDir dir;
    dir.write("plots.kps", rt::kps_header() + line + "\n" + rt::kTrailer);
    const kt::ProgramRun r = kpsvu(dir, {"plots.kps"});
    EXPECT_EQ(r.out, kNormal) << line;
    EXPECT_EQ(r.status, 0) << line;
  }
}

TEST(KpsvuScreen, TextsWithPercentAreDrawn) {
  kt::TempDir dir;
  dir.write("plots.kps", rt::kps_page({}));
  ASSERT_EQ(kpsvu(dir, {"plots.kps"}).status, 0);
  const kt::Picture empty = only_page(dir);
  for (const char* line : {"(5% damped) 100 200 PHS", "(%g) 100 200 PHS"}) {
    kt::TempDir d;
    d.write("plots.kps", rt::kps_page({line}));
    const kt::ProgramRun r = kpsvu(d, {"plots.kps"});
    EXPECT_EQ(r.out, kNormal) << line;
    EXPECT_EQ(r.status, 0) << line;
    EXPECT_NE(only_page(d).rgb, empty.rgb) << line;
  }
}

TEST(KpsvuScreen, PixelsOfMovesAndDraws) {
  {
    // Without "/DPI" the coordinates are inches: the page's centre.
    kt::TempDir dir;
    dir.write("plots.kps", rt::kps_page({"5.5 4.25 M 5.5 4.25 Q"}, ""));
    ASSERT_EQ(kpsvu(dir, {"plots.kps"}).status, 0);
    EXPECT_EQ(white_pixels(only_page(dir)), (std::vector<std::pair<int, int>>{{320, 239}}));
  }
  {
    // The whole page at 300 dots per inch: one pixel per column from the
    // lower left corner (where the prompt covers it) to column 610, row 28.
    kt::TempDir dir;
    dir.write("plots.kps", rt::kps_page({"0 0 M 3150 2400 Q"}));
    ASSERT_EQ(kpsvu(dir, {"plots.kps"}).status, 0);
    const auto px = white_pixels(only_page(dir));
    std::vector<int> per_column(kW, 0);
    for (const auto& [x, y] : px) {
      per_column[static_cast<std::size_t>(x)] += 1;
      // On the line from (0, 479) to (610, 28).
      EXPECT_LE(std::fabs(479.0 - 451.0 * x / 610.0 - y), 0.5) << x << " " << y;
    }
    for (int x = 0; x < kW; ++x) {
      const bool covered = 479.0 - 451.0 * x / 610.0 >= kPromptTop - 0.5;
      EXPECT_EQ(per_column[static_cast<std::size_t>(x)], x <= 610 && !covered ? 1 : 0) << x;
    }
    EXPECT_TRUE(std::find(px.begin(), px.end(), std::make_pair(610, 28)) != px.end());
  }
}

// Ink of a 640 x 480 screen page: 1 where something is drawn, row by row
// from the top.
using Ink = std::vector<std::uint8_t>;

Ink replay_ink(const kt::Picture& p) {
  Ink ink(static_cast<std::size_t>(kW) * kH, 0);
  if (!p.ok || p.width != kW || p.height != kH) return ink;
  for (std::size_t i = 0; i < ink.size(); ++i)
    ink[i] = p.rgb[3 * i] != 85 || p.rgb[3 * i + 1] != 85 || p.rgb[3 * i + 2] != 255;  // not the background
  return ink;
}

// Ghostscript's pages of the KPS file NAME in DIR, turned as the replay
// shows them.  The sheet is rendered at 480 / 8.5 dots per inch across and
// 640 / 11 down, so that turned it is 640 x 480 like the screen.  The
// replay puts the plot's origin at the screen's lower left corner, the
// file's PAGEPREP 0.25 inch in from the sheet's corner: each page is moved
// by that much first.  A landscape plot has its x axis up the sheet and is
// turned clockwise, a portrait one has it down the sheet and is turned the
// other way.  Empty when gs cannot render the file.
std::vector<Ink> ghostscript_ink(const kt::TempDir& dir, const std::string& name, bool portrait) {
  const std::string folder = "gs-" + name;
  fs::create_directory(dir.file(folder));
  const std::string shift = portrait ? "-18 18" : "18 -18";
  const kt::ProgramRun r =
      kt::run_program("/bin/sh",
                      {"-c", "exec gs \"$@\"", "gs", "-q", "-dSAFER", "-sDEVICE=png16m", "-sPAPERSIZE=letter",
                       "-dFIXEDMEDIA", "-r56.470588x58.181818", "-o", folder + "/page-%03d.png", "-c",
                       "<< /BeginPage { pop " + shift + " translate } >> setpagedevice", "-f", name},
                      dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::vector<Ink> out;
  for (const std::string& file : pages(dir, folder)) {
    const kt::Picture p = kt::read_png(file);
    EXPECT_TRUE(p.ok && p.width == kH && p.height == kW) << file;
    if (!p.ok || p.width != kH || p.height != kW) return {};
    Ink ink(static_cast<std::size_t>(kW) * kH, 0);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The sheet's pixel (column, row) that comes to (x, y).
        const int col = portrait ? kH - 1 - y : y, row = portrait ? x : kW - 1 - x;
        const std::size_t i = 3 * (static_cast<std::size_t>(row) * kH + static_cast<std::size_t>(col));
        ink[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)] = p.rgb[i] < 128;
      }
    }
    out.push_back(std::move(ink));
  }
  return out;
}

// The file without its text lines (those that begin with "(").
std::string without_texts(const std::string& kps) {
  std::string out;
  std::size_t at = 0;
  while (at < kps.size()) {
    std::size_t end = kps.find('\n', at);
    end = end == std::string::npos ? kps.size() : end + 1;
    if (kps[at] != '(') out.append(kps, at, end - at);
    at = end;
  }
  return out;
}

bool ink_near(const Ink& ink, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && u < kW && v >= 0 && v < kH && ink[static_cast<std::size_t>(v) * kW + static_cast<std::size_t>(u)])
        return true;
    }
  return false;
}

// Every drawn pixel of either page that is not text has a drawn pixel of the
// other within one pixel (at its place or one of the 8 around it).  Texts
// are in other fonts on the two, and the replay's text cells cover what
// lies under them, so the text region is left out: the pixels where a page
// and the page of the same file without its texts (the _bare pages) differ,
// on either side, grown by one pixel; so are the prompt's rows.
void expect_lines_agree(const Ink& replay, const Ink& replay_bare, const Ink& gs, const Ink& gs_bare,
                        const std::string& what) {
  Ink text(replay.size(), 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x);
      if (replay[i] == replay_bare[i] && gs[i] == gs_bare[i]) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < kW && y + dy >= 0 && y + dy < kH)
            text[static_cast<std::size_t>(y + dy) * kW + static_cast<std::size_t>(x + dx)] = 1;
    }
  int compared = 0, lone_replay = 0, lone_gs = 0;
  std::string first_replay, first_gs;  // the first lone pixel of each, as "x,y"
  for (int y = 0; y < kPromptTop - 1; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x);
      if (text[i]) continue;
      compared += replay[i] + gs[i];
      if (replay[i] && !ink_near(gs, x, y) && lone_replay++ == 0)
        first_replay = std::to_string(x) + "," + std::to_string(y);
      if (gs[i] && !ink_near(replay, x, y) && lone_gs++ == 0) first_gs = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_GT(compared, 1000) << what;
  EXPECT_EQ(lone_replay, 0) << what << ": replay pixels with no gs pixel near, the first at " << first_replay;
  EXPECT_EQ(lone_gs, 0) << what << ": gs pixels with no replay pixel near, the first at " << first_gs;
}

// Files that pzlp writes replay without a warning, a page each; every page's
// boxes, ticks and traces lie within a pixel of Ghostscript's.
TEST(KpsvuScreen, RoundTripWithPzlp) {
  const std::vector<std::vector<std::string>> runs = {
      {"accel.bbf"},
      {"accel.bbf", "veloc.bbf"},
      {"accel.bbf", "veloc.bbf", "0", "20", "5", "HELVETICA"},
      {"accel.bbf", "ROTATE"},
  };
  for (const auto& args : runs) {
    kt::TempDir dir;
    for (const char* f : {"ACCEL.BBF", "VELOC.BBF"})
      dir.write(f, kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + f));
    const kt::ProgramRun p = kt::run_program(kPzlp, args, dir.path());
    ASSERT_EQ(p.status, 0) << args.back() << "\n" << p.out;
    const std::string kps = dir.read("plots.kps");
    const std::size_t at = kps.rfind("%%Pages:");
    ASSERT_NE(at, std::string::npos);
    const std::size_t want = static_cast<std::size_t>(std::stoi(kps.substr(at + 8)));
    if (args.back() == "HELVETICA") {
      // Several pages, each later one restating the font and the text pen.
      ASSERT_GE(want, 2u);
      const std::string later = kps.substr(kps.find("%%Page: ?  2"));
      EXPECT_NE(later.find("/NOWFONT (Helvetica) def   NOWCHAR"), std::string::npos);
      EXPECT_NE(later.find("  2 NEWPEN"), std::string::npos);
    }
    const kt::ProgramRun r = kpsvu(dir, {"plots.kps"});
    EXPECT_EQ(r.out, kNormal) << args.back();
    EXPECT_EQ(r.status, 0) << args.back();
    const auto ps = pages(dir);
    EXPECT_EQ(ps.size(), want) << args.back();
    for (const std::string& page : ps) EXPECT_FALSE(white_pixels(kt::read_png(page)).empty()) << page;

    if (!kt::ghostscript(dir.file("plots.kps")).available) {
      if (kt::in_ci()) ADD_FAILURE() << "gs is not installed";
      continue;
    }
    dir.write("bare.kps", without_texts(kps));
    fs::create_directory(dir.file("bare"));
    const kt::ProgramRun b =
        kt::run_program(kKpsvu, {"bare.kps"}, dir.path(), kt::screen_options("png:bare", kEnters, 60));
    EXPECT_EQ(b.status, 0) << args.back();
    const auto bare = pages(dir, "bare");
    const bool portrait = args.back() == "ROTATE";
    const std::vector<Ink> gs = ghostscript_ink(dir, "plots.kps", portrait);
    const std::vector<Ink> gs_bare = ghostscript_ink(dir, "bare.kps", portrait);
    ASSERT_EQ(bare.size(), ps.size()) << args.back();
    ASSERT_EQ(gs.size(), ps.size()) << args.back();
    ASSERT_EQ(gs_bare.size(), ps.size()) << args.back();
    for (std::size_t k = 0; k < ps.size(); ++k)
      expect_lines_agree(replay_ink(kt::read_png(ps[k])), replay_ink(kt::read_png(bare[k])), gs[k], gs_bare[k],
                         args.back() + " page " + std::to_string(k + 1));
  }
}

}  // namespace
