// Running programs: a built program with its arguments, standard input and
// environment, collecting its output and exit status; the tools a test
// needs, and installs of the built suite.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kt {

// Runs a built program with ARGS in folder CWD, feeding INPUT on standard
// input; collects standard output and the exit status.  With TIMEOUT (in
// seconds) a program still running then is killed: status 128 + SIGALRM.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                       const std::string& input = "", unsigned timeout = 0);

// The same with changes to the environment the program gets, and a form in
// which standard input is a live pipe: LIVE then runs while the program
// runs, given the pipe's write end and the program's process id, and the
// pipe is closed when LIVE returns (INPUT is not used).
struct RunOptions {
  std::string input;
  unsigned timeout = 0;
  std::vector<std::pair<std::string, std::string>> set_env;
  std::vector<std::string> unset_env;
  std::function<void(int fd, int pid)> live;
  // Standard error goes where standard output goes, as on a terminal that
  // shows both: OUT holds both streams in the order written, ERR is empty.
  bool join_err = false;
};
ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                       const RunOptions& opts);

// Options for a run of a screen program: KESTR_SCREEN set to SCREEN (none,
// png:DIR, fail, or x11 under a display of the test's own), DISPLAY,
// MSFONTS and KSROOT removed, standard input INPUT.
RunOptions screen_options(const std::string& screen, const std::string& input = "", unsigned timeout = 0);

// Whether the tests run under CI (CI=true), where a missing tool fails.
bool in_ci();

// The system's stroke font that an installation copies as EXES/MODERN.FON
// (Debian's hershey-fonts-data).
inline constexpr const char* kSystemFont = "/usr/share/hershey-fonts/futural.jhf";
// Why the installed font cannot be tested ("" when it can): the system font
// is missing.
std::string font_missing();
// Installs the built suite into PREFIX (cmake --install).
ProgramRun install_suite(const std::string& prefix);

}  // namespace kt
