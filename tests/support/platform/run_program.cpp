/*
 * Runs a program in a child process with its streams on scratch files in the work folder, then
 * gathers the exit status and both outputs. Output goes to files rather than pipes, so the parent
 * need not drain anything while it waits or while a live callback runs. The other functions build
 * options or command lines for that one run, or tell whether a test's surroundings allow it.
 */
#include "tests/support/platform/run_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/platform/temp_dir.hpp"

namespace kt {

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
  // The process id tells apart test processes sharing a folder, the counter the runs within one
  // process.
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++runs);
  std::string inpath = cwd + "/.stdin-" + tag;
  std::string outpath = cwd + "/.stdout-" + tag;
  std::string errpath = cwd + "/.stderr-" + tag;
  const bool live = static_cast<bool>(opts.live);
  int pipefd[2] = {-1, -1};
  if (live) {
    // Close-on-exec keeps the write end out of the program, which could otherwise never see end of
    // file; the copy dup2 puts on descriptor 0 does not carry the flag.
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
    for (const auto& [n, v] : opts.set_env) drop = drop || n == name;
    // Changed names are left out here and appended below, so a name in both lists ends up set.
    if (!drop) env.push_back(entry);
  }
  for (const auto& [n, v] : opts.set_env) env.push_back(n + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    // The stream paths begin with cwd and are opened after this step, so cwd must be absolute; a
    // relative exe is also looked up from here.
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    int in = live ? pipefd[0] : ::open(inpath.c_str(), O_RDONLY);
    int out = ::open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one open file means sharing its offset, so the two streams land in the order written
    // instead of overwriting each other.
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
    struct sigaction ign {
    }, old{};
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ign, &old);
    if (pid > 0) opts.live(pipefd[1], static_cast<int>(pid));
    ::close(pipefd[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
  }
  int wstatus = 0;
  while (pid > 0 && ::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // A program killed by SIGALRM, 14 on Linux, gives 128 + 14 = 142; 127 also stands for a child
  // that failed before or at the exec.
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
  o.unset_env = {"DISPLAY", "MSFONTS", "KSROOT"};
  return o;
}

bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::string font_missing() {
  struct stat sb;
  if (::stat(kSystemFont, &sb) == 0) return "";
  return std::string(kSystemFont) + " is missing: install hershey-fonts-data";
}

ProgramRun install_suite(const std::string& prefix) {
  // "/opt/suite" runs in "/opt"; "/suite" leaves an empty parent, hence the "/" below.
  const std::string parent = prefix.substr(0, prefix.rfind('/'));
  return run_program(KESTR_CMAKE, {"--install", KESTR_BIN_DIR, "--prefix", prefix}, parent.empty() ? "/" : parent);
}

}  // namespace kt
