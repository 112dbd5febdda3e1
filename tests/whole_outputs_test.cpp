// Every output of every program is written whole or not at all: a run that
// fails under a file-size limit (a full disk's stand-in), or that a signal
// stops, leaves an earlier file of the output's name as it was and no
// temporary file; the screen pages and the plot file replace a link or a
// FIFO at their name instead of writing through it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/platform/built_programs.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kTempPrefix = ".kestr~";

std::string source(const std::string& path) { return kt::source_file(path); }

// The entries of folder DIR that are temporary files of a run.
std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(kTempPrefix, 0) == 0) out.push_back(n);
  }
  return out;
}

// A run of one program on its sample inputs, writing OUTPUT (in the folder
// PAGES for the screen programs, else in the run's folder).
struct Case {
  std::string name;
  std::string exe;
  std::vector<std::string> args;
  std::string output;
  bool screen = false;
};

// The inputs of every case in folder DIR; a KPS file of two pages for kpsvu
// made by pzlp.
void inputs(const kt::TempDir& dir) {
  dir.write("ACCEL.BBF", source("samples/ACCEL.BBF"));
  dir.write("VELOC.BBF", source("samples/VELOC.BBF"));
  dir.write("NEWPORT.RAW", source("converter/testdata/NEWPORT.RAW"));
  std::string all = "^A.TXT\n";
  for (int i = 0; i < 200; ++i) all += std::string(60, 'x') + " line " + std::to_string(i) + "\n";
  dir.write("IN.ALL", all + "^\n");
  const kt::ProgramRun made =
      kt::run_program(kt::kPzlpExe, {"HCP(SHOW.KPS)", "accel.bbf", "veloc.bbf", "0", "10", "5"}, dir.path());
  ASSERT_EQ(made.status, 0) << made.out;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"pzlp", kt::kPzlpExe, {"accel.bbf", "veloc.bbf"}, "plots.kps"},
      {"szlp", kt::kSzlpExe, {"accel.bbf", "veloc.bbf", "0", "10", "5"}, "page-001.png", true},
      {"kpsvu", kt::kKpsvuExe, {"show.kps"}, "page-001.png", true},
      {"krm", kt::kKrmExe, {"OUT.", "NEWPORT.RAW"}, "OUT.US1"},
      {"partix", kt::kPartixExe, {"T", "IN.ALL"}, "A.TXT"},
  };
  return c;
}

std::string output_path(const kt::TempDir& dir, const Case& c) {
  return c.screen ? dir.file("pages/" + c.output) : dir.file(c.output);
}

kt::RunOptions options(const kt::TempDir& dir, const Case& c) {
  kt::RunOptions o;
  if (c.screen) o = kt::screen_options("png:" + dir.file("pages"), std::string(20, '\n'));
  o.timeout = 60;
  return o;
}

// Under a file-size limit of 4,096 bytes, with the limit's signal ignored
// (the write fails) and not (the signal ends the run), every program ends
// with status 2 and leaves the earlier output as it stood.
TEST(WholeOutputs, AFailedRunLeavesTheEarlierOutput) {
  for (const Case& c : cases()) {
    for (const bool ignored : {true, false}) {
      kt::TempDir dir;
      inputs(dir);
      std::filesystem::create_directory(dir.file("pages"));
      const std::string earlier = "an earlier whole output\n";
      kt::spit(output_path(dir, c), earlier);
      std::string script = std::string(ignored ? "trap '' XFSZ; " : "") + "ulimit -f 8; exec \"$0\" \"$@\"";
      std::vector<std::string> args = {"-c", script, c.exe};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const kt::ProgramRun r = kt::run_program("/bin/sh", args, dir.path(), options(dir, c));
      const std::string what = c.name + (ignored ? " (SIGXFSZ ignored)" : " (SIGXFSZ)");
      EXPECT_EQ(r.status, 2) << what << "\n" << r.out;
      EXPECT_EQ(kt::slurp(output_path(dir, c)), earlier) << what;
      EXPECT_TRUE(temporaries(dir.path()).empty()) << what;
      EXPECT_TRUE(temporaries(dir.file("pages")).empty()) << what;
    }
  }
}

// SIGTERM, SIGINT and SIGHUP in the middle of a run: it ends with status 2,
// every output under its name is whole (the series written before the
// signal, as a run to the end writes them), and no temporary file is left.
TEST(WholeOutputs, ASignalLeavesOnlyWholeOutputs) {
  kt::TempDir dir;
  std::string big = source("converter/testdata/NEWPORT.RAW");
  for (int i = 0; i < 5; ++i) big += big;  // 96 series
  dir.write("BIG.RAW", big);
  std::filesystem::create_directory(dir.file("whole"));
  dir.write("whole/BIG.RAW", big);
  ASSERT_EQ(kt::run_program(kt::kKrmExe, {"OUT.", "BIG.RAW"}, dir.file("whole")).status, 0);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (const auto& n : dir.names())
      if (n != "BIG.RAW" && n != "whole") std::filesystem::remove(dir.file(n));
    kt::RunOptions o;
    o.timeout = 120;
    bool seen = false;
    o.live = [&](int, int pid) {
      // Waits until the first series is written whole, then stops the run
      // in the middle of the next ones.
      for (int i = 0; i < 100000 && !seen; ++i) {
        seen = dir.exists("OUT.US1");
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      ::kill(pid, sig);
    };
    const kt::ProgramRun r = kt::run_program(kt::kKrmExe, {"OUT.", "BIG.RAW"}, dir.path(), o);
    ASSERT_TRUE(seen) << sig;
    EXPECT_EQ(r.status, 2) << sig;
    EXPECT_TRUE(temporaries(dir.path()).empty()) << sig;
    int kept = 0;
    for (const auto& n : dir.names()) {
      if (n == "BIG.RAW" || n == "whole") continue;
      ++kept;
      EXPECT_EQ(dir.read(n), dir.read("whole/" + n)) << sig << " " << n;
    }
    EXPECT_GE(kept, 1) << sig;
    EXPECT_FALSE(dir.exists("OUT.U96")) << sig;
  }
}

// A link to one of the run's inputs and a FIFO at a page's name: the pages
// replace them, the input stays as it was, and the run does not hang.
TEST(WholeOutputs, PagesReplaceALinkOrAFifoAtTheirName) {
  for (const Case& c : cases()) {
    if (!c.screen) continue;
    kt::TempDir dir;
    inputs(dir);
    std::filesystem::create_directory(dir.file("pages"));
    const std::string input = dir.read("ACCEL.BBF");
    ASSERT_EQ(::symlink(dir.file("ACCEL.BBF").c_str(), dir.file("pages/page-001.png").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("pages/page-002.png").c_str(), 0644), 0);
    const kt::ProgramRun r = kt::run_program(c.exe, c.args, dir.path(), options(dir, c));
    EXPECT_EQ(r.status, 0) << c.name << r.out;
    EXPECT_EQ(dir.read("ACCEL.BBF"), input) << c.name;
    for (const char* page : {"pages/page-001.png", "pages/page-002.png"}) {
      struct stat sb;
      ASSERT_EQ(::lstat(dir.file(page).c_str(), &sb), 0) << c.name << page;
      ASSERT_TRUE(S_ISREG(sb.st_mode)) << c.name << page;
      EXPECT_EQ(kt::slurp(dir.file(page)).substr(1, 3), "PNG") << c.name << page;
    }
  }
}

// The plot file replaces a link (to a file that is no input) or a FIFO at
// its name; the link's target stays as it was.
TEST(WholeOutputs, ThePlotFileReplacesALinkOrAFifo) {
  for (const bool fifo : {false, true}) {
    kt::TempDir dir;
    inputs(dir);
    dir.write("OTHER.TXT", "not a plot\n");
    if (fifo)
      ASSERT_EQ(::mkfifo(dir.file("plots.kps").c_str(), 0644), 0);
    else
      ASSERT_EQ(::symlink("OTHER.TXT", dir.file("plots.kps").c_str()), 0);
    const kt::ProgramRun r =
        kt::run_program(kt::kPzlpExe, {"accel.bbf"}, dir.path(), kt::RunOptions{"", 60, {}, {}, {}});
    EXPECT_EQ(r.status, 0) << r.out;
    struct stat sb;
    ASSERT_EQ(::lstat(dir.file("plots.kps").c_str(), &sb), 0);
    EXPECT_TRUE(S_ISREG(sb.st_mode));
    EXPECT_EQ(dir.read("plots.kps").substr(0, 14), "%!PS-Adobe-2.0");
    EXPECT_EQ(dir.read("OTHER.TXT"), "not a plot\n");
  }
}

// A run started with its standard descriptors closed: no file that it
// opens takes their place, so the console never writes into the plot.
TEST(WholeOutputs, ClosedStandardDescriptorsAreNotReused) {
  kt::TempDir dir;
  inputs(dir);
  const kt::ProgramRun r =
      kt::run_program("/bin/sh", {"-c", "exec \"$0\" \"$@\" <&- >&- 2>&-", kt::kPzlpExe, "accel.bbf"}, dir.path());
  EXPECT_EQ(r.status, 0);
  const std::string plot = dir.read("plots.kps");
  EXPECT_EQ(plot.substr(0, 14), "%!PS-Adobe-2.0");
  EXPECT_EQ(plot.find("ZELPAR"), std::string::npos);
  EXPECT_NE(plot.find("\n%%Trailer\n"), std::string::npos);
}

}  // namespace
