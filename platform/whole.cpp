// Outputs written whole: a file that is data is written under a temporary
// name in its own folder and renamed onto its name by a close that
// succeeded, so that no failure, full disk or signal leaves a cut file under
// an output's name.  The signals that end a run remove the run's temporary
// files first.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/internal.hpp"
#include "platform/whole_testing.hpp"

namespace plat {
namespace detail {
namespace {

// The temporary files that exist now, as absolute paths the signal handler
// can unlink.  A slot is filled before its flag is set and its flag cleared
// before it is reused, so the handler only ever reads whole paths.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathBytes = 4096;
struct TempTable {
  std::array<std::array<char, kPathBytes>, kSlots> path{};
  std::array<volatile sig_atomic_t, kSlots> used{};
};
TempTable g_temps;

int remember(const std::string& temp) {
  if (temp.size() >= kPathBytes) return -1;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (g_temps.used[i]) continue;
    std::memcpy(g_temps.path[i].data(), temp.c_str(), temp.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_temps.used[i] = 1;
    return 0;
  }
  return -1;
}

void forget(const std::string& temp) {
  for (std::size_t i = 0; i < kSlots; ++i)
    if (g_temps.used[i] && temp == g_temps.path[i].data()) {
      g_temps.used[i] = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
}

// The file being written now, for the cause of a SIGPIPE or SIGXFSZ, and
// the program's name for its line.
struct Writing {
  std::array<char, kPathBytes> name{};
  volatile sig_atomic_t length = 0;
};
Writing g_writing;
std::array<char, 256> g_program{};
std::size_t g_program_length = 0;

void put_err(const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(2, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

extern "C" void on_ending_signal(int sig) {
  // A write that the system refused: its file and reason, as the run's
  // other causes are told.
  if (sig == SIGPIPE || sig == SIGXFSZ) {
    put_err(g_program.data(), g_program_length);
    put_err(": ", 2);
    const std::size_t n = static_cast<std::size_t>(g_writing.length);
    if (n > 0) {
      put_err(g_writing.name.data(), n);
      put_err(": ", 2);
    }
    const char* reason = sig == SIGPIPE ? "Broken pipe\n" : "File too large\n";
    put_err(reason, std::strlen(reason));
  }
  for (std::size_t i = 0; i < kSlots; ++i)
    if (g_temps.used[i]) ::unlink(g_temps.path[i].data());
  ::_exit(2);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

long g_serial = 0;

}  // namespace

void writing(std::string_view name) {
  g_writing.length = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t n = std::min(name.size(), kPathBytes);
  std::memcpy(g_writing.name.data(), name.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_writing.length = static_cast<sig_atomic_t>(n);
}

bool is_temp_name(std::string_view last) {
  if (last.size() < kTempPrefix.size()) return false;
  for (std::size_t i = 0; i < kTempPrefix.size(); ++i) {
    char c = last[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kTempPrefix[i]) return false;
  }
  return true;
}

namespace {

// A temporary name that this run has not used yet.
std::string next_temp_name() {
  return std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++g_serial);
}

}  // namespace

int create_temp(const std::string& dir, const struct stat* replaced, std::string& temp) {
  // The new file takes the permissions of the one it replaces, so that a
  // plot made readable by a group stays so.
  const bool keep_mode = replaced != nullptr && S_ISREG(replaced->st_mode);
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = next_temp_name();
    std::string path = absolute(join(dir, name));
    // The slot is taken before the file exists, so that no moment passes in
    // which a signal would leave it behind.
    if (remember(path) != 0) {
      errno = EMFILE;
      return -1;
    }
    FolderChange change(dir);
    const int fd = ::open(join(dir, name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      change.created(name);
      if (keep_mode) ::fchmod(fd, replaced->st_mode & 07777);
      temp = std::move(path);
      return fd;
    }
    const int e = errno;
    forget(path);
    if (e != EEXIST) {
      errno = e;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

namespace {

// How a file without a name gets one: through its descriptor itself
// (AT_EMPTY_PATH, which recent kernels allow the file's own opener), else
// through the descriptor's entry in /proc.  Found at the first naming.
enum class Naming { kUnknown, kDescriptor, kProc };
Naming g_naming = Naming::kUnknown;

}  // namespace

void name_through_proc(bool only) { g_naming = only ? Naming::kProc : Naming::kUnknown; }

namespace {

// Links the file FD to PATH; 0, or -1 with errno set.
int link_unnamed(int fd, const std::string& path) {
  if (g_naming != Naming::kProc) {
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
      g_naming = Naming::kDescriptor;
      return 0;
    }
    // A kernel that does not allow it fails the link with ENOENT or EPERM.
    if (g_naming == Naming::kDescriptor || (errno != ENOENT && errno != EPERM)) return -1;
    g_naming = Naming::kProc;
  }
  char proc[48];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

}  // namespace

int create_unnamed(const std::string& dir) {
  // Without /proc the file may have no way to get its name.
  static const bool named_through_proc = ::access("/proc/self/fd", X_OK) == 0;
  if (!named_through_proc && g_naming != Naming::kDescriptor) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

int name_unnamed(int fd, const std::string& path, std::string& temp, bool& named) {
  named = false;
  auto [dir, last] = split_last(path);
  {
    FolderChange change(dir);
    if (link_unnamed(fd, path) == 0) {
      change.created(last);
      named = true;
      return 0;
    }
    if (errno != EEXIST) return errno_status(errno);
  }
  // Something has come to stand at PATH since the open: the file takes a
  // temporary name, to be renamed onto PATH.
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = next_temp_name();
    std::string tpath = absolute(join(dir, name));
    if (remember(tpath) != 0) return errno_status(EMFILE);
    FolderChange change(dir);
    if (link_unnamed(fd, tpath) == 0) {
      change.created(name);
      temp = std::move(tpath);
      return 0;
    }
    const int e = errno;
    forget(tpath);
    if (e != EEXIST) return errno_status(e);
  }
  return errno_status(EEXIST);
}

void discard_temp(std::string& temp) {
  if (temp.empty()) return;
  auto [dir, last] = split_last(temp);
  FolderChange change(dir);
  if (::unlink(temp.c_str()) == 0) change.deleted(last);
  forget(temp);
  temp.clear();
}

int commit_temp(std::string& temp, const std::string& path) {
  auto [dir, last] = split_last(path);
  FolderChange change(dir);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    discard_temp(temp);
    return errno_status(e);
  }
  change.created(last);
  forget(temp);
  temp.clear();
  return 0;
}

void start_run() {
  const std::string& prog = program_name();
  g_program_length = std::min(prog.size(), g_program.size());
  std::memcpy(g_program.data(), prog.data(), g_program_length);
  // A closed standard descriptor would be taken by the first file the run
  // opens, and the console would then write into it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int n = ::open("/dev/null", O_RDWR);
    if (n >= 0 && n != fd) {
      ::dup2(n, fd);
      ::close(n);
    }
  }
  // A signal that the run was started with ignored (nohup, say) stays
  // ignored: its failures then come back as errors of the writes.
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    for (int s : kEndingSignals) sigaddset(&sa.sa_mask, s);
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace detail

namespace {

int write_whole(const std::string& path, std::string_view bytes) {
  using namespace detail;
  auto [dir, last] = split_last(path);
  std::string temp;
  struct stat sb;
  const int fd = create_temp(dir, ::stat(path.c_str(), &sb) == 0 ? &sb : nullptr, temp);
  if (fd < 0) return errno_status(errno);
  writing(path);
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  int rc = 0;
  while (n > 0 && rc == 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno != EINTR) rc = errno_status(errno);
      continue;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0 && rc == 0) rc = errno_status(errno);
  if (rc != 0) {
    discard_temp(temp);
    return rc;
  }
  return commit_temp(temp, path);
}

}  // namespace

int write_file_whole(std::string_view path_in, std::string_view bytes) {
  const std::string path(path_in);
  return detail::note(path, write_whole(path, bytes));
}

}  // namespace plat
