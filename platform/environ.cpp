#include "platform/environ.hpp"

#include <poll.h>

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

}  // namespace

std::optional<std::string> env(std::string_view name) {
  const std::string n(name);
  if (n.empty() || n.find('=') != std::string::npos) return std::nullopt;
  const char* v = std::getenv(n.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

bool wait_input(int fd) {
  if (input_ready()) return true;
  pollfd p[2] = {{0, POLLIN, 0}, {fd, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(p, fd >= 0 ? 2 : 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return true;  // the read that follows reports it
    if (p[0].revents != 0) return true;  // a closed descriptor too: its read ends the input
    if (fd >= 0 && p[1].revents != 0) return false;
  }
}

bool input_ended() { return detail::st().input.ended(); }

}  // namespace plat
