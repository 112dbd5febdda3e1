// Sequential text records read through a fixed buffer.
#include "platform/reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.hpp"

namespace plat::detail {
namespace {

// Cuts a file, a stream or a text in memory into line records. Choosing a source resets the
// position through seek; next then scans the buffer and calls fill whenever it runs dry. The
// buffer size is shared by the readers, and each takes up a new one at its next fill.
constexpr std::size_t kNormalBuffer = 65536;
std::size_t g_buffer = kNormalBuffer;

}  // namespace

void set_reader_buffer(std::size_t bytes) { g_buffer = bytes == 0 ? kNormalBuffer : bytes; }

void TextReader::from_file(int fd) {
  kind_ = Kind::File;
  fd_ = fd;
  text_.clear();
  seek(0);
}

void TextReader::from_stream(int fd) {
  kind_ = Kind::Stream;
  fd_ = fd;
  text_.clear();
  seek(0);
}

void TextReader::from_text(std::string text) {
  kind_ = Kind::Text;
  fd_ = -1;
  text_ = std::move(text);
  seek(0);
}

void TextReader::seek(off_t at) {
  // Emptying the buffer forces a fill at the new offset; clearing ended_ lets reading resume after
  // a Ctrl-Z.
  pos_ = end_ = 0;
  next_ = done_ = at;
  ended_ = false;
}

// Refills the buffer, which holds nothing unread.  Returns 0 (END_ stays 0
// at the end of the input) or 7000+errno.
int TextReader::fill() {
  if (!buf_ || size_ != g_buffer) {
    size_ = g_buffer;
    buf_ = std::make_unique<char[]>(size_);
  }
  pos_ = end_ = 0;
  if (kind_ == Kind::Text) {
    // An offset beyond the text gives 0 bytes, which next takes as the end.
    std::size_t at = std::min(static_cast<std::size_t>(next_), text_.size());
    std::size_t n = std::min(size_, text_.size() - at);
    std::memcpy(buf_.get(), text_.data() + at, n);
    end_ = n;
  } else {
    ssize_t r;
    do {
      r = kind_ == Kind::File ? ::pread(fd_, buf_.get(), size_, next_) : ::read(fd_, buf_.get(), size_);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
      // A failed stream read is reported once; later calls to next return kEof.
      if (kind_ == Kind::Stream) ended_ = true;
      return errno_status(errno);
    }
    end_ = static_cast<std::size_t>(r);
  }
  next_ += static_cast<off_t>(end_);
  return 0;
}

int TextReader::next(std::string& out, std::size_t cap, std::size_t& full) {
  out.clear();
  if (ended_) return kEof;
  std::size_t raw = 0;  // bytes of the line, its CR included
  char last = 0;
  for (;;) {
    if (pos_ == end_) {
      if (int rc = fill()) return rc;
      if (end_ == 0) {
        // A file stays open-ended, so the next call tries pread again at the same offset.
        if (kind_ != Kind::File) ended_ = true;
        if (raw == 0) return kEof;
        done_ = next_;
        break;
      }
    }
    const char* p = buf_.get() + pos_;
    std::size_t n = end_ - pos_;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', n));
    std::size_t span = nl ? static_cast<std::size_t>(nl - p) : n;
    // Searched only up to the newline, so a Ctrl-Z in a later line waits for its own record.
    const char* z = static_cast<const char*>(std::memchr(p, '\x1a', span));
    if (z) span = static_cast<std::size_t>(z - p);
    // Bytes beyond CAP are still counted in raw, which gives FULL.
    if (out.size() < cap) out.append(p, std::min(span, cap - out.size()));
    if (span > 0) last = p[span - 1];
    raw += span;
    pos_ += span;
    if (z) {
      ended_ = true;
      done_ = offset_of_pos();
      if (raw == 0) return kEof;
      break;
    }
    if (nl) {
      ++pos_;
      done_ = offset_of_pos();
      break;
    }
  }
  // last outlives a refill, so a CR and its LF may fall in different buffers. For "one\r\n" raw is
  // 4 and full 3; with CAP 4 the CR was copied too and is cut off below.
  full = raw - (last == '\r' ? 1 : 0);
  if (out.size() > full) out.resize(full);
  return 0;
}

}  // namespace plat::detail
