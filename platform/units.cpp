// Logical units: opening and closing files, sequential text records and
// direct-access records.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/internal.hpp"
#include "platform/platform.hpp"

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

// Cuts the file at AT.  A file of that length already is left alone:
// cutting an empty file would still make the file system write it out when
// it is closed.
int cut_at(int fd, off_t at) {
  struct stat sb;
  if (::fstat(fd, &sb) == 0 && sb.st_size == at) return 0;
  if (::ftruncate(fd, at) != 0) return errno_status(errno);
  return 0;
}

// The write buffer of a unit closed, kept for the next unit that writes: a
// split writes thousands of small files in turn, each of which would grow
// a buffer of its own.
std::string& spare_buffer() {
  static std::string s;
  return s;
}

// Gives up U's write buffer (its pending bytes dropped) to the next unit.
void recycle_buffer(Unit& u) {
  u.wbuf.clear();
  std::string& spare = spare_buffer();
  if (u.wbuf.capacity() > spare.capacity() && u.wbuf.capacity() <= (std::size_t{1} << 20)) spare.swap(u.wbuf);
}

// Appends the record TEXT to U's pending bytes.
void append_record(Unit& u, std::string_view text) {
  if (u.wbuf.empty() && u.wbuf.capacity() < spare_buffer().capacity()) u.wbuf.swap(spare_buffer());
  u.wbuf.append(text);
  u.wbuf += '\n';
}

int unit_flush(Unit& u) {
  if (u.wbuf.empty()) return 0;
  writing(u.given);
  int rc = write_all(u.fd, u.wbuf.data(), u.wbuf.size(), u.wpos);
  u.wbuf.clear();
  return rc;
}

// The next record of UNIT: at most CAP bytes of it into LINE, its length
// into FULL.
int read_text(int unit, std::string& line, std::size_t cap, std::size_t& full) {
  if (unit == kInputUnit) return input_line(line, cap, full);
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0) return errno_status(EBADF);
  Unit& u = *it->second;
  if (u.form != Form::Formatted) return errno_status(EBADF);
  if (u.writing) {
    // A read after a write finds the end of the file, where the records
    // written end.
    if (int rc = unit_flush(u)) return rc;
    u.reader.seek(u.wpos);
    u.writing = false;
  }
  const int rc = u.reader.next(line, cap, full);
  if (rc == 0) ++u.records;
  return rc;
}

// At most this many descriptors are kept: more than the traces a plot
// reads in turn.
constexpr std::size_t kKeptFiles = 32;

void close_kept(KeptFile& k) {
  if (k.fd >= 0) ::close(k.fd);
  k.fd = -1;
}

// Keeps the descriptor of the read-only unit U, which is being closed with
// keep; false when it cannot be kept (it is then closed as usual).  The
// status kept is the one of the open: a file changed since no longer
// matches it, so the next open of the name opens it anew.
bool keep_descriptor(Unit& u) {
  KeptFile k;
  k.sb = u.sb;
  k.name = u.given;
  k.path = u.path;
  k.fd = u.fd;
  k.form = u.form;
  k.windows = std::move(u.windows);
  auto& kept = st().kept;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->name == k.name) {
      close_kept(*it);
      kept.erase(it);
      break;
    }
  if (kept.size() >= kKeptFiles) {
    close_kept(kept.front());
    kept.erase(kept.begin());
  }
  kept.push_back(std::move(k));
  return true;
}

}  // namespace

void drop_kept() {
  for (auto& k : st().kept) close_kept(k);
  st().kept.clear();
}

namespace {

// Closes the descriptors kept for the file SB describes: the run is about
// to write it, and what they read ahead would be stale.
void drop_kept_file(const struct stat& sb) {
  auto& kept = st().kept;
  for (auto it = kept.begin(); it != kept.end();) {
    if (it->sb.st_dev == sb.st_dev && it->sb.st_ino == sb.st_ino) {
      close_kept(*it);
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
}

// The descriptor kept for NAME when one stat of NAME shows the same file,
// unchanged (device, inode, size and modification time), with its records
// read ahead in WINDOWS; -1 otherwise.  A kept descriptor that no longer
// matches is closed.
int reuse_kept(const std::string& name, Form form, std::string& path, struct stat& sb,
               std::unique_ptr<RecordWindows>& windows) {
  auto& kept = st().kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->name != name) continue;
    const bool same = it->form == form && ::stat(name.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) &&
                      sb.st_dev == it->sb.st_dev && sb.st_ino == it->sb.st_ino && sb.st_size == it->sb.st_size &&
                      sb.st_mtim.tv_sec == it->sb.st_mtim.tv_sec && sb.st_mtim.tv_nsec == it->sb.st_mtim.tv_nsec;
    const int fd = same ? it->fd : -1;
    if (same) windows = std::move(it->windows);
    if (!same) close_kept(*it);
    path = it->path;
    kept.erase(it);
    return fd;
  }
  return -1;
}

}  // namespace

int close_unit(Unit& u, bool del) {
  if (u.held) {
    // No file yet: what it holds is dropped.
    u.wbuf.clear();
    return 0;
  }
  int rc = unit_flush(u);
  recycle_buffer(u);
  if (u.unnamed) {
    // A whole output in a file without a name: it gets its name before its
    // descriptor goes (the file would go with it), and loses it again when
    // the close fails.
    bool named = false;
    if (rc == 0 && !del) rc = name_unnamed(u.fd, u.where, u.temp, named);
    if (::close(u.fd) != 0 && rc == 0) rc = errno_status(errno);
    u.fd = -1;
    u.unnamed = false;
    if (named) {
      if (rc != 0) unlink_file(u.where);
      return rc;
    }
    // Dropped, or failed before it had a name: the file is gone with its
    // descriptor.
    if (u.temp.empty()) return rc;
  } else if (u.fd >= 0 && u.readonly && !del && u.temp.empty() && keep_descriptor(u)) {
    u.fd = -1;
    return rc;
  } else {
    if (u.fd >= 0 && ::close(u.fd) != 0 && rc == 0) rc = errno_status(errno);
    u.fd = -1;
  }
  if (!u.temp.empty()) {
    // A whole output: its name gets the file only when all of it is there.
    if (del || rc != 0)
      discard_temp(u.temp);
    else
      rc = commit_temp(u.temp, u.where);
    return rc;
  }
  if (del) {
    int urc = unlink_file(u.path);
    if (rc == 0) rc = urc;
  }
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

// KNOWN, when given, is FD's status, taken since it was opened.
// TEMP, when not empty, is the temporary file FD is open on, to be renamed
// onto PATH at its close; UNNAMED, that FD is a file without a name that
// gets PATH at its close.  A failed open removes the temporary file.  ABS,
// when given, is PATH made absolute.
int finish_open(int unit, int fd, const std::string& path, const OpenRequest& req, const struct stat* known = nullptr,
                std::string temp = {}, bool unnamed = false, std::string abs = {}) {
  struct stat sb;
  int rc = 0;
  if (known != nullptr) {
    sb = *known;
  } else if (::fstat(fd, &sb) != 0) {
    rc = errno_status(errno);
  }
  if (rc == 0 && !S_ISREG(sb.st_mode)) rc = kNotFound;
  if (rc == 0 && open_elsewhere(unit, sb.st_dev, sb.st_ino)) rc = kSameFile;
  if (rc != 0) {
    ::close(fd);
    discard_temp(temp);
    return rc;
  }
  if (!req.readonly) drop_kept_file(sb);
  auto u = std::make_unique<Unit>();
  u->temp = std::move(temp);
  u->unnamed = unnamed;
  u->fd = fd;
  u->form = req.form;
  u->readonly = req.readonly;
  u->path = abs.empty() ? absolute(path) : std::move(abs);
  u->where = path;
  u->dev = sb.st_dev;
  u->ino = sb.st_ino;
  u->sb = sb;
  u->reader.from_file(fd);
  // A whole output's file is new and empty: the first record is written at
  // its start, with nothing to cut off.
  u->writing = u->whole();
  st().units[unit] = std::move(u);
  return 0;
}

// Opens UNIT on a whole output that gets the name PATH (absolute or
// relative, its folder DIR).  REPLACED is the status of the file that
// stands at PATH (nullptr: none); the new file takes its permissions when
// it is a regular file.  With UNNAMED_OK and nothing at PATH, the file has
// no name until its close (when the system has such files); else it is a
// temporary file in DIR.
int open_whole(int unit, const std::string& dir, const std::string& path, const OpenRequest& req,
               const struct stat* replaced, bool unnamed_ok = false) {
  // Two whole outputs of one name would overwrite each other at their closes.
  const std::string target = absolute(path);
  for (auto& [n, u] : st().units)
    if (n != unit && u->fd >= 0 && u->whole() && u->path == target) return kSameFile;
  if (unnamed_ok && replaced == nullptr) {
    const int fd = create_unnamed(dir);
    if (fd >= 0) {
      // A new regular file that no name reaches: nothing else can have it
      // open, so its status is not asked.
      struct stat fresh {};
      fresh.st_mode = S_IFREG | 0600;
      return finish_open(unit, fd, path, req, &fresh, {}, true, target);
    }
  }
  std::string temp;
  const int fd = create_temp(dir, replaced, temp);
  if (fd < 0) return errno_status(errno);
  return finish_open(unit, fd, path, req, nullptr, std::move(temp), false, target);
}

}  // namespace
}  // namespace detail

using namespace detail;

namespace {

int open_file(int unit, std::string_view name_in, const OpenRequest& req) {
  if (int rc = close_if_open(unit)) return rc;
  std::string name = clean_name(name_in);
  if (name.empty()) return kNotFound;
  if (req.disp == Disp::Old && req.readonly) {
    std::string kept_path;
    struct stat sb;
    std::unique_ptr<RecordWindows> windows;
    const int fd = reuse_kept(name, req.form, kept_path, sb, windows);
    if (fd >= 0) {
      if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) {
        ::close(fd);
        return kSameFile;
      }
      const int rc = finish_open(unit, fd, kept_path, req, &sb);
      if (rc == 0) st().units[unit]->windows = std::move(windows);
      return rc;
    }
  }
  std::string path = resolve_regular(name);
  bool exists = !path.empty();
  const bool whole = req.whole && req.disp == Disp::Unknown && !req.readonly;
  if (!exists && !whole) {
    // A name that exists as anything but a regular file is not found.
    struct stat sb;
    if (::stat(name.c_str(), &sb) == 0) return kNotFound;
  }
  if (req.disp == Disp::Old && !exists) return kNotFound;
  if (whole) {
    // The file that stands at the name (a regular file, a link, a FIFO) is
    // replaced by the rename at the close, never opened; a folder is not
    // found.  A file open on another unit is not replaced.
    auto d = resolve_dirs(name);
    if (!d) return kNotFound;
    std::string last = d->second;
    if (auto m = match_entry(d->first, last)) last = *m;
    if (is_temp_name(last)) return kNotFound;
    path = join(d->first, last);
    struct stat sb;
    const bool there = ::stat(path.c_str(), &sb) == 0;
    if (there) {
      if (S_ISDIR(sb.st_mode)) return kNotFound;
      if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) return kSameFile;
    }
    return open_whole(unit, d->first, path, req, there ? &sb : nullptr);
  }
  int flags = req.readonly ? O_RDONLY : O_RDWR;
  flags |= O_CLOEXEC;
  if (exists) {
    struct stat sb;
    if (::stat(path.c_str(), &sb) == 0 && open_elsewhere(unit, sb.st_dev, sb.st_ino)) return kSameFile;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return errno_status(errno);
    if (req.disp == Disp::Unknown && req.truncate && !req.readonly) {
      if (int rc = cut_at(fd, 0)) {
        ::close(fd);
        return rc;
      }
    }
    return finish_open(unit, fd, path, req);
  }
  // Create: folders resolved case-insensitively, the last component as given.
  auto d = resolve_dirs(name);
  if (!d) return kNotFound;
  // What the name matches is no regular file (a folder, say): not found.
  if (match_entry(d->first, d->second)) return kNotFound;
  path = join(d->first, d->second);
  FolderChange change(d->first);
  int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return errno_status(errno);
  change.created(d->second);
  return finish_open(unit, fd, path, req);
}

// Opens UNIT on NAME; a unit that holds records (open_held) gets its file
// now, with the records written first.
int open_impl(int unit, std::string_view name, const OpenRequest& req) {
  if (unit == kInputUnit || unit == kConsoleUnit || unit <= 0) return errno_status(EBADF);
  auto it = st().units.find(unit);
  if (it == st().units.end() || !it->second->held) return open_file(unit, name, req);
  if (req.form != Form::Formatted || req.readonly) return errno_status(EBADF);
  // The held records wait outside the table while the file is opened.
  std::unique_ptr<Unit> held = std::move(it->second);
  st().units.erase(it);
  if (int rc = open_file(unit, name, req)) {
    st().units[unit] = std::move(held);
    return rc;
  }
  if (held->wbuf.empty()) return 0;
  Unit& u = *st().units[unit];
  if (int rc = cut_at(u.fd, 0)) return rc;
  u.wpos = 0;
  u.reader.seek(0);
  u.writing = true;
  u.wbuf = std::move(held->wbuf);
  if (u.wbuf.size() >= 65536) return unit_flush(u);
  return 0;
}

int open_confined_impl(int unit, std::string_view name_in, bool whole) {
  if (unit == kInputUnit || unit == kConsoleUnit || unit <= 0) return errno_status(EBADF);
  if (int rc = close_if_open(unit)) return rc;
  std::string dir, last;
  if (int rc = confine(name_in, dir, last)) return rc;
  // The same-file test comes before anything is created or emptied; the
  // entry's own status (lstat) tells a symlink.
  struct stat sb;
  std::string found;
  const bool there = lookup(dir, last, found, &sb, true);
  if (there) last = found;
  std::string path = join(dir, last);
  if (there) {
    if (S_ISLNK(sb.st_mode)) return errno_status(ELOOP);
    if (!S_ISREG(sb.st_mode)) return kNotFound;
    if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) return kSameFile;
  }
  if (whole)
    return open_whole(unit, dir, path, OpenRequest{Form::Formatted, Disp::Unknown, false, true, true},
                      there ? &sb : nullptr, true);
  // O_NOFOLLOW: a symlink planted since the test still fails the open.
  FolderChange change(dir);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno_status(errno);
  change.created(last);
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return kNotFound;
  }
  if (open_elsewhere(unit, sb.st_dev, sb.st_ino)) {
    ::close(fd);
    return kSameFile;
  }
  if (sb.st_size != 0 && ::ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    return errno_status(e);
  }
  return finish_open(unit, fd, path, OpenRequest{Form::Formatted, Disp::Unknown, false, false}, &sb);
}

// The error number behind a name that was not found: a folder or another
// file that is not a regular file, or nothing at all.
int not_found_errno(const std::string& name) {
  struct stat sb;
  if (::stat(name.c_str(), &sb) != 0) return ENOENT;
  return S_ISDIR(sb.st_mode) ? EISDIR : EINVAL;
}

// The outcome of an open of NAME on UNIT: the unit keeps the name as given,
// a failure is noted.
int opened(int unit, std::string_view name_in, int rc) {
  const std::string given = clean_name(name_in);
  if (rc == 0) {
    st().units[unit]->given = given;
    return 0;
  }
  return note(given, rc, rc == kNotFound ? not_found_errno(given) : 0);
}

// The name of UNIT for the causes told.
std::string given_name(int unit) {
  if (unit == kConsoleUnit) return std::string(kStdout);
  if (unit == kInputUnit) return std::string(kStdin);
  auto it = st().units.find(unit);
  return it == st().units.end() ? std::string() : it->second->given;
}

int write_record_impl(int unit, std::string_view text) {
  if (unit == kConsoleUnit) return console_record(text);
  auto it = st().units.find(unit);
  if (it == st().units.end()) return errno_status(EBADF);
  Unit& u = *it->second;
  if (u.held) {
    append_record(u, text);
    return 0;
  }
  if (u.fd < 0) return errno_status(EBADF);
  if (u.form != Form::Formatted || u.readonly) return errno_status(EBADF);
  if (!u.writing) {
    // A sequential file ends after the record written: whatever followed
    // the position (records not yet read, the old contents after an open
    // or a rewind) is cut off.
    off_t at = u.reader.done();
    if (int rc = cut_at(u.fd, at)) return rc;
    u.wpos = at;
    u.reader.seek(at);
    u.writing = true;
  }
  append_record(u, text);
  if (u.wbuf.size() >= 65536) return unit_flush(u);
  return 0;
}

}  // namespace

int open(int unit, std::string_view name_in, const OpenRequest& req) {
  return opened(unit, name_in, open_impl(unit, name_in, req));
}

int open_confined(int unit, std::string_view name_in, bool whole) {
  return opened(unit, name_in, open_confined_impl(unit, name_in, whole));
}

int open_held(int unit) {
  if (unit == kInputUnit || unit == kConsoleUnit || unit <= 0) return errno_status(EBADF);
  if (int rc = close_if_open(unit)) return rc;
  auto u = std::make_unique<Unit>();
  u->held = true;
  st().units[unit] = std::move(u);
  return 0;
}

int close(int unit, bool del) {
  auto it = st().units.find(unit);
  if (it == st().units.end()) return 0;
  const std::string given = it->second->given;
  int rc = close_unit(*it->second, del);
  st().units.erase(it);
  return note(given, rc);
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
namespace {

// The record read last, whose buffer the next read reuses (a record read
// is swapped with the caller's string, so neither is allocated anew).
std::string& scratch() {
  static std::string s;
  return s;
}

}  // namespace

int read_record(int unit, std::string& rec, int* fulllen) {
  std::string& line = scratch();
  std::size_t full = 0;
  int rc = read_text(unit, line, rec.size(), full);
  if (rc != 0) return note(given_name(unit), rc);
  if (fulllen) *fulllen = static_cast<int>(full);
  line.resize(rec.size(), ' ');
  rec.swap(line);
  return 0;
}

int read_line(int unit, std::string& line) {
  std::string& whole = scratch();
  std::size_t full = 0;
  int rc = read_text(unit, whole, std::string::npos, full);
  if (rc != 0) return note(given_name(unit), rc);
  line.swap(whole);
  return 0;
}

long records_read(int unit) {
  auto it = st().units.find(unit);
  return it == st().units.end() || it->second->fd < 0 ? 0 : it->second->records;
}

bool holds_unread_input(int unit) {
  if (unit == kInputUnit) return st().input.holds_unread();
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0 || it->second->writing) return false;
  return it->second->reader.holds_unread();
}

int write_record_status(int unit, std::string_view text) {
  const int rc = write_record_impl(unit, text);
  return rc == 0 ? 0 : note(given_name(unit), rc);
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
  u.reader.seek(0);
  u.records = 0;
  u.wpos = 0;
  u.writing = false;
  return note(u.given, rc);
}

int read_head(std::string_view name, std::size_t n, std::string& bytes) {
  bytes.clear();
  const std::string path = resolve_regular(clean_name(name));
  if (path.empty()) return kNotFound;
  // Non-blocking: a FIFO put in the file's place is refused, never waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno_status(errno);
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return kNotFound;
  }
  bytes.resize(n);
  std::size_t got = 0;
  int rc = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, bytes.data() + got, n - got, static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      rc = errno_status(errno);
      break;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  bytes.resize(rc == 0 ? got : 0);
  return rc;
}

namespace {

// Record REC of the read-only direct-access unit U into BUF, through its
// windows: a record outside both is read with the records after it into
// the window used least recently.  A read that fails or ends after the
// first record keeps the whole records it got; one that does not give the
// first record whole is the end of the file or the failure.
int window_read(Unit& u, int rec, std::uint8_t* buf) {
  if (!u.windows) u.windows = std::make_unique<RecordWindows>();
  RecordWindows& c = *u.windows;
  for (RecordWindows::Window& w : c.window)
    if (w.count > 0 && rec >= w.first && rec - w.first < w.count) {
      w.used = ++c.clock;
      std::memcpy(buf, w.bytes + static_cast<std::size_t>(rec - w.first) * kRecordBytes, kRecordBytes);
      return 0;
    }
  RecordWindows::Window& w = c.window[0].used <= c.window[1].used ? c.window[0] : c.window[1];
  w.count = 0;
  const off_t pos = static_cast<off_t>(rec - 1) * kRecordBytes;
  const std::size_t want = sizeof w.bytes;
  std::size_t got = 0;
  while (got < want) {
    ssize_t r = ::pread(u.fd, w.bytes + got, want - got, pos + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (got >= static_cast<std::size_t>(kRecordBytes)) break;
      return errno_status(errno);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got < static_cast<std::size_t>(kRecordBytes)) return kEof;
  w.first = rec;
  w.count = static_cast<int>(got / kRecordBytes);
  w.used = ++c.clock;
  std::memcpy(buf, w.bytes, kRecordBytes);
  return 0;
}

int da_read_impl(int unit, int rec, std::uint8_t* buf) {
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0 || rec < 1) return errno_status(EBADF);
  if (it->second->readonly && it->second->form == Form::Direct) return window_read(*it->second, rec, buf);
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

int da_write_impl(int unit, int rec, const std::uint8_t* buf) {
  auto it = st().units.find(unit);
  if (it == st().units.end() || it->second->fd < 0 || rec < 1) return errno_status(EBADF);
  if (it->second->readonly) return errno_status(EBADF);
  writing(it->second->given);
  off_t pos = static_cast<off_t>(rec - 1) * kRecordBytes;
  return write_all(it->second->fd, reinterpret_cast<const char*>(buf), kRecordBytes, pos);
}

}  // namespace

int da_read(int unit, int rec, std::uint8_t* buf) {
  const int rc = da_read_impl(unit, rec, buf);
  return rc == 0 ? 0 : note(given_name(unit), rc);
}

int da_write(int unit, int rec, const std::uint8_t* buf) {
  const int rc = da_write_impl(unit, rec, buf);
  return rc == 0 ? 0 : note(given_name(unit), rc);
}

}  // namespace plat
