// Installing the suite: `cmake --install` into a prefix of its own puts every
// program that is built into PREFIX/bin, and the programs run from there,
// the screen programs with the font installed beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Splits KESTR_PROGRAMS at white space. The result is a sorted set without duplicates, so it can
// be compared directly with what listing() returns.
std::set<std::string> built_programs() {
  std::istringstream in(KESTR_PROGRAMS);
  std::set<std::string> names;
  for (std::string n; in >> n;) names.insert(n);
  return names;
}

// Bare file names of one directory level, without the path. The iterator throws if DIR does not
// exist, so a missing bin directory fails the test too.
std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(Install, EveryProgramGoesIntoBinAndRunsFromThere) {
  kt::TempDir prefix;
  const std::string root = prefix.file("kestr");
  auto r = kt::run_program(KESTR_CMAKE, {"--install", KESTR_BIN_DIR, "--prefix", root}, prefix.path());
  // Everything below runs out of the installed tree, so a failed install stops the test here and
  // shows its output.
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::set<std::string> programs = built_programs();
  for (const char* p : {"pzlp", "szlp", "partix"}) EXPECT_EQ(programs.count(p), 1u) << p;
  // Equality of the sets works both ways: a built program that was not installed fails, and so
  // does an extra file in bin.
  EXPECT_EQ(listing(root + "/bin"), programs);
  const std::string bin = root + "/bin/";

  // Every program ends cleanly when it is given nothing to do.
  for (const std::string& p : programs) {
    kt::TempDir work;
    EXPECT_EQ(::access((bin + p).c_str(), X_OK), 0) << p;
    auto run = kt::run_program(bin + p, {}, work.path(), kt::screen_options("none", "", 60));
    // Status 2 counts as a clean end, because some programs stop that way when called without
    // arguments, as pzlp and szlp do below.
    EXPECT_TRUE(run.status == 0 || run.status == 2) << p << " " << run.status;
    EXPECT_NE(run.out, "") << p;
  }

  {
    kt::TempDir work;
    // The line "^A.TXT" names the file that the following lines go to, so only "a" ends up in
    // A.TXT.
    work.write("IN.ALL", "^A.TXT\na\n^\n");
    auto run = kt::run_program(bin + "partix", {"T.TOC", "=", "IN.ALL"}, work.path());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(work.read("A.TXT"), "a\n");
    EXPECT_EQ(work.read("T.TOC"), "    PC/DOS\n;;\n;  This is T.TOC = output from the PARTIX program\n;;\nA.TXT\n");
  }
  for (const char* p : {"pzlp", "szlp"}) {
    kt::TempDir work;
    auto help = kt::run_program(bin + p, {}, work.path(), kt::screen_options("none"));
    EXPECT_EQ(help.status, 2) << p;
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the help text free to change.
    EXPECT_EQ(help.out.rfind("\n\n    ZELPAR will plot time series data from the KESTR programs.", 0), 0u) << p;
  }
  {
    kt::TempDir work;
    work.write("ACCEL.BBF", kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/ACCEL.BBF"));
    auto run = kt::run_program(bin + "pzlp", {"MSG.TXT", "=", "accel.bbf"}, work.path());
    EXPECT_EQ(run.out.rfind("    Run messages will be written to MSG.TXT\n", 0), 0u) << run.out;
    EXPECT_NE(work.read("MSG.TXT").find("\n     Time series plotting program for KESTR data,\n"), std::string::npos);
  }
}

// An installed szlp or kpsvu finds the font installed beside it with
// neither KSROOT nor MSFONTS set: its page is the one drawn with KSROOT set
// to the prefix, also when it is run through a link, and not the one
// drawn in the text grid (MSFONTS=NONE).
TEST(Install, TheScreenProgramsFindTheInstalledFont) {
  if (const std::string why = kt::font_missing(); !why.empty()) {
    if (kt::in_ci()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  kt::TempDir prefix;
  const std::string root = prefix.file("kestr");
  const kt::ProgramRun inst = kt::install_suite(root);
  ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
  ASSERT_EQ(::access((root + "/EXES/MODERN.FON").c_str(), R_OK), 0);

  kt::TempDir work;
  work.write("ACCEL.BBF", kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/ACCEL.BBF"));
  ASSERT_EQ(kt::run_program(root + "/bin/pzlp", {"accel.bbf", "0.0", "10.0"}, work.path()).status, 0);
  ASSERT_EQ(::symlink((root + "/bin/szlp").c_str(), work.file("szlp-link").c_str()), 0);
  struct Program {
    std::string exe;
    std::vector<std::string> args;
  };
  const Program programs[] = {{root + "/bin/szlp", {"accel.bbf", "0.0", "10.0"}},
                              {root + "/bin/kpsvu", {"plots.kps"}},
                              {work.file("szlp-link"), {"accel.bbf", "0.0", "10.0"}}};
  for (const Program& p : programs) {
    SCOPED_TRACE(p.exe);
    const std::string name = p.exe.substr(p.exe.rfind('/') + 1);
    // The page of a run with ENV set (neither KSROOT nor MSFONTS besides).
    int runs = 0;
    auto page = [&](const std::vector<std::pair<std::string, std::string>>& env) {
      const std::string pages = work.file("pages-" + std::to_string(++runs));
      ::mkdir(pages.c_str(), 0755);
      kt::RunOptions o = kt::screen_options("png:" + pages, "\n", 60);
      for (const auto& e : env) o.set_env.push_back(e);
      const kt::ProgramRun r = kt::run_program(p.exe, p.args, work.path(), o);
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.err, name + ": page 1 written to " + pages + "/page-001.png: press Enter to go on\n");
      const kt::Picture pic = kt::read_png(pages + "/page-001.png");
      EXPECT_TRUE(pic.ok);
      return pic.rgb;
    };
    const auto found = page({});
    EXPECT_EQ(found, page({{"KSROOT", root}}));
    EXPECT_NE(found, page({{"MSFONTS", "NONE"}}));
    // The user's KSROOT comes first: a root without the font gives the grid.
    EXPECT_EQ(page({{"KSROOT", work.path()}}), page({{"MSFONTS", "NONE"}}));
  }
}

}  // namespace
