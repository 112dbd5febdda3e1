// The end of a run: hooks, closing every unit, the stop text and the exit status.
#include <string>
#include <vector>

#include "platform/edit.hpp"
#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace plat {
namespace {

using namespace detail;

std::vector<void (*)()>& end_hooks() {
  static std::vector<void (*)()> h;
  return h;
}

// The run end proper; TEXT is the stop text, none when the program simply
// returns from its entry.
[[noreturn]] void finish(int status, const std::string_view* text) {
  State& s = st();
  if (s.ending) {
    // A failure inside the run end: finish with status 2.
    s.end_failed = true;
    throw RunEnd{status == 0 ? 2 : status};
  }
  s.ending = true;
  s.end_failed = false;
  s.end_errors.clear();
  bool failed = false;
  for (auto fn : end_hooks()) {
    try {
      fn();
    } catch (const RunEnd&) {
      failed = true;  // a hook that tried to end the run again
    }
  }
  failed = failed || s.end_failed;
  // The records still held for the console go out first: a run whose
  // console fails keeps no output it has not already closed.
  if (int frc = console_flush()) {
    failed = true;
    note(kStdout, frc);
    tell_cause(frc);
  }
  std::vector<int> bad = std::move(s.end_errors);
  // Whole outputs get their names only from a run that ends well.
  const bool keep = status == 0 && !failed;
  for (auto& [n, u] : s.units) {
    if (u->fd < 0) continue;
    int rc = close_unit(*u, !keep && u->whole());
    if (rc != 0) {
      note(u->given, rc);
      tell_cause(rc);
      bad.push_back(rc);
    }
  }
  s.units.clear();
  drop_kept();
  if (text != nullptr) {
    if (int rc = console_stop_text(*text)) {
      failed = true;
      note(kStdout, rc);
      tell_cause(rc);
    }
  } else {
    if (s.line_open) s.out += '\n';
    s.line_open = false;
  }
  for (int rc : bad) {
    failed = true;
    std::string t = errnum_text(rc);
    console_record("");
    console_record(t);
    console_record("");
  }
  int rc = status;
  if (failed && rc == 0) {
    rc = 2;
    console_stop_text("Return code 2");
  }
  if (int frc = console_flush()) {
    note(kStdout, frc);
    tell_cause(frc);
    if (rc == 0) rc = 2;
  }
  s.line_open = false;
  s.ending = false;
  throw RunEnd{rc};
}

}  // namespace

[[noreturn]] void stop(int status, std::string_view text) { finish(status, &text); }

[[noreturn]] void stop_plain(int status) { stop(status, "Stop - Program terminated."); }

std::string errnum_text(int status) { return " *** C++ error number" + fmt_i(status, 6) + " has occured. ***"; }

[[noreturn]] void fatal_io(int status) {
  tell_cause(status);
  console_record("");
  console_record(errnum_text(status));
  console_record("");
  stop(2, "Return code 2");
}

void at_run_end(void (*fn)()) {
  for (auto f : end_hooks())
    if (f == fn) return;
  end_hooks().push_back(fn);
}

int run_program(int argc, char** argv, void (*entry)()) {
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) st().program = split_last(argv[0]).second;
  start_run();
  set_command_line(argc, argv);
  try {
    entry();
    finish(0, nullptr);
  } catch (const RunEnd& e) {
    return e.status;
  }
}

}  // namespace plat
