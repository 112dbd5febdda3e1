// Causes of failures told on standard error, one line each.
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/internal.hpp"

namespace plat {
namespace detail {

// Returns STATUS unchanged, so a call can be wrapped in it. A later failure replaces the one held;
// a status without a system error leaves it.
int note(std::string_view name, int status, int err) {
  if (status == 0 || status == kEof) return status;
  // Statuses 7000 to 7999 carry the system error: 7002 gives 2.
  if (err == 0 && status >= 7000 && status < 8000) err = status - 7000;
  if (err == 0) return status;
  st().failure = Failure{std::string(name), status, err};
  return status;
}

}  // namespace detail

using namespace detail;

const std::string& program_name() {
  static const std::string kDefault = "kestr";
  return st().program.empty() ? kDefault : st().program;
}

// Loops because write may take only part of the line or be interrupted by a signal.
void tell(std::string_view text) {
  std::string line = program_name() + ": ";
  line.append(text);
  line += '\n';
  const char* p = line.data();
  std::size_t n = line.size();
  while (n > 0) {
    const ssize_t w = ::write(2, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // standard error itself failed: nowhere left to say it
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void tell_cause(int status) {
  State& s = st();
  if (!s.failure || s.failure->status != status) return;
  // Moved out and reset first, so one failure is told at most once. Standard output is reported
  // just once even if it fails again.
  const Failure f = std::move(*s.failure);
  s.failure.reset();
  if (f.name == kStdout) {
    if (s.stdout_told) return;
    s.stdout_told = true;
  }
  const std::string reason = std::strerror(f.err);
  tell(f.name.empty() ? reason : f.name + ": " + reason);
}

}  // namespace plat
