// The run's shared state and the reset of every module record to program start.
#include "platform/platform.hpp"

#include <unistd.h>

#include <vector>

#include "platform/internal.hpp"

namespace plat {
namespace detail {

State& st() {
  static State s;
  return s;
}

}  // namespace detail

namespace {

// Built on first call, so a registration made during another file's static initialization still
// finds a constructed list.
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}

}  // namespace

using detail::st;
using detail::State;

void register_reset(void (*fn)()) { resets().push_back(fn); }

void reset_all() {
  State& s = st();
  // Closes descriptors directly instead of through close(), so a whole output is dropped with its
  // temporary file, not renamed onto its name.
  for (auto& [n, u] : s.units) {
    if (u->fd >= 0) ::close(u->fd);
    detail::discard_temp(u->temp);
  }
  s.units.clear();
  detail::drop_kept();
  s.line_open = false;
  s.out.clear();
  s.captured.clear();
  s.fail_console = false;
  s.input = detail::stdin_reader();
  detail::set_reader_buffer(0);
  s.ending = false;
  s.end_failed = false;
  s.end_errors.clear();
  s.cmdline.clear();
  s.args.clear();
  s.clock = nullptr;
  s.failure.reset();
  s.stdout_told = false;
  // The list is kept for the next reset, since module_record registers each type only once. A
  // function run here must not register another: push_back could invalidate this loop's iterators.
  for (auto fn : resets()) fn();
}

}  // namespace plat
