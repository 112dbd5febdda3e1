/*
 * Gathers the helpers that tests lean on: state reset, scratch folders, child processes and
 * Ghostscript. Child runs all end in the run_program that takes RunOptions, which passes data
 * through scratch files written by spit and read back by slurp; the Ghostscript and install
 * helpers only build command lines for it. The working folder, the environment and the SIGPIPE
 * handler belong to the whole process, so these helpers affect everything else running in it.
 */
#include "tests/support/support.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.hpp"

namespace kt {

void fresh() {
  plat::reset_all();
  plat::capture_console(true);
}

// Only RunEnd is caught, so any other exception reaches the test framework. The console text is
// taken whether fn returned or ended the run; after a plain return, ended is false and status 0.
Outcome run(const std::function<void()>& fn) {
  Outcome o;
  try {
    fn();
  } catch (const plat::RunEnd& e) {
    o.ended = true;
    o.status = e.status;
  }
  o.console = plat::console_text();
  return o;
}

// Each object remembers the folder it found and goes back to it, so nested ones must be destroyed
// in reverse order, as scoped locals are.
TempDir::TempDir() {
  char tmpl[] = "/tmp/kestr-test-XXXXXX";
  char* p = ::mkdtemp(tmpl);
  if (p == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = p;
  char buf[PATH_MAX];
  // If the current folder cannot be told, old_ stays empty and the destructor does not try to go
  // back.
  if (::getcwd(buf, sizeof buf) != nullptr) old_ = buf;
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
  if (!old_.empty() && ::chdir(old_.c_str()) != 0) {
  }
  std::error_code ec;
  // Errors land in ec and are dropped, since a destructor must not throw.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const { spit(file(name), bytes); }
std::string TempDir::read(const std::string& name) const { return slurp(file(name)); }
bool TempDir::exists(const std::string& name) const {
  struct stat sb;
  return ::lstat(file(name).c_str(), &sb) == 0;
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
  // Directory iteration has no set order; sorting lets tests compare the list directly.
  std::sort(out.begin(), out.end());
  return out;
}

// Gives "" for a file that cannot be opened, which run_program counts on when join_err leaves no
// error file.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

namespace {
std::string read_fd(int fd) {
  std::string s;
  char buf[4096];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    s.append(buf, static_cast<std::size_t>(r));
  }
  return s;
}
}  // namespace

ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                       const std::string& input, unsigned timeout) {
  RunOptions o;
  o.input = input;
  o.timeout = timeout;
  return run_program(exe, args, cwd, o);
}

ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                       const RunOptions& opts) {
  ProgramRun r;
  // Runs may nest (a live run's helper), so each has files of its own.
  static int runs = 0;
  // Process 700 names its first input .stdin-700-1 and its second .stdin-700-2, so a nested run in
  // the same folder keeps its files apart.
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++runs);
  std::string inpath = cwd + "/.stdin-" + tag;
  std::string outpath = cwd + "/.stdout-" + tag;
  std::string errpath = cwd + "/.stderr-" + tag;
  const bool live = static_cast<bool>(opts.live);
  int pipefd[2] = {-1, -1};
  if (live) {
    // Without close-on-exec the program would inherit the write end of its own input and wait for
    // an end of file that never comes.
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return r;
  } else {
    spit(inpath, opts.input);
  }
  // The program's environment: ours, with the changes.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const auto& u : opts.unset_env) drop = drop || u == name;
    // An inherited A=1 with A=2 in set_env is dropped here, so the program gets A=2 alone and not
    // two entries for one name.
    for (const auto& [n, v] : opts.set_env) drop = drop || n == name;
    if (!drop) env.push_back(entry);
  }
  for (const auto& [n, v] : opts.set_env) env.push_back(n + "=" + v);
  std::vector<char*> envp;
  // These pointers reach into the strings of env, which must not grow or change from here until
  // the exec.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    // Comes before the opens, whose paths start with cwd, so cwd has to be absolute. The child
    // leaves by _exit on failure, which skips the test program's exit handlers and buffered
    // output.
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    int in = live ? pipefd[0] : ::open(inpath.c_str(), O_RDONLY);
    int out = ::open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With join_err both descriptors share one file offset; opening the file twice would let one
    // stream write over the other.
    int err = opts.join_err ? out : ::open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (opts.timeout > 0) ::alarm(opts.timeout);  // kept across the exec
    ::execve(exe.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (live) {
    ::close(pipefd[0]);
    // A program that has ended must not kill the test through the pipe.
    struct sigaction ign{}, old{};
    // Set after the fork, so the program itself keeps the handler it would have had; a write to an
    // ended program now fails with EPIPE in the callback.
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ign, &old);
    // Runs on this thread while the program runs, and the wait starts only after it returns; the
    // close that follows gives the program its end of file.
    if (pid > 0) opts.live(pipefd[1], static_cast<int>(pid));
    ::close(pipefd[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
  }
  int wstatus = 0;
  // A signal can interrupt the wait, which is then begun again; otherwise wstatus would be read
  // before the program had ended.
  while (pid > 0 && ::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // Exit 3 gives 3, while death by SIGSEGV, signal 11, gives 139. A program that itself exits with
  // 139 looks the same.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = slurp(outpath);
  r.err = slurp(errpath);
  ::unlink(inpath.c_str());
  ::unlink(outpath.c_str());
  ::unlink(errpath.c_str());
  (void)read_fd;
  return r;
}

RunOptions screen_options(const std::string& screen, const std::string& input, unsigned timeout) {
  RunOptions o;
  o.input = input;
  o.timeout = timeout;
  o.set_env = {{"KESTR_SCREEN", screen}};
  // These are removed so that the developer's own display and settings do not leak into the run.
  o.unset_env = {"DISPLAY", "MSFONTS", "KSROOT"};
  return o;
}

namespace {
// The gs program on PATH, or "".
std::string gs_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::string exe;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string cand = dirs.substr(start, end - start) + "/gs";
    // An empty PATH entry is skipped, although a shell would take it as the current folder.
    if (end > start && ::access(cand.c_str(), X_OK) == 0) {
      exe = cand;
      break;
    }
    start = end + 1;
  }
  return exe;
}
}  // namespace

GsRun ghostscript(const std::string& file) {
  GsRun g;
  const std::string exe = gs_path();
  if (exe.empty()) return g;
  g.available = true;
  // Made absolute while the test's own folder still applies, because gs starts in the file's
  // folder.
  const std::filesystem::path abs = std::filesystem::absolute(file);
  ProgramRun r = run_program(exe, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", abs.string()},
                             abs.parent_path().string());
  g.status = r.status;
  g.output = r.out + r.err;
  return g;
}

GreyPage render_first_page(const std::string& file, int dpi) {
  GreyPage page;
  const std::string exe = gs_path();
  if (exe.empty()) return page;
  page.available = true;
  const std::filesystem::path abs = std::filesystem::absolute(file);
  // The suffix is added to the full name, so a.ps renders to a.ps.pgm; an existing file of that
  // name is overwritten and then removed.
  const std::string out = abs.string() + ".pgm";
  ProgramRun r = run_program(exe,
                             {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1",
                              "-sDEVICE=pgmraw", "-r" + std::to_string(dpi), "-o", out, abs.string()},
                             abs.parent_path().string());
  const std::string bytes = slurp(out);
  ::unlink(out.c_str());
  // "P5 width height 255" (with "#" comment lines between) and the rows of
  // bytes.
  std::istringstream in(bytes);
  const auto token = [&in] {
    std::string t;
    while (in >> t && t[0] == '#') {
      std::string rest;
      std::getline(in, rest);
    }
    return t;
  };
  const std::string magic = token();
  page.width = std::atoi(token().c_str());
  page.height = std::atoi(token().c_str());
  const int maxval = std::atoi(token().c_str());
  // Takes the single blank after the maxval; formatted reading would go on past raster bytes such
  // as 10 or 32.
  in.get();
  // Only a maxval of 255 gives one byte per pixel on the 0 to 255 scale; missing output reads as 0
  // and leaves here too, without pixels.
  if (maxval != 255) return page;
  if (r.status != 0 || magic != "P5" || page.width <= 0 || page.height <= 0) return page;
  page.pixels.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
  // A 10 by 10 page with only 99 raster bytes fails the read and is emptied, so callers never see
  // a partly filled page.
  if (!in) page.pixels.clear();
  return page;
}

bool in_ci() {
  const char* ci = std::getenv("CI");
  // Only the exact text "true" counts; CI=1 does not.
  return ci != nullptr && std::string(ci) == "true";
}

std::string font_missing() {
  struct stat sb;
  if (::stat(kSystemFont, &sb) == 0) return "";
  return std::string(kSystemFont) + " is missing: install hershey-fonts-data";
}

ProgramRun install_suite(const std::string& prefix) {
  const std::string parent = prefix.substr(0, prefix.rfind('/'));
  // The child changes into the parent folder first, so it must exist, while the prefix itself need
  // not.
  return run_program(KESTR_CMAKE, {"--install", KESTR_BIN_DIR, "--prefix", prefix}, parent.empty() ? "/" : parent);
}

}  // namespace kt
