// Text records read through the fixed buffer: the record rules with line
// ends on every buffer edge, long lines, rewind, reads and writes mixed, and
// the query for input still held.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

using plat::write_record;

// Buffer sizes tried on every case: small ones put each CR, LF and Ctrl-Z
// on a buffer edge somewhere; 0 is the normal size.
constexpr std::size_t kBuffers[] = {1, 2, 3, 7, 0};

const plat::OpenRequest kOld{plat::Form::Formatted, plat::Disp::Old, false, false};

// Runs FN in a child process whose standard input is FD; returns FN's
// result, the child's exit status (-1 when it did not exit).
int with_standard_input(int fd, const std::function<int()>& fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::dup2(fd, 0) < 0) ::_exit(100);
    kt::fresh();
    ::_exit(fn());
  }
  int ws = 0;
  if (::waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws)) return -1;
  return WEXITSTATUS(ws);
}

struct RecordCase {
  std::string bytes;
  std::vector<std::string> records;
};

const RecordCase kRecordCases[] = {
    {"one\r\ntwo\n", {"one", "two"}},
    {"alpha\nbeta", {"alpha", "beta"}},  // a last line without a newline
    {"x\n", {"x"}},                      // an empty tail is no record
    {"x\n\r", {"x", ""}},                // a lone CR after the last LF is one
    {"", {}},
    {"\n\n", {"", ""}},
    {"\r\n\r\n", {"", ""}},
    {"x\r\r\n", {"x\r"}},                       // one CR dropped, no more
    {"ab\rcd\n", {"ab\rcd"}},                   // a CR inside stays
    {"three\x1a ignored\nnever\n", {"three"}},  // Ctrl-Z ends the file where it stands
    {"x\n\x1a", {"x"}},
    {"\x1a\n", {}},
    {"\r\x1a", {""}},
    {"a\nb\x1a\x1a\n", {"a", "b"}},
    {"abcdefghijklmnopqrstuvwxyz0123\r\nshort\n", {"abcdefghijklmnopqrstuvwxyz0123", "short"}},
};

// Reads UNIT to its end, whole lines and cut to 4 bytes in turn; checks
// each record, its full length, and that the end of file stays.
void expect_records(int unit, const RecordCase& c, std::size_t buffer) {
  const std::string at = "bytes [" + c.bytes + "] buffer " + std::to_string(buffer);
  for (std::size_t i = 0; i < c.records.size(); ++i) {
    const std::string& want = c.records[i];
    if (i % 2 == 0) {
      std::string line = "old";
      ASSERT_EQ(plat::read_line(unit, line), 0) << at << " record " << i;
      EXPECT_EQ(line, want) << at << " record " << i;
    } else {
      std::string rec(4, '?');
      int full = -1;
      ASSERT_EQ(plat::read_record(unit, rec, &full), 0) << at << " record " << i;
      std::string cut = want.substr(0, 4);
      cut.resize(4, ' ');
      EXPECT_EQ(rec, cut) << at << " record " << i;
      EXPECT_EQ(full, static_cast<int>(want.size())) << at << " record " << i;
    }
  }
  std::string rec(4, '?'), line = "kept";
  EXPECT_EQ(plat::read_record(unit, rec), plat::kEof) << at;
  EXPECT_EQ(rec, "????") << at;  // untouched at the end
  EXPECT_EQ(plat::read_line(unit, line), plat::kEof) << at;
  EXPECT_EQ(line, "kept") << at;
}

TEST(TextReader, RecordRulesOnEveryBufferEdge) {
  for (const auto& c : kRecordCases) {
    for (std::size_t buffer : kBuffers) {
      kt::fresh();
      kt::TempDir dir;
      dir.write("t.txt", c.bytes);
      auto o = kt::run([&] {
        plat::set_text_buffer(buffer);
        ASSERT_EQ(plat::open(11, "t.txt", {}), 0);
        expect_records(11, c, buffer);
        // Standard input follows the same rules.
        plat::feed_input(c.bytes);
        expect_records(plat::kInputUnit, c, buffer);
      });
      EXPECT_FALSE(o.ended);
    }
  }
}

TEST(TextReader, LineLongerThanTheBufferAndRewindInTheMiddle) {
  const std::string big(100000, 'q');
  for (std::size_t buffer : kBuffers) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("t.txt", "first\n" + big + "\r\nlast\n");
    auto o = kt::run([&] {
      plat::set_text_buffer(buffer);
      ASSERT_EQ(plat::open(11, "t.txt", {}), 0);
      std::string l;
      ASSERT_EQ(plat::read_line(11, l), 0);
      EXPECT_EQ(l, "first");
      std::string rec(10, ' ');
      int full = 0;
      ASSERT_EQ(plat::read_record(11, rec, &full), 0);
      EXPECT_EQ(rec, "qqqqqqqqqq");
      EXPECT_EQ(full, 100000);
      ASSERT_EQ(plat::rewind(11), 0);
      ASSERT_EQ(plat::read_line(11, l), 0);
      EXPECT_EQ(l, "first");
      ASSERT_EQ(plat::read_line(11, l), 0);
      EXPECT_EQ(l, big);
      ASSERT_EQ(plat::read_line(11, l), 0);
      EXPECT_EQ(l, "last");
      EXPECT_EQ(plat::read_line(11, l), plat::kEof);
      ASSERT_EQ(plat::rewind(11), 0);
      ASSERT_EQ(plat::read_line(11, l), 0);
      EXPECT_EQ(l, "first");
    });
    EXPECT_FALSE(o.ended) << buffer;
  }
}

TEST(TextReader, WritesAfterReadsGoAfterTheLastRecordRead) {
  // Each case: the file before, how many records are read (a negative
  // count reads on to the end of file), the file after one record " X".
  const struct {
    std::string before;
    int reads;
    std::string after;
  } cases[] = {
      {"one\ntwo\nthree\n", 1, "one\n X\n"},
      {"one\ntwo\nthree\n", 0, " X\n"},
      {"one\ntwo\n", -1, "one\ntwo\n X\n"},
      {"one\ntwo", 2, "one\ntwo X\n"},  // glued on to a last line without newline
      {"one\ntwo", -1, "one\ntwo X\n"},
      {"one\r\n\x1ajunk\n", -1, "one\r\n X\n"},  // at the Ctrl-Z
      {"one\x1ajunk\n", 1, "one X\n"},
      {"one\n\r", -1, "one\n\r X\n"},
  };
  for (const auto& c : cases) {
    for (std::size_t buffer : kBuffers) {
      kt::fresh();
      kt::TempDir dir;
      dir.write("f.txt", c.before);
      auto o = kt::run([&] {
        plat::set_text_buffer(buffer);
        ASSERT_EQ(plat::open(11, "f.txt", kOld), 0);
        std::string l;
        if (c.reads < 0) {
          while (plat::read_line(11, l) == 0) {
          }
        }
        for (int i = 0; i < c.reads; ++i) ASSERT_EQ(plat::read_line(11, l), 0);
        write_record(11, " X");
        plat::stop(0, " ");
      });
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(dir.read("f.txt"), c.after) << "[" << c.before << "] " << c.reads << " buffer " << buffer;
    }
  }
}

TEST(TextReader, ReadAfterWriteIsEndOfFileAndWritingGoesOn) {
  for (std::size_t buffer : kBuffers) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("f.txt", "old one\nold two\nold three\n");
    auto o = kt::run([&] {
      plat::set_text_buffer(buffer);
      ASSERT_EQ(plat::open(11, "f.txt", kOld), 0);
      std::string l;
      ASSERT_EQ(plat::read_line(11, l), 0);
      write_record(11, " a");
      EXPECT_EQ(plat::read_line(11, l), plat::kEof);
      EXPECT_EQ(plat::read_line(11, l), plat::kEof);
      write_record(11, " b");
      ASSERT_EQ(plat::rewind(11), 0);
      for (const char* want : {"old one", " a", " b"}) {
        ASSERT_EQ(plat::read_line(11, l), 0);
        EXPECT_EQ(l, want);
      }
      EXPECT_EQ(plat::read_line(11, l), plat::kEof);
      plat::stop(0, " ");
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(dir.read("f.txt"), "old one\n a\n b\n") << buffer;
  }
}

TEST(TextReader, AFileGrownMeanwhileIsReadOn) {
  kt::fresh();
  kt::TempDir dir;
  dir.write("g.txt", "one\n");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "g.txt", {}), 0);
    std::string l;
    ASSERT_EQ(plat::read_line(11, l), 0);
    EXPECT_EQ(plat::read_line(11, l), plat::kEof);
    dir.write("g.txt", "one\ntwo\n");  // another writer, same file
    ASSERT_EQ(plat::read_line(11, l), 0);
    EXPECT_EQ(l, "two");
    EXPECT_EQ(plat::read_line(11, l), plat::kEof);
  });
  EXPECT_FALSE(o.ended);
}

TEST(TextReader, HoldsUnreadInput) {
  // Each case: the input, the buffer size, whether input is held before the
  // first read and after each read.
  struct Case {
    std::string bytes;
    std::size_t buffer;
    std::vector<bool> held;
  };
  const auto check = [](int unit, const Case& c) {
    std::string l;
    for (std::size_t i = 0; i < c.held.size(); ++i) {
      if (i > 0) plat::read_line(unit, l);
      EXPECT_EQ(plat::holds_unread_input(unit), c.held[i]) << "[" << c.bytes << "] unit " << unit << " read " << i;
    }
  };
  // A file: only what the buffer holds counts.
  const Case files[] = {
      {"a\nb\n", 0, {false, true, false, false}},
      {"a\nb\n", 2, {false, false, false, false}},  // each fill holds one record
      {"a\nbc\n", 3, {false, true, false, false}},
      {"a\x1a"
       "b\n",
       0,
       {false, false, false}},  // after a Ctrl-Z nothing counts
  };
  for (const auto& c : files) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("h.txt", c.bytes);
    auto o = kt::run([&] {
      plat::set_text_buffer(c.buffer);
      ASSERT_EQ(plat::open(11, "h.txt", {}), 0);
      check(11, c);
    });
    EXPECT_FALSE(o.ended);
  }
  // A text fed to unit 5 is held whole.
  const Case fed[] = {
      {"a\nb\n", 2, {true, true, false, false}},
      {"a\x1a"
       "b\n",
       0,
       {true, false, false}},
      {"", 0, {false, false}},
  };
  for (const auto& c : fed) {
    kt::fresh();
    plat::set_text_buffer(c.buffer);
    plat::feed_input(c.bytes);
    check(plat::kInputUnit, c);
  }
  // Standard input proper, from a pipe already written, in a child.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "a\nb\n", 4), 4);
  ::close(fds[1]);
  EXPECT_EQ(with_standard_input(fds[0],
                                [] {
                                  std::string l;
                                  if (plat::holds_unread_input(plat::kInputUnit)) return 1;
                                  if (plat::read_line(plat::kInputUnit, l) != 0 || l != "a") return 2;
                                  if (!plat::holds_unread_input(plat::kInputUnit)) return 3;
                                  if (plat::read_line(plat::kInputUnit, l) != 0 || l != "b") return 4;
                                  return plat::holds_unread_input(plat::kInputUnit) ? 5 : 0;
                                }),
            0);
  ::close(fds[0]);
  kt::fresh();
  EXPECT_FALSE(plat::holds_unread_input(12));  // not open
}

TEST(TextReader, FailingStandardInputIsAnInputOutputErrorThenEndOfFile) {
  // Standard input is a folder: every read fails.
  int fd = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(with_standard_input(fd,
                                [] {
                                  std::string l;
                                  if (plat::read_line(plat::kInputUnit, l) != plat::errno_status(EIO)) return 1;
                                  return plat::read_line(plat::kInputUnit, l) == plat::kEof ? 0 : 2;
                                }),
            0);
  ::close(fd);
}

}  // namespace
