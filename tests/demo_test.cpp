// The demo (samples/demo.sh) runs every program on the sample data; it must
// keep working: each run ends as the demo says, and leaves the files shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform/ghostscript.hpp"
#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kDemo = std::string(KESTR_SOURCE_DIR) + "/samples/demo.sh";

std::string sample(const std::string& name) { return kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + name); }

// Every file under DIR, as paths relative to it.
std::vector<std::string> every_file(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(std::filesystem::relative(e.path(), dir).string());
  return names;
}

// The runs the demo announces ("== WHAT; exit status N"), each with the
// status line that follows it.
struct DemoRun {
  std::string title;
  std::string status_line;
};
std::vector<DemoRun> runs_of(const std::string& out) {
  std::vector<DemoRun> runs;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) runs.push_back({line, ""});
    if (line.rfind("(exit status ", 0) == 0) {
      EXPECT_FALSE(runs.empty()) << line;
      if (runs.empty()) continue;
      EXPECT_EQ(runs.back().status_line, "") << line;
      runs.back().status_line = line;
    }
  }
  return runs;
}

// The PNG pages page-001.png, ... that a screen program wrote into DIR: each
// a picture of the 640 by 480 screen.
int screen_pages(const std::string& dir) {
  int n = 0;
  for (;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", n + 1);
    const kt::Picture p = kt::read_png(dir + name);
    if (!p.ok) break;
    EXPECT_EQ(p.width, 640) << name;
    EXPECT_EQ(p.height, 480) << name;
  }
  return n;
}

TEST(Demo, EveryRunEndsAsTheDemoSays) {
  kt::TempDir dir;
  const std::string folder = dir.file("demo");
  auto r = kt::run_program("/bin/bash", {kDemo, KESTR_BIN_DIR, folder}, dir.path(), "", 240);
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // Each run is announced with the status it should end with, and ends so.
  const std::vector<DemoRun> runs = runs_of(r.out);
  const std::vector<std::string> shown = {
      "== pzlp with no arguments",
      "== pzlp plots the two sample data files",
      "== szlp draws the same plot",
      "== kpsvu replays plots.kps",
      "== krm converts converter/testdata/NEWPORT.RAW",
      "== partix splits samples/partix-demo.txt",
  };
  ASSERT_EQ(runs.size(), shown.size()) << r.out;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const DemoRun& run = runs[i];
    EXPECT_EQ(run.title.rfind(shown[i], 0), 0u) << run.title;
    const std::size_t at = run.title.rfind("; exit status ");
    ASSERT_NE(at, std::string::npos) << run.title;
    const std::string want = run.title.substr(at + 14);
    EXPECT_EQ(run.status_line, "(exit status " + want + ", as expected)") << run.title;
  }
  EXPECT_EQ(runs[0].status_line, "(exit status 2, as expected)");
  EXPECT_TRUE(r.out.ends_with("\nThe files of these runs are in " + folder + "\n")) << r.out;

  // The plot, and a picture of each of its two pages where Ghostscript is at
  // hand: US letter at 72 dots per inch.
  EXPECT_EQ(kt::slurp(folder + "/plots.kps").rfind("%!PS-Adobe-2.0\n", 0), 0u);
  if (kt::ghostscript(folder + "/plots.kps").available) {
    for (const char* page : {"/page-1.png", "/page-2.png"}) {
      const kt::Picture p = kt::read_png(folder + page);
      EXPECT_TRUE(p.ok) << page;
      EXPECT_EQ(p.width, 612) << page;
      EXPECT_EQ(p.height, 792) << page;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/page-3.png"));
    EXPECT_NE(r.out.find("\n-- a picture of each page, by Ghostscript: page-1.png page-2.png\n"), std::string::npos)
        << r.out;
  }

  // The screen programs' pages: two each, one per Enter.
  EXPECT_EQ(screen_pages(folder + "/szlp"), 2);
  EXPECT_EQ(screen_pages(folder + "/kpsvu"), 2);
  EXPECT_NE(r.out.find("\n-- its pages: szlp/page-001.png szlp/page-002.png\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n-- its pages: kpsvu/page-001.png kpsvu/page-002.png\n"), std::string::npos) << r.out;

  // The converter's three series, the same files as krm writes when run by
  // hand, and no fourth.
  {
    kt::TempDir by_hand;
    by_hand.write("NEWPORT.RAW", kt::slurp(std::string(KESTR_SOURCE_DIR) + "/converter/testdata/NEWPORT.RAW"));
    auto k = kt::run_program(std::string(KESTR_BIN_DIR) + "/converter/krm", {"NEWPORT.", "=", "NEWPORT.RAW"},
                             by_hand.path());
    ASSERT_EQ(k.status, 0) << k.out;
    for (const char* f : {"NEWPORT.US1", "NEWPORT.US2", "NEWPORT.US3"}) {
      EXPECT_EQ(kt::slurp(folder + "/" + f), by_hand.read(f)) << f;
      EXPECT_EQ(kt::slurp(folder + "/" + f).rfind("1 UNCORRECTED ACCELEROGRAM\n", 0), 0u) << f;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/NEWPORT.US4"));
    const std::string us1 = kt::slurp(folder + "/NEWPORT.US1");
    std::size_t end = 0;
    for (int line = 0; line < 12; ++line) end = us1.find('\n', end) + 1;
    EXPECT_NE(r.out.find("\n-- the first 12 lines of NEWPORT.US1\n" + us1.substr(0, end) + "\n== partix"),
              std::string::npos)
        << r.out;
  }

  // The inputs are read, never changed; the splitter's files are shown.
  for (const char* f : {"ACCEL.BBF", "VELOC.BBF", "partix-demo.txt"})
    EXPECT_EQ(kt::slurp(folder + "/" + f), sample(f)) << f;
  EXPECT_EQ(kt::slurp(folder + "/NEWPORT.RAW"),
            kt::slurp(std::string(KESTR_SOURCE_DIR) + "/converter/testdata/NEWPORT.RAW"));
  const std::string toc =
      "    PC/DOS\n;;\n;  This is DEMO.TOC = output from the PARTIX program\n;;\nREADME.TXT\nMAIN.FOR\nPARAMS.VXC\n";
  EXPECT_EQ(kt::slurp(folder + "/DEMO.TOC"), toc);
  const std::string main_for =
      "      PROGRAM MAIN\n"
      "c ### save /STATE/\n"
      "      INCLUDE 'PARAMS.VXC'   ! shared parameters\n"
      "      CALL RUN\n"
      " \n"
      "      END\n";
  EXPECT_EQ(kt::slurp(folder + "/MAIN.FOR"), main_for);
  EXPECT_EQ(kt::slurp(folder + "/PARAMS.VXC"), "      INTEGER NMAX\n      PARAMETER (NMAX = 20)\n");
  EXPECT_EQ(kt::slurp(folder + "/README.TXT"),
            "Sample sources written on VAX/VMS and collected into one file for transfer.\n");
  EXPECT_NE(r.out.find("-- DEMO.TOC\n" + toc + "-- README.TXT\n"), std::string::npos) << r.out;

  // Every output was renamed onto its name: no temporary file is left.
  for (const std::string& f : every_file(folder))
    EXPECT_EQ(std::filesystem::path(f).filename().string().rfind(".kestr~", 0), std::string::npos) << f;
}

// A program that ends with another status than the demo says fails the demo,
// which still runs the rest: here every program is a stand-in that ends with
// status 0, so the help run, which should end with 2, does not.
TEST(Demo, ARunThatEndsOtherwiseFailsTheDemo) {
  kt::TempDir dir;
  const std::string build = dir.file("build");
  for (const char* p : {"plotter/pzlp", "plotter/szlp", "replay/kpsvu", "converter/krm", "splitter/partix"}) {
    const std::string exe = build + "/" + p;
    std::filesystem::create_directories(std::filesystem::path(exe).parent_path());
    kt::spit(exe, "#!/bin/sh\nexit 0\n");
    ::chmod(exe.c_str(), 0755);
  }
  auto r = kt::run_program("/bin/bash", {kDemo, build, dir.file("demo")}, dir.path(), "", 120);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::vector<DemoRun> runs = runs_of(r.out);
  ASSERT_EQ(runs.size(), 6u) << r.out;
  EXPECT_EQ(runs[0].status_line, "(exit status 0, but 2 was expected)");
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].status_line, "(exit status 0, as expected)");
}

}  // namespace
