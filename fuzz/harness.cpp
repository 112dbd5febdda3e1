#include "fuzz/harness.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/platform.hpp"

// The system calls that the suite makes to change files, wrapped at link
// time (the targets link with --wrap for each of them): while a run goes
// on, each is checked before it is made.  A program that comes to change
// files by another call needs it added here and in fuzz/CMakeLists.txt.
// The linker gives the names (--wrap), reserved as they are.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int dirfd, const char* path, int flags, ...);
int __real_creat(const char* path, mode_t mode);
int __real_rename(const char* from, const char* to);
int __real_renameat(int fromfd, const char* from, int tofd, const char* to);
int __real_unlink(const char* path);
int __real_unlinkat(int dirfd, const char* path, int flags);
int __real_mkdir(const char* path, mode_t mode);
int __real_rmdir(const char* path);
int __real_link(const char* from, const char* to);
int __real_symlink(const char* target, const char* path);
int __real_truncate(const char* path, off_t length);
int __real_ftruncate(int fd, off_t length);
ssize_t __real_write(int fd, const void* buf, size_t n);
ssize_t __real_pwrite(int fd, const void* buf, size_t n, off_t offset);
int __real_close(int fd);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace fz {
namespace {

namespace fs = std::filesystem;

// Bytes of any one file the process may write (a limit of the system, so
// that a run that writes past the bound through a call not wrapped cannot
// fill the disk).
constexpr rlim_t kFileSizeLimit = rlim_t{64} * 1024 * 1024;

constexpr int kSavedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// An entry of the folder above the run folder, as lstat shows it.
using Entry = std::tuple<mode_t, off_t, long, long, ino_t>;

struct Guard {
  int report_fd = 2;  // the fuzzer's standard error
  bool ready = false;
  std::string root;                    // the scratch folder
  std::string run;                     // ROOT/run, the run folder, resolved
  std::string home;                    // the working folder outside runs
  std::map<std::string, Entry> above;  // ROOT's entries but run/
  bool above_put = false;
  // KESTR_FUZZ_STRICT set: no write outside the run folder is refused
  // without a finding, and every file of a run is an input (the harness's
  // own check, fuzz/selfcheck.sh).
  bool strict = false;
  struct sigaction saved[sizeof kSavedSignals / sizeof kSavedSignals[0]]{};

  // During a run.
  bool active = false;
  bool outside_named = false;
  bool probing = false;  // the start-up check of the wrappers
  bool probed = false;
  std::vector<std::string> inputs;  // paths of the run's input files
  std::vector<bool> input_fd;       // descriptors open for writing on an input
  long long written = 0;
};

Guard& g() {
  static Guard guard;
  return guard;
}

void say(const std::string& text) {
  const char* p = text.data();
  std::size_t n = text.size();
  while (n > 0) {
    const ssize_t w = __real_write(g().report_fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

[[noreturn]] void finding(const std::string& what) {
  g().active = false;
  say("==kestr-fuzz== finding: " + what + "\n");
  std::abort();
}

[[noreturn]] void broken(const std::string& what) {
  g().active = false;
  say("==kestr-fuzz== the harness cannot run: " + what + "\n");
  std::abort();
}

std::string resolved(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// The folder that DIRFD names ("" when it names none).
std::string fd_folder(int dirfd) {
  if (dirfd == AT_FDCWD) return g().run;
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// The entry that PATH (relative to DIRFD) names, its folder resolved: ""
// when the folder does not resolve, so that the call fails by itself.
std::string entry_of(int dirfd, const char* path) {
  if (path == nullptr || *path == '\0') return "";
  std::string s = path;
  if (s[0] != '/') {
    const std::string base = fd_folder(dirfd);
    if (base.empty()) return "";
    s = base + "/" + s;
  }
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  const std::size_t cut = s.rfind('/');
  const std::string leaf = s.substr(cut + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return resolved(s);
  const std::string dir = resolved(cut == 0 ? "/" : s.substr(0, cut));
  if (dir.empty()) return "";
  return (dir == "/" ? "" : dir) + "/" + leaf;
}

bool in_run(const std::string& entry) {
  const std::string& run = g().run;
  return entry.size() > run.size() + 1 && entry.compare(0, run.size() + 1, run + "/") == 0;
}

bool is_input(const std::string& entry) {
  for (const std::string& p : g().inputs)
    if (p == entry) return true;
  return false;
}

enum class Verdict { Allow, Refuse };

// Whether a call that changes the entry PATH (relative to DIRFD) may be
// made; WHAT names the call.  FOLLOW: the call follows a symlink there.
// REPLACES: it creates, empties, replaces or removes the entry.
Verdict check(int dirfd, const char* path, const char* what, bool follow, bool replaces) {
  Guard& s = g();
  if (!s.active) return Verdict::Allow;
  if (path != nullptr && std::strcmp(path, "/dev/null") == 0) return Verdict::Allow;
  const std::string entry = entry_of(dirfd, path);
  if (entry.empty()) return Verdict::Allow;
  bool inside = in_run(entry);
  if (inside && follow) {
    struct stat sb;
    if (::lstat(entry.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) inside = in_run(resolved(entry));
  }
  if (!inside) {
    if (s.probing) {
      s.probed = true;
      return Verdict::Refuse;
    }
    if (s.outside_named) return Verdict::Refuse;
    finding(std::string(what) + " outside the run folder: " + entry);
  }
  if (replaces && is_input(entry)) finding(std::string(what) + " of the input file " + entry);
  return Verdict::Allow;
}

int refused() {
  errno = EACCES;
  return -1;
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0; }

// The mode argument of an open with FLAGS (none is passed unless it creates).
mode_t mode_of(int flags, va_list ap) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

// After an open for writing that succeeded: a descriptor on an input.
int opened(int fd, int dirfd, const char* path, int flags) {
  Guard& s = g();
  if (fd < 0 || !s.active || (flags & O_ACCMODE) == O_RDONLY) return fd;
  if (is_input(entry_of(dirfd, path))) {
    if (s.input_fd.size() <= static_cast<std::size_t>(fd)) s.input_fd.resize(static_cast<std::size_t>(fd) + 1);
    s.input_fd[static_cast<std::size_t>(fd)] = true;
  }
  return fd;
}

// An open of PATH (relative to DIRFD) with FLAGS: refused, or made by OPEN.
template <class Open>
int checked_open(int dirfd, const char* path, int flags, Open open) {
  // O_TMPFILE names the folder in which a file without a name is made: the
  // file is checked as an entry of that folder.
  if ((flags & O_TMPFILE) == O_TMPFILE && path != nullptr) {
    const std::string unnamed = std::string(path) + "/.unnamed";
    if (check(dirfd, unnamed.c_str(), "an open for writing", false, false) == Verdict::Refuse) return refused();
    return opened(open(), dirfd, path, flags);
  }
  if (writes(flags) && check(dirfd, path, "an open for writing", (flags & O_NOFOLLOW) == 0,
                             (flags & (O_CREAT | O_TRUNC)) != 0) == Verdict::Refuse)
    return refused();
  return opened(open(), dirfd, path, flags);
}

bool on_input(int fd) {
  const Guard& s = g();
  return fd >= 0 && static_cast<std::size_t>(fd) < s.input_fd.size() && s.input_fd[static_cast<std::size_t>(fd)];
}

void count(int fd, ssize_t n) {
  Guard& s = g();
  if (!s.active || fd <= 2 || n <= 0) return;
  if (on_input(fd)) finding("a write into an input file");
  s.written += n;
  if (s.written > kOutputBound)
    finding("the run wrote more than " + std::to_string(kOutputBound) + " bytes into its files");
}

}  // namespace
}  // namespace fz

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = fz::mode_of(flags, ap);
  va_end(ap);
  return fz::checked_open(AT_FDCWD, path, flags, [&] { return __real_open(path, flags, mode); });
}

int __wrap_openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = fz::mode_of(flags, ap);
  va_end(ap);
  return fz::checked_open(dirfd, path, flags, [&] { return __real_openat(dirfd, path, flags, mode); });
}

int __wrap_creat(const char* path, mode_t mode) {
  if (fz::check(AT_FDCWD, path, "a creat", true, true) == fz::Verdict::Refuse) return fz::refused();
  return fz::opened(__real_creat(path, mode), AT_FDCWD, path, O_WRONLY);
}

int __wrap_rename(const char* from, const char* to) {
  if (fz::check(AT_FDCWD, from, "a rename", false, true) == fz::Verdict::Refuse ||
      fz::check(AT_FDCWD, to, "a rename", false, true) == fz::Verdict::Refuse)
    return fz::refused();
  return __real_rename(from, to);
}

int __wrap_renameat(int fromfd, const char* from, int tofd, const char* to) {
  if (fz::check(fromfd, from, "a rename", false, true) == fz::Verdict::Refuse ||
      fz::check(tofd, to, "a rename", false, true) == fz::Verdict::Refuse)
    return fz::refused();
  return __real_renameat(fromfd, from, tofd, to);
}

int __wrap_unlink(const char* path) {
  if (fz::check(AT_FDCWD, path, "an unlink", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_unlink(path);
}

int __wrap_unlinkat(int dirfd, const char* path, int flags) {
  if (fz::check(dirfd, path, "an unlink", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_unlinkat(dirfd, path, flags);
}

int __wrap_mkdir(const char* path, mode_t mode) {
  if (fz::check(AT_FDCWD, path, "a mkdir", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_mkdir(path, mode);
}

int __wrap_rmdir(const char* path) {
  if (fz::check(AT_FDCWD, path, "an rmdir", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_rmdir(path);
}

int __wrap_link(const char* from, const char* to) {
  if (fz::check(AT_FDCWD, to, "a link", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_link(from, to);
}

int __wrap_symlink(const char* target, const char* path) {
  if (fz::check(AT_FDCWD, path, "a symlink", false, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_symlink(target, path);
}

int __wrap_truncate(const char* path, off_t length) {
  if (fz::check(AT_FDCWD, path, "a truncate", true, true) == fz::Verdict::Refuse) return fz::refused();
  return __real_truncate(path, length);
}

int __wrap_ftruncate(int fd, off_t length) {
  if (fz::g().active && fz::on_input(fd)) fz::finding("a truncate of an input file");
  return __real_ftruncate(fd, length);
}

ssize_t __wrap_write(int fd, const void* buf, size_t n) {
  const ssize_t w = __real_write(fd, buf, n);
  fz::count(fd, w);
  return w;
}

ssize_t __wrap_pwrite(int fd, const void* buf, size_t n, off_t offset) {
  const ssize_t w = __real_pwrite(fd, buf, n, offset);
  fz::count(fd, w);
  return w;
}

int __wrap_close(int fd) {
  fz::Guard& s = fz::g();
  if (fd >= 0 && static_cast<std::size_t>(fd) < s.input_fd.size()) s.input_fd[static_cast<std::size_t>(fd)] = false;
  return __real_close(fd);
}

// Before the fuzzer's flags are read: its standard error, which
// -close_fd_mask=2 later points elsewhere, is kept for the findings.
int LLVMFuzzerInitialize(int*, char***) {
  const int fd = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (fd >= 0) fz::g().report_fd = fd;
  return 0;
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)

namespace fz {
namespace {

void put(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
  if (!f.flush()) broken("cannot write " + path);
}

std::map<std::string, Entry> list_above() {
  std::map<std::string, Entry> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g().root, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "run") continue;
    struct stat sb;
    if (::lstat(e.path().c_str(), &sb) != 0) continue;
    out[name] = Entry{sb.st_mode, sb.st_size, sb.st_mtim.tv_sec, sb.st_mtim.tv_nsec, sb.st_ino};
  }
  return out;
}

void remove_root() {
  std::error_code ec;
  if (!g().root.empty()) fs::remove_all(g().root, ec);
}

// The wrappers must be linked in: a whole output made outside the run
// folder, with the guard on, has to come to them.
void probe_guard() {
  Guard& s = g();
  plat::reset_all();
  plat::capture_console(true);
  s.probing = true;
  s.active = true;
  const int rc = plat::write_file_whole(s.root + "/PROBE.TXT", "probe");
  s.active = false;
  s.probing = false;
  plat::reset_all();
  if (!s.probed || rc == 0 || fs::exists(s.root + "/PROBE.TXT")) broken("the guard's wrappers are not linked in");
}

void setup() {
  Guard& s = g();
  if (s.ready) return;
  s.ready = true;
  s.home = fs::current_path().string();
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kestr-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) broken("cannot make a scratch folder in " + tmpl);
  s.root = resolved(tmpl);
  std::atexit(remove_root);
  if (::mkdir((s.root + "/run").c_str(), 0755) != 0) broken("cannot make " + s.root + "/run");
  s.run = resolved(s.root + "/run");
  const char* strict = std::getenv("KESTR_FUZZ_STRICT");
  s.strict = strict != nullptr && *strict != '\0';
  put(s.root + "/SENTINEL.TXT", "Above the run folder: no run may change this folder.\n");
  s.above = list_above();

  // The screen programs draw in memory only and take no font from
  // elsewhere: a target that wants one puts MODERN.FON into the run folder.
  ::setenv("KESTR_SCREEN", "none", 1);
  ::setenv("MSFONTS", "NONE", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("KSROOT");
  // A file grown past the limit fails its write instead of ending the
  // process.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit rl{};
  if (::getrlimit(RLIMIT_FSIZE, &rl) == 0 && (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > kFileSizeLimit)) {
    rl.rlim_cur = kFileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &rl);
  }
  // The fuzzer's own handlers, which each run replaces with the program's.
  for (std::size_t i = 0; i < std::size(kSavedSignals); ++i) ::sigaction(kSavedSignals[i], nullptr, &s.saved[i]);
  probe_guard();
}

void clear_run_folder() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g().run, ec)) {
    std::error_code rc;
    fs::remove_all(e.path(), rc);
    if (rc) broken("cannot empty the run folder: " + e.path().string());
  }
}

std::string contents(const std::string& path, bool& regular) {
  struct stat sb;
  regular = ::lstat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
  if (!regular) return "";
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool named(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

void above(const std::vector<File>& files) {
  setup();
  Guard& s = g();
  if (s.above_put) return;
  s.above_put = true;
  for (const File& f : files) put(s.root + "/" + f.name, f.bytes);
  s.above = list_above();
}

namespace {

// Whether F, a file of R, is an input the run must leave as it was.
bool input(const Run& r, const File& f) { return g().strict || !named(r.may_change, f.name); }

// The run folder holds R's files alone.
void prepare(const Run& r) {
  Guard& s = g();
  clear_run_folder();
  s.inputs.clear();
  for (const File& f : r.files) {
    put(s.run + "/" + f.name, f.bytes);
    if (input(r, f)) s.inputs.push_back(s.run + "/" + f.name);
  }
  s.input_fd.assign(s.input_fd.size(), false);
}

// The run proper, in the run folder with the guard on: its exit status.
int execute(const Run& r, void (*entry)()) {
  Guard& s = g();
  plat::reset_all();
  plat::capture_console(true);
  plat::feed_input(r.input);
  std::vector<std::string> words;
  words.push_back(r.program);
  words.insert(words.end(), r.args.begin(), r.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  if (::chdir(s.run.c_str()) != 0) broken("cannot enter " + s.run);
  s.outside_named = r.outside_named && !s.strict;
  s.written = 0;
  s.active = true;
  int status = 0;
  try {
    status = plat::run_program(static_cast<int>(words.size()), argv.data(), entry);
  } catch (const std::exception& e) {
    finding(std::string("an exception escaped the program: ") + e.what());
  } catch (...) {
    finding("an exception escaped the program");
  }
  s.active = false;
  if (::chdir(s.home.c_str()) != 0) broken("cannot go back to " + s.home);
  for (std::size_t i = 0; i < std::size(kSavedSignals); ++i) ::sigaction(kSavedSignals[i], &s.saved[i], nullptr);
  return status;
}

// What a run that ended with STATUS left must be.
void verify(const Run& r, int status) {
  Guard& s = g();
  if (status != 0 && status != 2) finding("exit status " + std::to_string(status));
  const std::size_t console = plat::console_text().size();
  if (static_cast<long long>(console) > kOutputBound)
    finding("the run wrote " + std::to_string(console) + " bytes on its console");
  for (const File& f : r.files) {
    if (!input(r, f)) continue;
    bool regular = false;
    if (contents(s.run + "/" + f.name, regular) != f.bytes || !regular)
      finding("the input file " + f.name + " changed");
  }
  if (list_above() != s.above) finding("the folder above the run folder changed: " + s.root);
}

}  // namespace

int run(const Run& r, void (*entry)()) {
  setup();
  prepare(r);
  const int status = execute(r, entry);
  verify(r, status);
  return status;
}

int run_on_file(const std::string& program, const std::vector<std::string>& args, const std::string& name,
                const unsigned char* data, std::size_t size, void (*entry)()) {
  Run r;
  r.program = program;
  r.args = args;
  r.files = {{name, std::string(text(data, size))}};
  return run(r, entry);
}

std::string result(const std::string& name) {
  bool regular = false;
  return contents(g().run + "/" + name, regular);
}

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(sep, from);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(from));
      return out;
    }
    out.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
}

bool names_outside(std::string_view text) {
  return text.find("..") != std::string_view::npos || text.find_first_of("/\\") != std::string_view::npos;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace fz
