/*
 * Resets the platform layer for in-process tests and runs a routine, turning a thrown RunEnd into
 * a flag and status.
 */
#include "tests/support/platform/run_state.hpp"

#include "platform/platform.hpp"

namespace kt {

void fresh() {
  plat::reset_all();
  plat::capture_console(true);
}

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

}  // namespace kt
