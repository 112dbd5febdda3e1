// Sequential text records read through a fixed buffer, so that memory stays
// flat whatever the size of the file.  Used by the units of the platform
// only.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace plat::detail {

// Text records of a file, of a stream (standard input) or of a text held in
// memory.  A record is a line without its "\n"; one trailing CR is dropped;
// a Ctrl-Z ends the input where it stands; a last line without a newline is
// a record, an empty tail is none.
class TextReader {
 public:
  // Reads FD by position from offset 0 (pread; the descriptor's own offset
  // is left alone).  The end of a file is not final: a file grown meanwhile
  // is read on.
  void from_file(int fd);
  // Reads FD as it comes (read); its end is final.
  void from_stream(int fd);
  // Reads TEXT; its end is final.
  void from_text(std::string text);

  // Reading goes on at offset AT of a file or text, anything held dropped.
  void seek(off_t at);

  // The next record: at most CAP bytes of it into OUT, its own length into
  // FULL.  Returns 0, kEof, or 7000+errno (shown at the read that meets the
  // error).
  int next(std::string& out, std::size_t cap, std::size_t& full);

  // The offset just after the last record returned: after its newline, or
  // at the end of the input or the Ctrl-Z that ended it.
  off_t done() const { return done_; }

  // Whether bytes already taken from the input wait to be read: in the
  // buffer, or anywhere in a text (bytes after a Ctrl-Z do not count).
  bool holds_unread() const {
    return !ended_ && (pos_ < end_ || (kind_ == Kind::Text && static_cast<std::size_t>(next_) < text_.size()));
  }

  // Whether the input has ended for good (see next), and whether reads may
  // wait for input (a stream).
  bool ended() const { return ended_; }
  bool is_stream() const { return kind_ == Kind::Stream; }

 private:
  enum class Kind { File, Stream, Text };
  int fill();
  off_t offset_of_pos() const { return next_ - static_cast<off_t>(end_ - pos_); }

  Kind kind_ = Kind::Text;
  int fd_ = -1;
  std::string text_;
  std::unique_ptr<char[]> buf_;
  std::size_t size_ = 0;  // of buf_
  std::size_t pos_ = 0, end_ = 0;
  off_t next_ = 0;  // offset of the byte after buf_[end_ - 1]
  off_t done_ = 0;
  bool ended_ = false;  // a Ctrl-Z, or the final end of a stream or text
};

// The size of the buffers set up from now on; 0 brings back the normal one.
void set_reader_buffer(std::size_t bytes);

}  // namespace plat::detail
