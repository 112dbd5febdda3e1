// Test support: program-start state, captured console, run ends, running the
// built programs, scratch folders.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kt {

// Every module-wide record back to program start (no plot driver and no
// library profile installed), console captured.
void fresh();

// Runs FN in process.  ENDED is true when it ended the run, with STATUS.
struct Outcome {
  bool ended = false;
  int status = 0;
  std::string console;
};
Outcome run(const std::function<void()>& fn);

// A scratch folder that is the working folder while the object lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
  std::string old_;
};

// Runs a built program with ARGS in folder CWD, feeding INPUT on standard
// input; collects standard output and the exit status.  With TIMEOUT (in
// seconds) a program still running then is killed: status 128 + SIGALRM.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args,
                       const std::string& cwd, const std::string& input = "", unsigned timeout = 0);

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

// Ghostscript's verdict on a PostScript file (gs -q -dSAFER -dBATCH
// -dNOPAUSE -sDEVICE=nullpage FILE): AVAILABLE is false when gs is not on
// PATH; OUTPUT is all it printed on stdout and stderr.
struct GsRun {
  bool available = false;
  int status = -1;
  std::string output;
};
GsRun ghostscript(const std::string& file);
// Page 1 of a PostScript file rendered by Ghostscript in grey at DPI dots
// per inch: PIXELS row by row from the top, 0 black to 255 white; empty when
// it could not be rendered (AVAILABLE false: no gs on PATH).
struct GreyPage {
  bool available = false;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};
GreyPage render_first_page(const std::string& file, int dpi);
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

std::string slurp(const std::string& path);
void spit(const std::string& path, const std::string& bytes);

}  // namespace kt
