// Logical units: opening and closing files, sequential text records and
// direct-access records.
#include "platform/platform.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/internal.hpp"

namespace plat {
namespace detail {
namespace {

bool open_elsewhere(int unit, dev_t dev, ino_t ino) {
  for (auto& [n, u] : st().units)
    if (n != unit && u->fd >= 0 && u->dev == dev && u->ino == ino) return true;
  return false;
}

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

}  // namespace

int close_unit(Unit& u, bool del) {
  int rc = unit_flush(u);
  if (u.fd >= 0 && ::close(u.fd) != 0 && rc == 0) rc = errno_status(errno);
  u.fd = -1;
  if (del && ::unlink(u.path.c_str()) != 0 && rc == 0) rc = errno_status(errno);
  return rc;
}

namespace {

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

}  // namespace
}  // namespace detail

using namespace detail;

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

}  // namespace plat
