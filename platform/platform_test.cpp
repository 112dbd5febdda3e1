// The run time: console carriage control, stop texts, text records, names,
// same-file test, direct access, failing writes.
#include "platform/platform.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "tests/support/support.hpp"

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

TEST(Console, FailingWriteEndsWithStatusTwo) {
  kt::fresh();
  plat::fail_console_writes(true);
  auto o = kt::run([] { write_record(plat::kConsoleUnit, " hello"); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
}

TEST(Records, CrlfCtrlZAndLastLineWithoutNewline) {
  kt::fresh();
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
    EXPECT_EQ(plat::read_record(11, rec), plat::kEof);
    ASSERT_EQ(plat::rewind(11), 0);
    std::string whole;
    ASSERT_EQ(plat::read_line(11, whole), 0);
    EXPECT_EQ(whole, "one");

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

TEST(Records, WrittenFileHasNoCarriageReturns) {
  kt::fresh();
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

TEST(Records, StandardInputFromString) {
  kt::fresh();
  plat::feed_input("line one\r\nline two\n");
  std::string l;
  ASSERT_EQ(plat::read_line(plat::kInputUnit, l), 0);
  EXPECT_EQ(l, "line one");
  ASSERT_EQ(plat::read_line(plat::kInputUnit, l), 0);
  EXPECT_EQ(l, "line two");
  EXPECT_EQ(plat::read_line(plat::kInputUnit, l), plat::kEof);
}

TEST(Names, CaseInsensitiveOpenAndCreate) {
  kt::fresh();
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
  });
  EXPECT_FALSE(o.ended);
}

TEST(Names, SameFileTwiceIsRefusedAndFirstStaysIntact) {
  kt::fresh();
  kt::TempDir dir;
  dir.write("keep.dat", "precious\n");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "keep.dat", {}), 0);
    EXPECT_EQ(plat::open(12, "KEEP.DAT", {plat::Form::Formatted, plat::Disp::Unknown, false, true}),
              plat::kSameFile);
    EXPECT_EQ(plat::open(12, "./keep.dat", {}), plat::kSameFile);
    std::string l;
    ASSERT_EQ(plat::read_line(11, l), 0);
    EXPECT_EQ(l, "precious");
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(dir.read("keep.dat"), "precious\n");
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

TEST(Failure, FileWriteBeyondSizeLimitIsReportedInChild) {
  // A child with RLIMIT_FSIZE writes past the limit; the run ends with the
  // framed error report and status 2.
  kt::TempDir dir;
  pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    kt::fresh();
    auto o = kt::run([&] {
      if (plat::open(11, "big.txt", {plat::Form::Formatted, plat::Disp::Unknown, false, true}) != 0) ::_exit(10);
      for (int i = 0; i < 100; ++i) write_record(11, std::string(50, 'x'));
      plat::stop(0, " ");
    });
    bool ok = o.ended && o.status == 2 && o.console.find(" C++ error number  7027 has occured. ***") !=
                                              std::string::npos;
    ::_exit(ok ? 0 : 11);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 0);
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
