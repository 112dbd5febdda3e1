// Run-time state and routines shared by the platform's own files; nothing
// outside platform/ includes this header.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

namespace plat::detail {

struct Unit {
  int fd = -1;
  Form form = Form::Formatted;
  bool readonly = false;
  std::string path;  // absolute, as opened
  dev_t dev = 0;
  ino_t ino = 0;
  // Sequential text: the file is read whole at the first read.
  bool loaded = false;
  std::string content;
  std::size_t rpos = 0;
  std::string wbuf;  // pending record bytes
  off_t wpos = 0;    // where the next bytes go
  bool writing = false;  // the last transfer was a write
};

struct State {
  std::map<int, std::unique_ptr<Unit>> units;
  // console
  bool line_open = false;
  std::string out;  // pending console bytes
  bool capture = false;
  std::string captured;
  bool fail_console = false;
  // unit 5
  bool fed = false;
  std::istringstream fed_in;
  bool input_eof = false;
  // run end
  bool ending = false;
  bool end_failed = false;
  std::vector<int> end_errors;  // statuses of writes that failed during it
  std::string cmdline;
  std::vector<std::string> args;
  std::function<DateTime()> clock;
};

State& st();

// names
std::string clean_name(std::string_view name);
std::optional<std::string> match_entry(const std::string& dir, const std::string& name);
std::string join(const std::string& dir, const std::string& name);
std::optional<std::pair<std::string, std::string>> resolve_dirs(const std::string& path);
std::string resolve_regular(const std::string& name);
std::string absolute(const std::string& path);
int confine(std::string_view name_in, std::string& dir, std::string& last);

// console and unit 5
int console_flush();
int console_record(std::string_view text);
int console_stop_text(std::string_view text);
int input_line(std::string& line);

// units
int close_unit(Unit& u, bool del);

}  // namespace plat::detail
