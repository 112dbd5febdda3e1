// The run time: console carriage control, stop texts, text records, names,
// same-file test, direct access, failing writes.
#include "platform/platform.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>

#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

using plat::write_record;

struct CcCase {
  std::vector<std::string> records;
  std::string stop_text;
  std::string bytes;
};

TEST(Console, CarriageControlAndStopTexts) {
  const CcCase cases[] = {
      {{" abc", " def"}, "", "abc\ndef\n\n"},
      {{"", " X"}, "Return code 2", "\nX\nReturn code 2\n"},
      {{" a", "0b"}, " ", "a\n\nb\n \n"},
      {{" a", "1b"}, "Stop - Program terminated.", "a\n\fb\nStop - Program terminated.\n"},
      {{" 10%", "+ 20%"}, " ", "10%\r 20%\n \n"},
      {{"Xodd first"}, " ", "odd first\n \n"},
      {{}, "Stop - Program terminated.", "Stop - Program terminated.\n"},
  };
  for (const auto& c : cases) {
    kt::fresh();
    auto o = kt::run([&] {
      for (const auto& r : c.records) write_record(plat::kConsoleUnit, r);
      plat::stop(0, c.stop_text);
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.console, c.bytes) << c.records.size();
  }
}

// A line told apart ends the console's open line first; the console's bytes
// are those of the run without it.
TEST(Console, ALineToldApartEndsTheOpenLine) {
  kt::TempDir dir;
  const int saved = ::dup(2);
  const int err = ::open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(saved, 0);
  ASSERT_GE(err, 0);
  ::dup2(err, 2);
  ::close(err);
  kt::fresh();
  std::string at_tell;
  auto o = kt::run([&] {
    write_record(plat::kConsoleUnit, " a");
    plat::tell_apart("told");
    at_tell = plat::console_text();
    write_record(plat::kConsoleUnit, "0b");
    plat::tell_apart("again");
    plat::tell_apart("and again");
    plat::stop(0, " ");
  });
  ::dup2(saved, 2);
  ::close(saved);
  EXPECT_EQ(at_tell, "a\n");
  EXPECT_EQ(o.console, "a\n\nb\n \n");
  EXPECT_EQ(dir.read("err"), "kestr: told\nkestr: again\nkestr: and again\n");
}

TEST(Console, FailingWriteEndsWithStatusTwo) {
  // The sink fails at a record, at the flush before a read from unit 5, and
  // only at the stop of a run that would end with 0.
  const std::function<void()> runs[] = {
      [] {
        plat::fail_console_writes(true);
        write_record(plat::kConsoleUnit, " hello");
      },
      [] {
        plat::feed_input("answer\n");
        write_record(plat::kConsoleUnit, " prompt");
        plat::fail_console_writes(true);
        std::string l;
        plat::read_line(plat::kInputUnit, l);
      },
      [] {
        write_record(plat::kConsoleUnit, " done");
        plat::fail_console_writes(true);
        plat::stop(0, " ");
      },
  };
  for (const auto& fn : runs) {
    kt::fresh();
    auto o = kt::run(fn);
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, "");
  }
}

// Runs FN in a child process with standard output on /dev/full (every write
// fails with ENOSPC); returns the child's exit status.
int exit_status_with_full_console(const std::function<void()>& fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(10);
    kt::fresh();
    plat::capture_console(false);
    auto o = kt::run(fn);
    ::_exit(o.ended ? o.status : 11);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

TEST(Console, RealFailingOutputTurnsNormalEndIntoTwo) {
  EXPECT_EQ(exit_status_with_full_console([] {
              write_record(plat::kConsoleUnit, " hello");
              plat::stop(0, " ");
            }),
            2);
  EXPECT_EQ(exit_status_with_full_console([] { plat::stop_plain(0); }), 2);
}

// A run-end hook for the tests below; armed by the test that wants it.
int g_hook_action = 0;
void test_hook() {
  int action = g_hook_action;
  g_hook_action = 0;
  if (action == 1) write_record(77, " lost");  // unit 77 is not open
  if (action == 2) plat::stop(2, "Return code 2");
  if (action == 3) plat::fatal_io(7005);
}

TEST(RunEnd, FailureInsideTheRunEndIsReportedAndGivesTwo) {
  plat::at_run_end(test_hook);
  const struct {
    int action;
    std::string console;
  } cases[] = {
      {0, " \n"},
      {1, " \n\n*** C++ error number  7009 has occured. ***\n\nReturn code 2\n"},
      {2, " \nReturn code 2\n"},
      {3, "\n*** C++ error number  7005 has occured. ***\n\n \nReturn code 2\n"},
  };
  for (const auto& c : cases) {
    kt::fresh();
    g_hook_action = c.action;
    auto o = kt::run([] { plat::stop(0, " "); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, c.action == 0 ? 0 : 2) << c.action;
    EXPECT_EQ(o.console, c.console) << c.action;
  }
  // The program's entry simply returning ends the same way.
  kt::fresh();
  g_hook_action = 1;
  auto o = kt::run([] { EXPECT_EQ(plat::run_program(0, nullptr, [] {}), 2); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.console, "\n*** C++ error number  7009 has occured. ***\n\nReturn code 2\n");
}

using Records = kt::FreshTest;

TEST_F(Records, CrlfCtrlZAndLastLineWithoutNewline) {
  kt::TempDir dir;
  dir.write("a.txt", "one\r\ntwo\nthree\x1a ignored\nnever\n");
  dir.write("b.txt", "alpha\nbeta");
  dir.write("c.txt", "x\n\x1a");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "a.txt", {}), 0);
    std::string rec(4, ' ');
    int full = 0;
    ASSERT_EQ(plat::read_record(11, rec, &full), 0);
    EXPECT_EQ(rec, "one ");
    EXPECT_EQ(full, 3);
    ASSERT_EQ(plat::read_record(11, rec, &full), 0);
    EXPECT_EQ(rec, "two ");
    ASSERT_EQ(plat::read_record(11, rec, &full), 0);
    EXPECT_EQ(rec, "thre");
    EXPECT_EQ(full, 5);
    EXPECT_EQ(plat::records_read(11), 3);
    EXPECT_EQ(plat::read_record(11, rec), plat::kEof);
    EXPECT_EQ(plat::records_read(11), 3);  // the end is no record
    ASSERT_EQ(plat::rewind(11), 0);
    EXPECT_EQ(plat::records_read(11), 0);
    std::string whole;
    ASSERT_EQ(plat::read_line(11, whole), 0);
    EXPECT_EQ(whole, "one");
    EXPECT_EQ(plat::records_read(11), 1);
    EXPECT_EQ(plat::records_read(19), 0);  // not open

    ASSERT_EQ(plat::open(12, "b.txt", {}), 0);
    ASSERT_EQ(plat::read_line(12, whole), 0);
    ASSERT_EQ(plat::read_line(12, whole), 0);
    EXPECT_EQ(whole, "beta");
    EXPECT_EQ(plat::read_line(12, whole), plat::kEof);

    ASSERT_EQ(plat::open(13, "c.txt", {}), 0);
    ASSERT_EQ(plat::read_line(13, whole), 0);
    EXPECT_EQ(plat::read_line(13, whole), plat::kEof);
  });
  EXPECT_FALSE(o.ended);
}

TEST_F(Records, WrittenFileHasNoCarriageReturns) {
  kt::TempDir dir;
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "out.txt", {plat::Form::Formatted, plat::Disp::Unknown, false, true}), 0);
    write_record(11, " first");
    write_record(11, "");
    write_record(11, "0third  ");
    plat::stop(0, " ");
  });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(dir.read("out.txt"), " first\n\n0third  \n");
}

// Files written in turn, as a split writes them: a large one flushed on the
// way, small ones after it, one dropped with its bytes pending and one held
// until its open; each holds its own records and nothing of another's.
TEST_F(Records, FilesWrittenInTurnHoldOnlyTheirOwnRecords) {
  const plat::OpenRequest text{plat::Form::Formatted, plat::Disp::Unknown, false, true};
  kt::TempDir dir;
  std::string big;
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "big.txt", text), 0);
    for (int i = 0; i < 2000; ++i) {
      const std::string rec = " record " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), 'x');
      write_record(11, rec);
      big += rec + "\n";
    }
    ASSERT_EQ(plat::close(11), 0);
    ASSERT_EQ(plat::open_confined(11, "dropped.txt", true), 0);
    write_record(11, " pending");
    ASSERT_EQ(plat::close(11, true), 0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(plat::open_confined(11, "small" + std::to_string(i) + ".txt", true), 0);
      write_record(11, " small " + std::to_string(i));
      ASSERT_EQ(plat::close(11), 0);
    }
    ASSERT_EQ(plat::open_held(12), 0);
    write_record(12, " held");
    ASSERT_EQ(plat::open(12, "held.txt", text), 0);
    ASSERT_EQ(plat::close(12), 0);
    ASSERT_EQ(plat::open(11, "empty.txt", text), 0);
    ASSERT_EQ(plat::close(11), 0);
  });
  EXPECT_FALSE(o.ended);
  EXPECT_GT(big.size(), 65536u);
  EXPECT_EQ(dir.read("big.txt"), big);
  EXPECT_FALSE(dir.exists("dropped.txt"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dir.read("small" + std::to_string(i) + ".txt"), " small " + std::to_string(i) + "\n");
  EXPECT_EQ(dir.read("held.txt"), " held\n");
  EXPECT_EQ(dir.read("empty.txt"), "");
}

TEST_F(Records, AWriteEndsTheFileWhereItStands) {
  // Old contents behind the position are cut off; a read after a write
  // finds the end of the file.  Each case starts on f.txt opened for
  // reading and writing.
  const auto read = [] {
    std::string l;
    EXPECT_EQ(plat::read_line(11, l), 0);
    return l;
  };
  const struct {
    const char* what;
    std::function<void()> fn;
    std::string file;
  } cases[] = {
      {"write after open", [] { write_record(11, " new"); }, " new\n"},
      {"write after a read",
       [&] {
         read();
         write_record(11, " X");
       },
       "one\n X\n"},
      {"write after rewind",
       [&] {
         read();
         read();
         plat::rewind(11);
         write_record(11, " c");
       },
       " c\n"},
      {"read after a write",
       [&] {
         write_record(11, " a");
         std::string l;
         EXPECT_EQ(plat::read_line(11, l), plat::kEof);
         write_record(11, " b");
         EXPECT_EQ(plat::rewind(11), 0);
         EXPECT_EQ(read(), " a");
       },
       " a\n b\n"},
  };
  for (const auto& c : cases) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("f.txt", "one\ntwo\nthree\n");
    auto o = kt::run([&] {
      ASSERT_EQ(plat::open(11, "f.txt", {plat::Form::Formatted, plat::Disp::Old, false, false}), 0);
      c.fn();
      plat::stop(0, " ");
    });
    EXPECT_EQ(o.status, 0) << c.what;
    EXPECT_EQ(dir.read("f.txt"), c.file) << c.what;
  }
}

// A held unit keeps its records in memory: no file is made or touched
// until it is opened, and the file then begins with them.  A failed open
// keeps them held; closing, or the end of the run, drops them.
TEST_F(Records, AHeldUnitWritesNothingUntilItIsOpened) {
  const plat::OpenRequest text{plat::Form::Formatted, plat::Disp::Unknown, false, true};
  kt::fresh();
  kt::TempDir dir;
  dir.write("old.txt", "earlier contents, longer than the records\n");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open_held(11), 0);
    write_record(11, " one");
    write_record(11, " two");
    EXPECT_EQ(dir.read("old.txt"), "earlier contents, longer than the records\n");
    EXPECT_EQ(plat::open(11, "old.txt", {plat::Form::Direct, plat::Disp::Unknown, false, true}),
              plat::errno_status(EBADF));
    EXPECT_EQ(plat::open(11, "nofolder/x.txt", text), plat::kNotFound);
    ASSERT_EQ(plat::open(11, "OLD.TXT", text), 0);
    write_record(11, " three");
    ASSERT_EQ(plat::open_held(12), 0);
    write_record(12, " dropped");
    ASSERT_EQ(plat::open_held(13), 0);
    write_record(13, " dropped too");
    EXPECT_EQ(plat::close(12), 0);
    plat::stop(0, " ");
  });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(dir.read("old.txt"), " one\n two\n three\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(plat::open_held(plat::kConsoleUnit), plat::errno_status(EBADF));
}

using Names = kt::FreshTest;

// The first bytes of a file, for a look at what it holds.
TEST_F(Names, HeadOfAFile) {
  kt::TempDir dir;
  dir.write("Short.Dat", std::string("ab\0c", 4));
  dir.write("long.dat", std::string(600, 'x'));
  std::string bytes = "stale";
  EXPECT_EQ(plat::read_head("SHORT.DAT", 512, bytes), 0);
  EXPECT_EQ(bytes, std::string("ab\0c", 4));
  EXPECT_EQ(plat::read_head("long.dat", 512, bytes), 0);
  EXPECT_EQ(bytes, std::string(512, 'x'));
  EXPECT_EQ(plat::read_head("none.dat", 512, bytes), plat::kNotFound);
  EXPECT_EQ(bytes, "");
  ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
  EXPECT_EQ(plat::read_head("pipe.dat", 512, bytes), plat::kNotFound);
}

TEST_F(Records, StandardInputFromString) {
  plat::feed_input("line one\r\nline two\n");
  std::string l;
  ASSERT_EQ(plat::read_line(plat::kInputUnit, l), 0);
  EXPECT_EQ(l, "line one");
  ASSERT_EQ(plat::read_line(plat::kInputUnit, l), 0);
  EXPECT_EQ(l, "line two");
  EXPECT_EQ(plat::read_line(plat::kInputUnit, l), plat::kEof);
}

TEST_F(Names, CaseInsensitiveOpenAndCreate) {
  kt::TempDir dir;
  ::mkdir(dir.file("data").c_str(), 0755);
  dir.write("data/eda.r01", "x\n");
  auto o = kt::run([&] {
    EXPECT_EQ(plat::open(11, "DATA\\EDA.R01", {}), 0);
    EXPECT_EQ(plat::unit_name(11), dir.path() + "/data/eda.r01");
    EXPECT_EQ(plat::open(12, "DATA/MISSING.R01", {}), plat::kNotFound);
    EXPECT_EQ(plat::open(12, "data", {}), plat::kNotFound);  // a folder is no file
    // A new file reuses an existing case-insensitive match, else keeps the name as given.
    EXPECT_EQ(plat::open(13, "Data/EDA.R01", {plat::Form::Formatted, plat::Disp::Unknown, false, false}),
              plat::kSameFile);
    EXPECT_EQ(plat::open(13, "Data/New.Txt", {plat::Form::Formatted, plat::Disp::Unknown, false, false}), 0);
    plat::close(13);
    EXPECT_TRUE(dir.exists("data/New.Txt"));
    EXPECT_EQ(plat::open(13, "DATA/NEW.TXT", {plat::Form::Formatted, plat::Disp::Unknown, false, false}), 0);
    plat::close(13);
    EXPECT_FALSE(dir.exists("data/NEW.TXT"));
    EXPECT_EQ(plat::open(14, "C:\\X.DAT", {}), plat::kNotFound);  // a drive is a plain folder name
    // A new name whose match is a folder is not found, and nothing is created.
    EXPECT_EQ(plat::open(15, "DATA", {plat::Form::Formatted, plat::Disp::Unknown, false, true}), plat::kNotFound);
    EXPECT_FALSE(dir.exists("DATA"));
  });
  EXPECT_FALSE(o.ended);
}

TEST_F(Names, DriveAndNodeAreFoldersAndNamesKeepTheirPath) {
  kt::TempDir dir;
  ::mkdir(dir.file("c:").c_str(), 0755);
  ::mkdir(dir.file("node::").c_str(), 0755);
  ::mkdir(dir.file("sub").c_str(), 0755);
  dir.write("c:/x.dat", "x\n");
  dir.write("node::/y.dat", "y\n");
  dir.write("sub/z.dat", "z\n");
  ASSERT_EQ(::symlink("sub/z.dat", dir.file("link.dat").c_str()), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\X.DAT", "/c:/x.dat"},
      {"NODE::\\Y.DAT", "/node::/y.dat"},
      {"SUB\\..\\SUB\\Z.DAT", "/sub/../sub/z.dat"},
      {"LINK.DAT", "/link.dat"},
  };
  auto o = kt::run([&] {
    for (auto [name, path] : cases) {
      EXPECT_EQ(plat::open(11, name, {}), 0) << name;
      EXPECT_EQ(plat::unit_name(11), dir.path() + path) << name;
      EXPECT_EQ(plat::close(11), 0);
    }
    // A new file in a drive folder: the folder matched, the name as given.
    EXPECT_EQ(plat::open(12, "C:\\New.Dat", {plat::Form::Formatted, plat::Disp::Unknown, false, true}), 0);
    EXPECT_EQ(plat::unit_name(12), dir.path() + "/c:/New.Dat");
  });
  EXPECT_FALSE(o.ended);
  EXPECT_TRUE(dir.exists("c:/New.Dat"));
}

TEST_F(Names, SameFileTwiceIsRefusedAndFirstStaysIntact) {
  kt::TempDir dir;
  dir.write("keep.dat", "precious\n");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "keep.dat", {}), 0);
    EXPECT_EQ(plat::open(12, "KEEP.DAT", {plat::Form::Formatted, plat::Disp::Unknown, false, true}), plat::kSameFile);
    EXPECT_EQ(plat::open(12, "./keep.dat", {}), plat::kSameFile);
    std::string l;
    ASSERT_EQ(plat::read_line(11, l), 0);
    EXPECT_EQ(l, "precious");
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(dir.read("keep.dat"), "precious\n");

  // A file being written, with records still held: the refused open (a
  // direct-access create through a hard link, here) neither empties it nor
  // loses them.
  kt::fresh();
  ASSERT_EQ(::link(dir.file("keep.dat").c_str(), dir.file("alias.dat").c_str()), 0);
  o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "keep.dat", {plat::Form::Formatted, plat::Disp::Unknown, false, true}), 0);
    write_record(11, " first");
    EXPECT_EQ(plat::open(12, "Alias.Dat", {plat::Form::Direct, plat::Disp::Unknown, false, true}), plat::kSameFile);
    write_record(11, " second");
    plat::stop(0, " ");
  });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(dir.read("keep.dat"), " first\n second\n");
}

// A read-only file closed with keep and opened again by the same name reads
// the file that stands at the name now: the same file unchanged, one
// replaced by another, one written anew, or none.
TEST_F(Names, ReopeningAClosedFileReadsWhatStandsAtTheName) {
  kt::TempDir dir;
  const plat::OpenRequest ro{plat::Form::Formatted, plat::Disp::Old, true, false};
  auto first_line = [&](const char* name) {
    std::string l;
    EXPECT_EQ(plat::open(11, name, ro), 0) << name;
    EXPECT_EQ(plat::read_line(11, l), 0) << name;
    EXPECT_EQ(plat::close(11), 0);
    return l;
  };
  auto o = kt::run([&] {
    dir.write("A.DAT", "one\n");
    EXPECT_EQ(first_line("A.DAT"), "one");
    EXPECT_EQ(first_line("A.DAT"), "one");  // from its start again
    // Replaced by another file (a new inode) under the same name.
    dir.write("B.TMP", "two\n");
    ASSERT_EQ(::rename(dir.file("B.TMP").c_str(), dir.file("A.DAT").c_str()), 0);
    EXPECT_EQ(first_line("A.DAT"), "two");
    // Written anew in place, longer.
    dir.write("A.DAT", "three, longer\n");
    EXPECT_EQ(first_line("A.DAT"), "three, longer");
    // Gone.
    ASSERT_EQ(::unlink(dir.file("A.DAT").c_str()), 0);
    std::string l;
    EXPECT_EQ(plat::open(11, "A.DAT", ro), plat::kNotFound);
    // A file kept closed is still the same file to the same-file test.
    dir.write("C.DAT", "four\n");
    EXPECT_EQ(first_line("C.DAT"), "four");
    ASSERT_EQ(plat::open(12, "C.DAT", ro), 0);
    EXPECT_EQ(plat::open(11, "c.dat", ro), plat::kSameFile);
    EXPECT_EQ(plat::close(12), 0);
    EXPECT_EQ(first_line("C.DAT"), "four");
  });
  EXPECT_FALSE(o.ended);
}

TEST(DirectAccess, RecordsByNumberAndShortReadIsEndOfFile) {
  kt::fresh();
  kt::TempDir dir;
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "d.bbf", {plat::Form::Direct, plat::Disp::Unknown, false, true}), 0);
    std::uint8_t buf[512], in[512];
    for (int i = 0; i < 512; ++i) buf[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(plat::da_write(11, 2, buf), 0);
    ASSERT_EQ(plat::da_read(11, 2, in), 0);
    EXPECT_EQ(0, std::memcmp(buf, in, 512));
    ASSERT_EQ(plat::da_read(11, 1, in), 0);  // the hole before record 2 reads as zeros
    EXPECT_EQ(in[5], 0);
    EXPECT_EQ(plat::da_read(11, 3, in), plat::kEof);
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(dir.read("d.bbf").size(), 1024u);
}

// A read-only direct-access file read through its windows of records read
// ahead gives each record as the file holds it: records in any order
// across both windows and past them, the end of the file (a short last
// record included), and after a close with keep, the file as it stands
// when it is opened again: the same, rewritten in place by the run itself,
// grown, or replaced by another file.
TEST(DirectAccess, ReadOnlyRecordsReadAheadAreTheFilesRecords) {
  kt::fresh();
  kt::TempDir dir;
  // Record k (from 1) holds k in its first two bytes, then a fill byte.
  auto file_of = [](int records, std::uint8_t fill, std::size_t tail = 0) {
    std::string bytes(static_cast<std::size_t>(records) * 512 + tail, static_cast<char>(fill));
    for (int k = 1; k <= records; ++k) {
      bytes[static_cast<std::size_t>(k - 1) * 512] = static_cast<char>(k & 0xff);
      bytes[static_cast<std::size_t>(k - 1) * 512 + 1] = static_cast<char>(k >> 8);
    }
    return bytes;
  };
  const plat::OpenRequest ro{plat::Form::Direct, plat::Disp::Old, true, false};
  auto record = [](int unit, int k, std::uint8_t fill) {
    std::uint8_t in[512];
    const int rc = plat::da_read(unit, k, in);
    if (rc != 0) return rc;
    EXPECT_EQ(in[0] | (in[1] << 8), k);
    EXPECT_EQ(in[511], fill) << k;
    return 0;
  };
  auto o = kt::run([&] {
    dir.write("D.BBF", file_of(40, 0x11, 100));
    ASSERT_EQ(plat::open(11, "D.BBF", ro), 0);
    for (int k : {1, 2, 20, 3, 21, 36, 1, 40, 2, 17, 16, 39}) EXPECT_EQ(record(11, k, 0x11), 0) << k;
    std::uint8_t in[512];
    EXPECT_EQ(plat::da_read(11, 41, in), plat::kEof);  // the 100 bytes after record 40
    EXPECT_EQ(plat::da_read(11, 60, in), plat::kEof);
    EXPECT_EQ(plat::close(11), 0);

    // Opened again unchanged: the same records.
    ASSERT_EQ(plat::open(11, "D.BBF", ro), 0);
    for (int k : {1, 2, 21, 22}) EXPECT_EQ(record(11, k, 0x11), 0) << k;
    EXPECT_EQ(plat::close(11), 0);

    // Rewritten in place by the run, the same size, and (as a rewrite within
    // the clock's tick would leave it) the same modification time: the new
    // records.
    struct stat before;
    ASSERT_EQ(::stat(dir.file("D.BBF").c_str(), &before), 0);
    ASSERT_EQ(plat::open(12, "D.BBF", {plat::Form::Direct, plat::Disp::Old, false, false}), 0);
    const std::string fresh = file_of(41, 0x22);
    for (int k = 1; k <= 40; ++k)
      ASSERT_EQ(plat::da_write(12, k, reinterpret_cast<const std::uint8_t*>(fresh.data()) + (k - 1) * 512), 0);
    EXPECT_EQ(plat::close(12), 0);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("D.BBF").c_str(), times, 0), 0);
    ASSERT_EQ(plat::open(11, "D.BBF", ro), 0);
    for (int k : {1, 2, 21, 22, 40}) EXPECT_EQ(record(11, k, 0x22), 0) << k;
    EXPECT_EQ(plat::close(11), 0);

    // Grown by another program: the record added is there.
    dir.write("D.BBF", fresh);
    ASSERT_EQ(plat::open(11, "D.BBF", ro), 0);
    for (int k : {1, 40, 41}) EXPECT_EQ(record(11, k, 0x22), 0) << k;
    EXPECT_EQ(plat::close(11), 0);

    // Replaced by another file of the same size.
    dir.write("N.TMP", file_of(41, 0x33));
    ASSERT_EQ(::rename(dir.file("N.TMP").c_str(), dir.file("D.BBF").c_str()), 0);
    ASSERT_EQ(plat::open(11, "D.BBF", ro), 0);
    for (int k : {1, 2, 40, 41}) EXPECT_EQ(record(11, k, 0x33), 0) << k;
    EXPECT_EQ(plat::close(11), 0);
  });
  EXPECT_FALSE(o.ended) << o.console;
}

// Runs FN in a child process whose files may not grow beyond 100 bytes
// (RLIMIT_FSIZE; a write past it fails with EFBIG); returns the child's exit
// status and console.
kt::Outcome run_with_size_limit(const std::function<void()>& fn) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    kt::fresh();
    auto o = kt::run(fn);
    std::string msg = std::to_string(o.ended ? o.status : -1) + "\n" + o.console;
    if (::write(fds[1], msg.data(), msg.size()) != static_cast<ssize_t>(msg.size())) ::_exit(10);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string msg;
  char buf[4096];
  for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, static_cast<std::size_t>(r));
  ::close(fds[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  kt::Outcome o;
  std::size_t nl = msg.find('\n');
  if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0 || nl == std::string::npos) return o;
  o.status = std::stoi(msg.substr(0, nl));
  o.ended = o.status >= 0;
  o.console = msg.substr(nl + 1);
  return o;
}

TEST(Failure, FailingFileWritesAreReported) {
  const plat::OpenRequest create{plat::Form::Formatted, plat::Disp::Unknown, false, true};
  const std::string report = "\n*** C++ error number  7027 has occured. ***\n\n";
  const struct {
    const char* what;
    std::function<void()> fn;
    int status;
    std::string console;
  } cases[] = {
      // Records still held are written at the run end, and fail there.
      {"at the run end",
       [&] {
         if (plat::open(11, "big.txt", create) != 0) return;
         for (int i = 0; i < 100; ++i) write_record(11, std::string(50, 'x'));
         plat::stop(0, " ");
       },
       2, " \n" + report + "Return code 2\n"},
      // More than the buffer holds: the write fails during the run.
      {"during the run",
       [&] {
         if (plat::open(11, "big.txt", create) != 0) return;
         for (int i = 0; i < 2000; ++i) write_record(11, std::string(50, 'x'));
         plat::stop(0, " ");
       },
       2, report + "Return code 2\n"},
      // Opening the unit again closes it first; the failed close is the
      // open's status.
      {"closing before a new open",
       [&] {
         if (plat::open(11, "big.txt", create) != 0) return;
         for (int i = 0; i < 100; ++i) write_record(11, std::string(50, 'x'));
         write_record(plat::kConsoleUnit, " open " + std::to_string(plat::open(11, "small.txt", create)));
         plat::stop(0, " ");
       },
       0, "open 7027\n \n"},
  };
  kt::TempDir dir;
  for (const auto& c : cases) {
    auto o = run_with_size_limit(c.fn);
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_EQ(o.status, c.status) << c.what;
    EXPECT_EQ(o.console, c.console) << c.what;
  }
}

TEST(Clock, Injectable) {
  kt::fresh();
  plat::set_clock([] { return plat::DateTime{1992, 1, 16, 13, 5, 9, 42}; });
  auto d = plat::now();
  EXPECT_EQ(d.year, 1992);
  EXPECT_EQ(d.hundredths, 42);
  plat::set_clock(nullptr);
  EXPECT_GE(plat::now().year, 2020);
}

}  // namespace
