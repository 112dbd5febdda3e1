// The built pzlp drawing plots as a user runs it: data files in, a KPS file
// and the console report out.  Every KPS file must run silently in
// Ghostscript.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/ghostscript.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";

const std::string kBanner =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n";

// N samples at RATE a second, F(k) each, starting 1992, day 180,
// 11:57:34.500, with the record's end in real word 92.
kt::BbfContent series(int n, float rate, const std::function<float(int)>& f) {
  kt::BbfContent c;
  c.ints = {{4, 0}, {10, 1992}, {11, 180}, {12, 11}, {13, 57}, {14, 34}, {15, 500}, {16, 0}};
  c.reals = {{5, rate}, {92, static_cast<float>(n) / rate}};
  for (int k = 0; k < n; ++k) c.values.push_back(f(k));
  return c;
}

void write(const kt::TempDir& dir, const std::string& name, const kt::BbfContent& c) {
  kt::fresh();
  kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    kt::write_bbf(dir.file(name), c);
  });
}

// The text commands of a KPS file: the lines that draw a text.
std::vector<std::string> text_lines(const std::string& kps) {
  std::vector<std::string> out;
  std::istringstream in(kps);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '(') out.push_back(line);
  return out;
}

int count_lines(const std::string& kps, const std::string& prefix) {
  int n = 0;
  std::istringstream in(kps);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

std::string tail(const std::string& s, std::size_t n) { return s.size() < n ? s : s.substr(s.size() - n); }

// The report at the end of a run that wrote NAME.
std::string report(const std::string& name) { return "\n    Output plot file = " + name + "\n \n"; }

// One trace of zeros with a spike of 5.0 at 4 s on a 20-s page: the whole
// console, every text of the page, the left box edge with its ticks, and
// the spike.
TEST(PzlpPlot, OneDefaultTrace) {
  kt::TempDir dir;
  write(dir, "ONE.R01", series(1000, 100.0f, [](int k) { return k == 400 ? 5.0f : 0.0f; }));
  const auto r = kt::run_program(kPzlp, {"one.r01"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kBanner + report(dir.path() + "/plots.kps"));
  const std::string kps = dir.read("plots.kps");
  EXPECT_EQ(
      text_lines(kps),
      (std::vector<std::string>{
          "(ONE.R01) 1643 2113 PCHS", "(Seconds) 1643 120 PCHS", "(5.10) 353 1889 PHS", "(-5.10) 329 317 PHS",
          "(units = ?\?\?) 329 1117 PCRS", "(0) 461 259 PHS", "(2) 713 259 PHS", "(4) 965 259 PHS", "(6) 1217 259 PHS",
          "(8) 1469 259 PHS", "(10) 1708 259 PHS", "(12) 1961 259 PHS", "(14) 2212 259 PHS", "(16) 2465 259 PHS",
          "(18) 2717 259 PHS", "(20) 2968 259 PHS", "(5.000) 977 1905 PCHS", "(28jun92 11:57:34.500) 401 187 PHS"}));
  // The box's left edge from its bottom to its top, its end ticks and the
  // tick at zero, one character outwards.
  EXPECT_NE(kps.find("473 331 M 473 1903 Q\n473 1903 M 449 1903 Q\n473 331 M 449 331 Q\n473 1117 M 449 1117 Q\n"),
            std::string::npos);
  // The spike at 4.0 s, from the zero line up to 5.0 and back.
  EXPECT_NE(kps.find(" 975 1117 L 977 1887 L 978 1117 L "), std::string::npos);
  EXPECT_EQ(count_lines(kps, "%%Page:"), 1);
  EXPECT_GS_CLEAN(dir.file("plots.kps"));
}

// Two traces that start a second apart, each with its start-time label;
// a digitally recorded trace of counts; a title file; several pages.
TEST(PzlpPlot, LabelsCountsTitlesAndPages) {
  kt::TempDir dir;
  const auto wave = [](int k) { return std::sin(0.05f * static_cast<float>(k)); };
  write(dir, "A.R01", series(1000, 100.0f, wave));
  kt::BbfContent later = series(1000, 100.0f, wave);
  later.ints[14] = 35;
  write(dir, "B.R01", later);
  kt::BbfContent counts;
  counts.kind = 'I';
  counts.ints = {{4, -1}};
  counts.reals = {{5, 50.0f}, {92, 10.0f}};
  for (int k = 0; k < 500; ++k) counts.counts.push_back(k == 250 ? 1000 : (k % 20) - 10);
  write(dir, "C.R01", counts);
  write(dir, "LONG.R01", series(6000, 100.0f, wave));
  dir.write("TITLE.TTL", "First title line\nSecond title line\n");

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> texts;  // texts that must be drawn
    int pages;
  };
  const Case cases[] = {
      {{"a.r01", "b.r01"}, {"(28jun92 11:57:34.500)", "(28jun92 11:57:35.500)"}, 1},
      {{"c.r01"}, {"(1100.)", "(-1100.)", "(DRD counts)", "(1000.)"}, 1},
      {{"a.r01", "title.ttl"}, {"(First title line)", "(Second title line)"}, 1},
      {{"long.r01"}, {"(0)", "(20)", "(40)", "(60)"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    dir.write("plots.kps", "");
    const auto r = kt::run_program(kPzlp, c.args, dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tail(r.out, report(dir.path() + "/plots.kps").size()), report(dir.path() + "/plots.kps")) << r.out;
    const std::string kps = dir.read("plots.kps");
    const std::vector<std::string> lines = text_lines(kps);
    for (const std::string& t : c.texts) {
      const bool drawn =
          std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(t + " ", 0) == 0; });
      EXPECT_TRUE(drawn) << t;
    }
    EXPECT_EQ(count_lines(kps, "%%Page:"), c.pages);
    EXPECT_GS_CLEAN(dir.file("plots.kps"));
  }
}

// Twenty data files, each name drawn in the title; with more than four
// files every file is closed after its headers and reopened for each read.
TEST(PzlpPlot, TwentyDataFiles) {
  kt::TempDir dir;
  std::vector<std::string> args;
  for (int i = 1; i <= 20; ++i) {
    const std::string name = "T" + std::to_string(i) + ".R01";
    write(dir, name, series(300 + 10 * i, 100.0f, [i](int k) { return std::sin(0.01f * static_cast<float>(k * i)); }));
    args.push_back(name);
  }
  const auto r = kt::run_program(kPzlp, args, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(tail(r.out, report(dir.path() + "/plots.kps").size()), report(dir.path() + "/plots.kps"));
  const std::string kps = dir.read("plots.kps");
  for (const std::string& name : args) EXPECT_NE(kps.find("(" + name + ")"), std::string::npos) << name;
  EXPECT_GS_CLEAN(dir.file("plots.kps"));
}

// The plot file: named by HCP, or the default; its absolute name is
// reported on one line up to 105 characters, on a line of its own from 106
// on, cut to 125.  A run-message file receives the report.
TEST(PzlpPlot, PlotFileNamesAndReport) {
  kt::TempDir dir;
  const kt::BbfContent data = series(200, 100.0f, [](int k) { return static_cast<float>(k % 10); });
  write(dir, "A.R01", data);
  // Run in folders that make the absolute names 105, 106 and 130
  // characters long.
  struct Case {
    std::size_t length;
    bool own_line;
  };
  for (const Case c : {Case{105, false}, Case{106, true}, Case{130, true}}) {
    SCOPED_TRACE(c.length);
    const std::string name = "PLOT.KPS";
    const std::string cwd = dir.path() + "/" + std::string(c.length - dir.path().size() - 2 - name.size(), 'D');
    ::mkdir(cwd.c_str(), 0755);
    const std::string full = cwd + "/" + name;
    ASSERT_EQ(full.size(), c.length);
    kt::spit(cwd + "/A.R01", dir.read("A.R01"));
    const auto r = kt::run_program(kPzlp, {"a.r01", "HCP(" + name + ")"}, cwd);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string want =
        c.own_line ? "\n    Output plot file = \n    " + full.substr(0, 125) + "\n \n" : report(full);
    EXPECT_EQ(tail(r.out, want.size()), want);
    EXPECT_GS_CLEAN(full);
  }
  EXPECT_FALSE(dir.exists("plots.kps"));

  // HCP with a plain name, and the run messages in a file of their own.
  const auto r = kt::run_program(kPzlp, {"run.msg", "=", "a.r01", "HCP(MY.KPS)"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "    Run messages will be written to RUN.MSG\n \n");
  const std::string msg = "\n     16jan92 version.\n\n     Output plot file = " + dir.path() + "/MY.KPS\n";
  EXPECT_EQ(tail(dir.read("RUN.MSG"), msg.size()), msg);
  EXPECT_FALSE(dir.exists("plots.kps"));
  EXPECT_GS_CLEAN(dir.file("MY.KPS"));
}

// A portrait plot reads upright on the sheet: the title's ink lies in the
// top part of the rendered page.
TEST(PzlpPlot, PortraitReadsUpright) {
  kt::TempDir dir;
  write(dir, "A.R01", series(1000, 100.0f, [](int k) { return std::sin(0.05f * static_cast<float>(k)); }));
  dir.write("TITLE.TTL", "AN UPRIGHT TITLE OF SOME LENGTH FOR INK\n");
  // The title's ink: where the renders with and without the title differ.
  std::vector<kt::GreyPage> pages;
  for (const bool titled : {false, true}) {
    std::vector<std::string> args = {"a.r01", "ROTATE"};
    if (titled) args.push_back("title.ttl");
    const auto r = kt::run_program(kPzlp, args, dir.path());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_GS_CLEAN(dir.file("plots.kps"));
    pages.push_back(kt::render_first_page(dir.file("plots.kps"), 40));
    if (!pages.back().available) {
      if (kt::in_ci()) ADD_FAILURE() << "gs is not installed";
      GTEST_SKIP() << "gs is not installed";
    }
  }
  ASSERT_FALSE(pages[0].pixels.empty());
  ASSERT_EQ(pages[0].pixels.size(), pages[1].pixels.size());
  ASSERT_GT(pages[0].height, pages[0].width);  // a portrait sheet
  int top = pages[0].height, bottom = -1;
  for (int y = 0; y < pages[0].height; ++y)
    for (int x = 0; x < pages[0].width; ++x) {
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(pages[0].width) + static_cast<std::size_t>(x);
      if (pages[0].pixels[at] != pages[1].pixels[at]) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  ASSERT_GE(bottom, 0) << "no title ink";
  EXPECT_LT(bottom, pages[0].height / 3) << top << " to " << bottom << " of " << pages[0].height;
}

}  // namespace
