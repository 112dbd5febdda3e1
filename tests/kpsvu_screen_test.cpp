// KPSVU drawing on the screen as a user runs it, its pages written as PNG
// pictures: what each page shows, the pages of files that pzlp writes, and
// no page at all for a run that ends through WOE.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/kps_text_testing.hpp"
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

std::vector<std::string> pages(const kt::TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.file("pages"))) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool white(const kt::Picture& p, int x, int y) {
  const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x));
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
  const std::string ioerr = kt::records({"", " *** Sorry!  But the IOERR subroutine in KESTRLIB needs to be",
                                         "     modified to recognize GNU C++ s i/o error # =",
                                         "     6102.  Ending run. ***", ""}) +
                            "\n" + kFail;
  const Case cases[] = {
      {{"100 100 M 3000 2000 L", "1,,2 M", "frob"},
       kt::records({"", " *** Warning: two consequtive commas have no meaning in the KPS convention:",
                    "     1,,2 M ***", "", "", " *** Warning: \"frob\"",
                    "     is not a recognized command in the KPS convention. ***", ""}) +
           "\n" + kNormal,
       0, 1},
      {{"100 200 M % 1,,2 Q"}, kNormal, 0, 1},
      {{"0 NEWPEN -3 NEWPEN 2.6 NEWPEN 100 100 M 200 200 L"}, kNormal, 0, 1},
      {{"0 -1E30 M 1E30 1E30 Q"}, kNormal, 0, 1},
      {{"(a) 1E30 100 PHS"}, kNormal, 0, 1},
      {thirty_one, kt::records(thirty_one_out) + "\n" + kFail, 2, 0},
      {{"100 100 M 3000 2000 L", "(no end 100 200 PHS"},
       kt::records({"", " *** Sorry! Cannot handle postscript character string that has no end-paren:",
                    "     (no end 100 200 PHS", ""}) +
           "\n" + kFail,
       2, 0},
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

// Files that pzlp writes replay without a warning, a page each.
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
  }
}

}  // namespace
