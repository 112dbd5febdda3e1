#include "platform/platform.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/edit.hpp"
#include "platform/environ.hpp"

namespace plat {
namespace {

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

State& st() {
  static State s;
  return s;
}

std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}

// ---------------------------------------------------------------- names
std::string clean_name(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
  std::string s(name.substr(0, n));
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> split_components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The entry of DIR that matches NAME: NAME itself when it exists, else the
// unique case-insensitive match.
std::optional<std::string> match_entry(const std::string& dir, const std::string& name) {
  std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
  struct stat sb;
  if (::lstat(full.c_str(), &sb) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  int count = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view en(e->d_name);
    if (en == "." || en == "..") continue;
    if (iequal(en, name)) {
      ++count;
      found = std::string(en);
    }
  }
  ::closedir(d);
  if (count != 1) return std::nullopt;
  return found;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// Resolves the folders of PATH (every component but the last); returns the
// folder and the last component, or nullopt when a folder is missing.
std::optional<std::pair<std::string, std::string>> resolve_dirs(const std::string& path) {
  auto parts = split_components(path);
  if (parts.empty()) return std::nullopt;
  std::string dir = (!path.empty() && path[0] == '/') ? "/" : "";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "." || p == "..") {
      dir = join(dir, p);
      continue;
    }
    auto m = match_entry(dir, p);
    if (!m) return std::nullopt;
    std::string next = join(dir, *m);
    struct stat sb;
    if (::stat(next.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return std::nullopt;
    dir = next;
  }
  return std::make_pair(dir, parts.back());
}

std::string resolve_regular(const std::string& name) {
  struct stat sb;
  if (name.empty()) return "";
  if (::stat(name.c_str(), &sb) == 0) return S_ISREG(sb.st_mode) ? name : "";
  auto d = resolve_dirs(name);
  if (!d) return "";
  auto m = match_entry(d->first, d->second);
  if (!m) return "";
  std::string full = join(d->first, *m);
  if (::stat(full.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return "";
  return full;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return path;
  std::string cwd(buf);
  if (cwd == "/") return "/" + path;
  return cwd + "/" + path;
}

bool open_elsewhere(int unit, dev_t dev, ino_t ino) {
  for (auto& [n, u] : st().units)
    if (n != unit && u->fd >= 0 && u->dev == dev && u->ino == ino) return true;
  return false;
}

// ---------------------------------------------------------------- console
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

int console_stop_text(std::string_view text) {
  State& s = st();
  if (s.line_open) s.out += '\n';
  s.out.append(text);
  s.out += '\n';
  s.line_open = false;
  return console_flush();
}

// ---------------------------------------------------------------- files
int write_all(int fd, const char* p, std::size_t n, off_t& pos) {
  while (n > 0) {
    ssize_t w = ::pwrite(fd, p, n, pos);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno_status(errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    pos += w;
  }
  return 0;
}

int unit_flush(Unit& u) {
  if (u.wbuf.empty()) return 0;
  int rc = write_all(u.fd, u.wbuf.data(), u.wbuf.size(), u.wpos);
  u.wbuf.clear();
  return rc;
}

int load(Unit& u) {
  if (u.loaded) return 0;
  if (int rc = unit_flush(u)) return rc;
  u.content.clear();
  char buf[65536];
  off_t pos = 0;
  for (;;) {
    ssize_t r = ::pread(u.fd, buf, sizeof buf, pos);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno_status(errno);
    }
    if (r == 0) break;
    u.content.append(buf, static_cast<std::size_t>(r));
    pos += r;
  }
  std::size_t z = u.content.find('\x1a');
  if (z != std::string::npos) u.content.resize(z);
  u.loaded = true;
  // A read after a write finds the end of the file.
  u.rpos = u.writing ? std::min(static_cast<std::size_t>(u.wpos), u.content.size()) : 0;
  u.writing = false;
  return 0;
}

// The next line of a loaded file; false at end of file.
bool next_line(Unit& u, std::string& line) {
  if (u.rpos >= u.content.size()) return false;
  std::size_t e = u.content.find('\n', u.rpos);
  if (e == std::string::npos) {
    line = u.content.substr(u.rpos);
    u.rpos = u.content.size();
  } else {
    line = u.content.substr(u.rpos, e - u.rpos);
    u.rpos = e + 1;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int input_line(std::string& line) {
  State& s = st();
  flush_console();
  if (s.input_eof) return kEof;
  std::istream& in = s.fed ? static_cast<std::istream&>(s.fed_in) : std::cin;
  if (!std::getline(in, line)) {
    s.input_eof = true;
    if (in.bad()) return errno_status(EIO);
    return kEof;
  }
  std::size_t z = line.find('\x1a');
  if (z != std::string::npos) {
    line.resize(z);
    s.input_eof = true;
    if (line.empty()) return kEof;
  } else if (in.eof() && line.empty()) {
    return kEof;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// Whether unit 5 can give a record or its end without waiting: fed text,
// the sticky end, or bytes already in standard input's buffer.
bool input_ready() {
  State& s = st();
  if (s.fed || s.input_eof) return true;
  return std::cin.rdbuf()->in_avail() > 0 || stdin->_IO_read_ptr < stdin->_IO_read_end;
}

}  // namespace

bool wait_input(int fd) {
  if (input_ready()) return true;
  pollfd p[2] = {{0, POLLIN, 0}, {fd, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(p, fd >= 0 ? 2 : 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return true;  // the read that follows reports it
    if (p[0].revents & POLLNVAL) {
      st().input_eof = true;  // no standard input at all
      return true;
    }
    if (p[0].revents != 0) return true;
    if (fd >= 0 && p[1].revents != 0) return false;
  }
}

bool input_ended() { return st().input_eof; }

namespace {

int read_whole(int unit, std::string& line) {
  if (unit == kInputUnit) return input_line(line);
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0) return errno_status(EBADF);
  Unit& u = *it->second;
  if (u.form != Form::Formatted) return errno_status(EBADF);
  if (int rc = load(u)) return rc;
  if (!next_line(u, line)) return kEof;
  return 0;
}

int close_unit(Unit& u, bool del) {
  int rc = unit_flush(u);
  if (u.fd >= 0 && ::close(u.fd) != 0 && rc == 0) rc = errno_status(errno);
  u.fd = -1;
  if (del && ::unlink(u.path.c_str()) != 0 && rc == 0) rc = errno_status(errno);
  return rc;
}

// Closes UNIT when it is open, before it is opened again.
int close_if_open(int unit) {
  auto it = st().units.find(unit);
  if (it == st().units.end()) return 0;
  int rc = close_unit(*it->second, false);
  st().units.erase(it);
  return rc;
}

int finish_open(int unit, int fd, const std::string& path, const OpenRequest& req) {
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    int e = errno;
    ::close(fd);
    return errno_status(e);
  }
  if (!S_ISREG(sb.st_mode)) {
    ::close(fd);
    return kNotFound;
  }
  if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) {
    ::close(fd);
    return kSameFile;
  }
  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->form = req.form;
  u->readonly = req.readonly;
  u->path = absolute(path);
  u->dev = sb.st_dev;
  u->ino = sb.st_ino;
  st().units[unit] = std::move(u);
  return 0;
}

// Whether PATH (absolute, symlinks resolved) lies in folder ROOT or below.
bool inside(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// The checks of a confined name.  Returns 0 with DIR (its folder resolved,
// "" for the working folder) and LAST (its last component as given),
// kNameRefused, kNotFound when one of its folders is missing or no folder,
// or 7000+errno.
int confine(std::string_view name_in, std::string& dir, std::string& last) {
  std::string name = clean_name(name_in);
  if (name.empty() || name[0] == '/') return kNameRefused;
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts[0].size() >= 2 && parts[0][1] == ':') return kNameRefused;
  for (const auto& p : parts) {
    if (p.empty() || p == "." || p == "..") return kNameRefused;
    for (unsigned char c : p)
      if (c < 0x20 || c == 0x7f) return kNameRefused;
  }
  char cwdbuf[PATH_MAX];
  if (::getcwd(cwdbuf, sizeof cwdbuf) == nullptr) return errno_status(errno);
  const std::string cwd(cwdbuf);
  dir.clear();
  bool missing = false;
  for (std::size_t i = 0; i + 1 < parts.size() && !missing; ++i) {
    auto m = match_entry(dir, parts[i]);
    std::string next = m ? join(dir, *m) : std::string();
    struct stat sb;
    if (!m || ::stat(next.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
      missing = true;
      break;
    }
    // Every folder on the way must stay inside, so a symlink cannot lead
    // out and back in.
    char real[PATH_MAX];
    if (::realpath(next.c_str(), real) == nullptr || !inside(real, cwd)) return kNameRefused;
    dir = next;
  }
  last = parts.back();
  return missing ? kNotFound : 0;
}

std::vector<void (*)()>& end_hooks() {
  static std::vector<void (*)()> h;
  return h;
}

}  // namespace

// ---------------------------------------------------------------- run end
namespace {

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
  std::vector<int> bad = std::move(s.end_errors);
  for (auto& [n, u] : s.units) {
    if (u->fd < 0) continue;
    int rc = close_unit(*u, false);
    if (rc != 0) bad.push_back(rc);
  }
  s.units.clear();
  if (text != nullptr) {
    if (console_stop_text(*text) != 0) failed = true;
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
  if (console_flush() != 0 && rc == 0) rc = 2;
  s.line_open = false;
  s.ending = false;
  throw RunEnd{rc};
}

}  // namespace

[[noreturn]] void stop(int status, std::string_view text) { finish(status, &text); }

[[noreturn]] void stop_plain(int status) { stop(status, "Stop - Program terminated."); }

std::string errnum_text(int status) {
  return " *** C++ error number" + fmt_i(status, 6) + " has occured. ***";
}

[[noreturn]] void fatal_io(int status) {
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
  set_command_line(argc, argv);
  try {
    entry();
    finish(0, nullptr);
  } catch (const RunEnd& e) {
    return e.status;
  }
}

// ---------------------------------------------------------------- units
int open(int unit, std::string_view name_in, const OpenRequest& req) {
  if (unit == kInputUnit || unit == kConsoleUnit || unit <= 0) return errno_status(EBADF);
  if (int rc = close_if_open(unit)) return rc;
  std::string name = clean_name(name_in);
  if (name.empty()) return kNotFound;
  std::string path = resolve_regular(name);
  bool exists = !path.empty();
  if (!exists) {
    // A name that exists as anything but a regular file is not found.
    struct stat sb;
    if (::stat(name.c_str(), &sb) == 0) return kNotFound;
  }
  if (req.disp == Disp::Old && !exists) return kNotFound;
  int flags = req.readonly ? O_RDONLY : O_RDWR;
  flags |= O_CLOEXEC;
  if (exists) {
    struct stat sb;
    if (::stat(path.c_str(), &sb) == 0 && open_elsewhere(unit, sb.st_dev, sb.st_ino)) return kSameFile;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return errno_status(errno);
    if (req.disp == Disp::Unknown && req.truncate && !req.readonly && ::ftruncate(fd, 0) != 0) {
      int e = errno;
      ::close(fd);
      return errno_status(e);
    }
    return finish_open(unit, fd, path, req);
  }
  // Create: folders resolved case-insensitively, the last component as given.
  auto d = resolve_dirs(name);
  if (!d) return kNotFound;
  // What the name matches is no regular file (a folder, say): not found.
  if (match_entry(d->first, d->second)) return kNotFound;
  path = join(d->first, d->second);
  int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return errno_status(errno);
  return finish_open(unit, fd, path, req);
}

bool confined_name(std::string_view name) {
  std::string dir, last;
  return confine(name, dir, last) != kNameRefused;
}

int open_confined(int unit, std::string_view name_in) {
  if (unit == kInputUnit || unit == kConsoleUnit || unit <= 0) return errno_status(EBADF);
  if (int rc = close_if_open(unit)) return rc;
  std::string dir, last;
  if (int rc = confine(name_in, dir, last)) return rc;
  if (auto m = match_entry(dir, last)) last = *m;
  std::string path = join(dir, last);
  // The same-file test comes before anything is created or emptied.
  struct stat sb;
  if (::lstat(path.c_str(), &sb) == 0) {
    if (S_ISLNK(sb.st_mode)) return errno_status(ELOOP);
    if (!S_ISREG(sb.st_mode)) return kNotFound;
    if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) return kSameFile;
  }
  // O_NOFOLLOW: a symlink planted since the test still fails the open.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno_status(errno);
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return kNotFound;
  }
  if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) {
    ::close(fd);
    return kSameFile;
  }
  if (::ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    return errno_status(e);
  }
  return finish_open(unit, fd, path, OpenRequest{Form::Formatted, Disp::Unknown, false, false});
}

int close(int unit, bool del) {
  auto it = st().units.find(unit);
  if (it == st().units.end()) return 0;
  int rc = close_unit(*it->second, del);
  st().units.erase(it);
  return rc;
}

bool is_open(int unit) {
  if (unit == kInputUnit || unit == kConsoleUnit) return true;
  auto it = st().units.find(unit);
  return it != st().units.end() && it->second->fd >= 0;
}

std::string unit_name(int unit) {
  auto it = st().units.find(unit);
  if (it == st().units.end()) return "";
  return it->second->path;
}

bool file_exists(std::string_view name) { return !resolve_regular(clean_name(name)).empty(); }

std::string resolve_existing(std::string_view name) { return resolve_regular(clean_name(name)); }

bool same_file(std::string_view a, std::string_view b) {
  std::string pa = resolve_existing(a), pb = resolve_existing(b);
  if (pa.empty() || pb.empty()) return false;
  struct stat sa, sb;
  if (::stat(pa.c_str(), &sa) != 0 || ::stat(pb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int remove_file(std::string_view name) {
  std::string p = resolve_existing(name);
  if (p.empty()) return kNotFound;
  if (::unlink(p.c_str()) != 0) return errno_status(errno);
  return 0;
}

// ---------------------------------------------------------------- records
int read_record(int unit, std::string& rec, int* fulllen) {
  std::string line;
  int rc = read_whole(unit, line);
  if (rc != 0) return rc;
  if (fulllen) *fulllen = static_cast<int>(line.size());
  std::size_t n = rec.size();
  line.resize(n, ' ');
  rec = std::move(line);
  return 0;
}

int read_line(int unit, std::string& line) { return read_whole(unit, line); }

int write_record_status(int unit, std::string_view text) {
  if (unit == kConsoleUnit) return console_record(text);
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0) return errno_status(EBADF);
  Unit& u = *it->second;
  if (u.form != Form::Formatted || u.readonly) return errno_status(EBADF);
  if (!u.writing) {
    // A sequential file ends after the record written: whatever followed
    // the position (records not yet read, the old contents after an open
    // or a rewind) is cut off.
    off_t at = u.loaded ? static_cast<off_t>(u.rpos) : u.wpos;
    if (::ftruncate(u.fd, at) != 0) return errno_status(errno);
    u.wpos = at;
    u.loaded = false;
    u.content.clear();
    u.rpos = 0;
    u.writing = true;
  }
  u.wbuf.append(text);
  u.wbuf += '\n';
  if (u.wbuf.size() >= 65536) return unit_flush(u);
  return 0;
}

void write_record(int unit, std::string_view text) {
  int rc = write_record_status(unit, text);
  if (rc == 0) return;
  if (st().ending) {
    // Reported by the run end itself, which never re-enters.
    st().end_failed = true;
    st().end_errors.push_back(rc);
    return;
  }
  fatal_io(rc);
}

int rewind(int unit) {
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0) return errno_status(EBADF);
  Unit& u = *it->second;
  int rc = unit_flush(u);
  u.loaded = false;
  u.content.clear();
  u.rpos = 0;
  u.wpos = 0;
  u.writing = false;
  return rc;
}

int da_read(int unit, int rec, std::uint8_t* buf) {
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0 || rec < 1) return errno_status(EBADF);
  off_t pos = static_cast<off_t>(rec - 1) * kRecordBytes;
  std::size_t got = 0;
  while (got < static_cast<std::size_t>(kRecordBytes)) {
    ssize_t r = ::pread(it->second->fd, buf + got, kRecordBytes - got, pos + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno_status(errno);
    }
    if (r == 0) return kEof;
    got += static_cast<std::size_t>(r);
  }
  return 0;
}

int da_write(int unit, int rec, const std::uint8_t* buf) {
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0 || rec < 1) return errno_status(EBADF);
  if (it->second->readonly) return errno_status(EBADF);
  off_t pos = static_cast<off_t>(rec - 1) * kRecordBytes;
  return write_all(it->second->fd, reinterpret_cast<const char*>(buf), kRecordBytes, pos);
}

void flush_console() {
  int rc = console_flush();
  if (rc != 0 && !st().ending) fatal_io(rc);
}

// ---------------------------------------------------------------- command line
void set_command_line(int argc, char** argv) {
  std::string s;
  st().args.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) s += ' ';
    s += argv[i];
    st().args.emplace_back(argv[i]);
  }
  st().cmdline = s;
}

const std::string& command_line() { return st().cmdline; }

const std::vector<std::string>& command_args() { return st().args; }

void set_command_line_text(std::string text) {
  st().args.clear();
  if (!text.empty()) st().args.push_back(text);
  st().cmdline = std::move(text);
}

void set_command_args(std::vector<std::string> args) {
  std::string s;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) s += ' ';
    s += args[i];
  }
  st().cmdline = std::move(s);
  st().args = std::move(args);
}

// ---------------------------------------------------------------- clock
DateTime now() {
  if (st().clock) return st().clock();
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm;
  ::localtime_r(&ts.tv_sec, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

void set_clock(std::function<DateTime()> clock) { st().clock = std::move(clock); }

// ---------------------------------------------------------------- tests
void feed_input(std::string text) {
  State& s = st();
  s.fed = true;
  s.fed_in.clear();
  s.fed_in.str(std::move(text));
  s.input_eof = false;
}

void capture_console(bool on) {
  console_flush();
  st().capture = on;
}

std::string console_text() {
  console_flush();
  return st().captured;
}

void fail_console_writes(bool on) { st().fail_console = on; }

void register_reset(void (*fn)()) { resets().push_back(fn); }

void reset_all() {
  State& s = st();
  for (auto& [n, u] : s.units)
    if (u->fd >= 0) ::close(u->fd);
  s.units.clear();
  s.line_open = false;
  s.out.clear();
  s.captured.clear();
  s.fail_console = false;
  s.fed = false;
  s.fed_in.clear();
  s.fed_in.str("");
  s.input_eof = false;
  s.ending = false;
  s.end_failed = false;
  s.end_errors.clear();
  s.cmdline.clear();
  s.args.clear();
  s.clock = nullptr;
  for (auto fn : resets()) fn();
}

}  // namespace plat
