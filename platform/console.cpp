// The console (unit 6, with its carriage-control column) and standard
// input (unit 5), with their test hooks.
#include <unistd.h>

#include <cerrno>

#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace plat {
namespace detail {

// The buffer is emptied on failure too, so lost output is not tried again by the next flush. A
// simulated failure takes precedence over capture.
int console_flush() {
  State& s = st();
  if (s.out.empty()) return 0;
  if (s.fail_console) {
    s.out.clear();
    return errno_status(EIO);
  }
  if (s.capture) {
    s.captured += s.out;
    s.out.clear();
    return 0;
  }
  writing(kStdout);
  const char* p = s.out.data();
  std::size_t left = s.out.size();
  while (left > 0) {
    ssize_t w = ::write(1, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      s.out.clear();
      return errno_status(e);
    }
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  s.out.clear();
  return 0;
}

// The line end is written before the next record, not after this one, so that "+" can still
// overprint: " ab" then "+c" gives "ab", a carriage return and "c".
int console_record(std::string_view text) {
  State& s = st();
  char cc = text.empty() ? ' ' : text[0];
  std::string_view body = text.empty() ? std::string_view() : text.substr(1);
  if (cc == '+') {
    s.out += '\r';
  } else {
    if (s.line_open) s.out += '\n';
    if (cc == '0') s.out += '\n';
    if (cc == '1') s.out += '\f';
  }
  s.out.append(body);
  s.line_open = true;
  if (s.fail_console || s.out.size() > 8192) return console_flush();
  return 0;
}

// Ends the open line and its own, so the next record starts without an extra newline.
int console_stop_text(std::string_view text) {
  State& s = st();
  if (s.line_open) s.out += '\n';
  s.out.append(text);
  s.out += '\n';
  s.line_open = false;
  return console_flush();
}

int input_line(std::string& line, std::size_t cap, std::size_t& full) {
  // Pending output, such as a prompt, must appear before the read waits.
  flush_console();
  int rc = st().input.next(line, cap, full);
  // Standard input reports any failure as an input-output error.
  return rc == 0 || rc == kEof ? rc : errno_status(EIO);
}

}  // namespace detail

using namespace detail;

void flush_console() {
  int rc = note(kStdout, console_flush());
  // While the run is already ending, a failure is noted but does not start another fatal end.
  if (rc != 0 && !st().ending) fatal_io(rc);
}

// Closes and flushes the console line first, so the message on standard error follows it on a line
// of its own.
void tell_apart(std::string_view text) {
  State& s = st();
  if (s.line_open) {
    s.out += '\n';
    s.line_open = false;
  }
  flush_console();
  tell(text);
}

void feed_input(std::string text) { st().input.from_text(std::move(text)); }

void set_text_buffer(std::size_t bytes) { set_reader_buffer(bytes); }

void capture_console(bool on) {
  // Text still buffered goes to the old destination before the switch.
  console_flush();
  st().capture = on;
}

std::string console_text() {
  console_flush();
  return st().captured;
}

void fail_console_writes(bool on) { st().fail_console = on; }

}  // namespace plat
