// The causes of failures on standard error, as a user meets them: a full
// disk (the file-size limit stands in for it), a folder in the way of an
// output, a console that cannot be written.  Each adds one line, the
// program's name, the file and the system's reason; the console records
// stay as the programs have always written them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/platform/built_programs.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

std::string source(const std::string& path) { return kt::source_file(path); }

void inputs(const kt::TempDir& dir) {
  dir.write("ACCEL.BBF", source("samples/ACCEL.BBF"));
  dir.write("NEWPORT.RAW", source("converter/testdata/NEWPORT.RAW"));
  std::string all = "^A.TXT\n";
  for (int i = 0; i < 200; ++i) all += std::string(60, 'x') + " line " + std::to_string(i) + "\n";
  dir.write("IN.ALL", all + "^\n");
  const kt::ProgramRun made = kt::run_program(kt::kPzlpExe, {"HCP(SHOW.KPS)", "accel.bbf"}, dir.path());
  ASSERT_EQ(made.status, 0) << made.out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs EXE with ARGS in DIR through the shell line SHELL ("$0" the program,
// "$@" its arguments), pages into DIR/pages and Enters on standard input.
kt::ProgramRun through_shell(const kt::TempDir& dir, const std::string& shell, const std::string& exe,
                             const std::vector<std::string>& args) {
  std::vector<std::string> a = {"-c", shell, exe};
  a.insert(a.end(), args.begin(), args.end());
  kt::RunOptions o = kt::screen_options("png:" + dir.file("pages"), std::string(20, '\n'), 60);
  return kt::run_program("/bin/sh", a, dir.path(), o);
}

// A full disk: the output's name and "File too large", whether the limit's
// signal is ignored (the write fails) or not (the signal ends the run).
TEST(Causes, AFullDiskNamesTheOutput) {
  struct Case {
    std::string exe;
    std::vector<std::string> args;
    std::string line;     // on standard error
    std::string console;  // a part of the console records
    int blocks = 8;       // the limit, in blocks of 512 bytes
  };
  // A colour-mapped page of this plot takes less than 4,096 bytes.
  const std::vector<Case> cases = {
      {kt::kPzlpExe, {"accel.bbf"}, "pzlp: plots.kps: File too large\n", "*** C++ error number  7027 has occured. ***"},
      {kt::kSzlpExe, {"accel.bbf"}, "szlp: " + std::string("pages/page-001.png") + ": File too large\n", "", 2},
      {kt::kKrmExe,
       {"OUT.", "NEWPORT.RAW"},
       "krm: OUT.US1: File too large\n",
       "*** C++ error number  7027 has occured. ***"},
      {kt::kPartixExe, {"T", "IN.ALL"}, "partix: A.TXT: File too large\n", "*** Error writing File = A.TXT"},
  };
  for (const Case& c : cases) {
    for (const bool ignored : {true, false}) {
      kt::TempDir dir;
      inputs(dir);
      std::filesystem::create_directory(dir.file("pages"));
      const std::string shell = std::string(ignored ? "trap '' XFSZ; " : "") + "ulimit -f " + std::to_string(c.blocks) +
                                "; exec \"$0\" \"$@\"";
      const kt::ProgramRun r = through_shell(dir, shell, c.exe, c.args);
      const std::string what = c.exe + (ignored ? " (SIGXFSZ ignored)" : " (SIGXFSZ)");
      EXPECT_EQ(r.status, 2) << what;
      std::string want = c.line;
      if (c.exe == kt::kSzlpExe) want = "szlp: " + dir.file("pages/page-001.png") + ": File too large\n";
      EXPECT_EQ(r.err, want) << what;
      // The signal ends the run before the console records are written.
      if (ignored) {
        EXPECT_TRUE(contains(r.out, c.console)) << what << "\n" << r.out;
      }
    }
  }
}

// A folder where an output goes: the run ends as before, and says why.
TEST(Causes, AFolderInTheWayOfAnOutput) {
  struct Case {
    std::string exe;
    std::vector<std::string> args;
    std::string folder;
    std::string line;
  };
  const std::vector<Case> cases = {
      {kt::kPzlpExe, {"accel.bbf"}, "plots.kps", "pzlp: plots.kps: Is a directory\n"},
      {kt::kKrmExe, {"OUT.", "NEWPORT.RAW"}, "OUT.US1", "krm: OUT.US1: Is a directory\n"},
      {kt::kSzlpExe, {"accel.bbf"}, "pages/page-001.png", ""},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    inputs(dir);
    std::filesystem::create_directories(dir.file("pages"));
    std::filesystem::create_directories(dir.file(c.folder));
    const kt::ProgramRun r = through_shell(dir, "exec \"$0\" \"$@\"", c.exe, c.args);
    EXPECT_EQ(r.status, 2) << c.exe << r.out;
    const std::string want = c.line.empty() ? "szlp: " + dir.file(c.folder) + ": Is a directory\n" : c.line;
    EXPECT_EQ(r.err, want) << c.exe;
  }
}

// A console that cannot be written: every program ends with status 2 and
// says so once, naming standard output.
TEST(Causes, AConsoleThatCannotBeWritten) {
  struct Case {
    std::string exe;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {kt::kPzlpExe, {"accel.bbf"}},          {kt::kSzlpExe, {"accel.bbf"}},     {kt::kKpsvuExe, {"show.kps"}},
      {kt::kKrmExe, {"OUT.", "NEWPORT.RAW"}}, {kt::kPartixExe, {"T", "IN.ALL"}},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    inputs(dir);
    std::filesystem::create_directory(dir.file("pages"));
    const kt::ProgramRun r = through_shell(dir, "exec \"$0\" \"$@\" >/dev/full", c.exe, c.args);
    const std::string name = c.exe.substr(c.exe.rfind('/') + 1);
    EXPECT_EQ(r.status, 2) << name;
    // The pause notices of the pages shown before the console's first
    // write aside.
    std::string err;
    for (std::size_t at = 0; at < r.err.size();) {
      const std::size_t end = r.err.find('\n', at) + 1;
      const std::string line = r.err.substr(at, end - at);
      if (line.find(": press Enter to go on\n") == std::string::npos) err += line;
      at = end;
    }
    EXPECT_EQ(err, name + ": standard output: No space left on device\n") << name;
  }
}

// Standard output a pipe whose reader has gone: the run ends with status 2
// and says so.
TEST(Causes, APipeWithoutAReader) {
  kt::TempDir dir;
  inputs(dir);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const std::string err = dir.file("ERR");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fds[1], 1);
    ::dup2(e, 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(kt::kPzlpExe.c_str(), kt::kPzlpExe.c_str(), "accel.bbf", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  int wstatus = 0;
  ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 2);
  EXPECT_EQ(kt::slurp(err), "pzlp: standard output: Broken pipe\n");
  // The plot was closed whole before its report met the broken console.
  EXPECT_NE(dir.read("plots.kps").find("\n%%Trailer\n"), std::string::npos);
}

}  // namespace
