#include "platform/environ.hpp"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/internal.hpp"

namespace plat {
namespace {

// Whether unit 5 can give a record or its end without waiting: a text fed
// by a test, the sticky end, or bytes already in the reader's buffer.
bool input_ready() {
  const detail::TextReader& r = detail::st().input;
  return !r.is_stream() || r.ended() || r.holds_unread();
}

// The running program's own file, "" when it cannot be read.
std::string own_path() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return "";
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::optional<std::string> install_root(std::string_view exe) {
  const std::size_t slash = exe.rfind('/');
  if (exe.empty() || exe[0] != '/' || slash == std::string_view::npos) return std::nullopt;
  const std::string_view folder = exe.substr(0, slash);  // DIR/bin
  const std::size_t up = folder.rfind('/');
  if (up == std::string_view::npos || folder.substr(up + 1) != "bin") return std::nullopt;
  const std::string root(folder.substr(0, up));
  struct stat sb;
  if (::stat((root + "/EXES").c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return std::nullopt;
  return root.empty() ? std::string("/") : root;
}

std::optional<std::string> env(std::string_view name) {
  const std::string n(name);
  if (n.empty() || n.find('=') != std::string::npos) return std::nullopt;
  const char* v = std::getenv(n.c_str());
  if (v != nullptr) return std::string(v);
  if (n == "KSROOT") {
    // The program's place does not change during the run.
    static const std::optional<std::string> root = install_root(own_path());
    return root;
  }
  return std::nullopt;
}

bool wait_input(int fd) {
  if (input_ready()) return true;
  pollfd p[2] = {{0, POLLIN, 0}, {fd, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(p, fd >= 0 ? 2 : 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return true;              // the read that follows reports it
    if (p[0].revents != 0) return true;  // a closed descriptor too: its read ends the input
    if (fd >= 0 && p[1].revents != 0) return false;
  }
}

bool input_ended() { return detail::st().input.ended(); }

}  // namespace plat
