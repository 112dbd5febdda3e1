// Names looked up through the folder index: found again without reading the
// folder, changes by other processes seen, ambiguous names not found.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"
#include "platform/whole_testing.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const plat::OpenRequest kCreate{plat::Form::Formatted, plat::Disp::Unknown, false, true};

// Another process changed folder PATH: gives it a modification time of its
// own, apart from any the run recorded.
void touch_folder(const std::string& path, long sec) {
  const timespec times[2] = {{sec, 0}, {sec, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using FolderIndex = kt::FreshTest;

TEST_F(FolderIndex, TheRunsOwnFilesAreFoundAgainWithoutReadingTheFolder) {
  kt::TempDir dir;
  ::mkdir(dir.file("sub").c_str(), 0755);
  dir.write("sub/Old.Txt", "old\n");
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open(11, "New.Txt", kCreate), 0);
    ASSERT_EQ(plat::close(11), 0);
    const long after_first = plat::folder_reads();
    EXPECT_EQ(after_first, 1);
    // Many files written anew, as a split writes them, then each found by
    // another spelling.
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(plat::open_confined(11, "Part" + std::to_string(i) + ".Dat"), 0) << i;
      plat::write_record(11, " " + std::to_string(i));
      ASSERT_EQ(plat::close(11), 0);
    }
    for (int i = 0; i < 200; ++i) {
      const std::string upper = "PART" + std::to_string(i) + ".DAT";
      ASSERT_EQ(plat::open(12, upper, {}), 0) << upper;
      EXPECT_EQ(plat::unit_name(12), dir.file("Part" + std::to_string(i) + ".Dat"));
      std::string l;
      ASSERT_EQ(plat::read_line(12, l), 0);
      EXPECT_EQ(l, " " + std::to_string(i));
    }
    EXPECT_EQ(plat::open(12, "new.txt", {}), 0);
    EXPECT_EQ(plat::unit_name(12), dir.file("New.Txt"));
    EXPECT_EQ(plat::folder_reads(), after_first);
    // A folder on the way is indexed once too.
    EXPECT_EQ(plat::open(13, "SUB/OLD.TXT", {}), 0);
    EXPECT_EQ(plat::open(14, "Sub/NEW.TXT", kCreate), 0);
    ASSERT_EQ(plat::close(14), 0);
    EXPECT_EQ(plat::open(14, "sub/new.txt", {}), 0);
    EXPECT_EQ(plat::unit_name(14), dir.file("sub/NEW.TXT"));
    EXPECT_EQ(plat::folder_reads(), after_first + 1);
    // The run's deletions leave no entry behind.
    ASSERT_EQ(plat::close(14, true), 0);
    EXPECT_EQ(plat::open(14, "SUB/new.txt", {}), plat::kNotFound);
    ASSERT_EQ(plat::remove_file("part7.dat"), 0);
    EXPECT_FALSE(plat::file_exists("PART7.DAT"));
    EXPECT_EQ(plat::folder_reads(), after_first + 1);
  });
  EXPECT_FALSE(o.ended);
  EXPECT_FALSE(dir.exists("sub/NEW.TXT"));
  EXPECT_FALSE(dir.exists("Part7.Dat"));
  EXPECT_TRUE(dir.exists("Part8.Dat"));
}

TEST_F(FolderIndex, ChangesByAnotherProcessAreSeen) {
  kt::TempDir dir;
  dir.write("a.txt", "a\n");
  dir.write("Gone.Txt", "g\n");
  auto o = kt::run([&] {
    EXPECT_FALSE(plat::file_exists("OTHER.TXT"));
    EXPECT_TRUE(plat::file_exists("GONE.TXT"));
    EXPECT_EQ(plat::folder_reads(), 1);
    // Added, deleted, and a second spelling that makes a name ambiguous.
    dir.write("Other.Txt", "o\n");
    ASSERT_EQ(::unlink(dir.file("Gone.Txt").c_str()), 0);
    dir.write("A.TXT", "A\n");
    touch_folder(dir.path(), 1000000000);
    EXPECT_EQ(plat::open(11, "OTHER.TXT", {}), 0);
    EXPECT_EQ(plat::unit_name(11), dir.file("Other.Txt"));
    EXPECT_EQ(plat::folder_reads(), 2);
    EXPECT_FALSE(plat::file_exists("gone.txt"));
    EXPECT_EQ(plat::open(12, "A.Txt", {}), plat::kNotFound);
    EXPECT_EQ(plat::open(12, "a.txt", {}), 0);  // as spelled it is taken
    EXPECT_EQ(plat::folder_reads(), 2);
  });
  EXPECT_FALSE(o.ended);
}

TEST_F(FolderIndex, AmbiguityCountsEntriesOfEveryType) {
  kt::TempDir dir;
  ::mkdir(dir.file("d.txt").c_str(), 0755);
  dir.write("D.TXT", "file\n");
  dir.write("e.txt", "e\n");
  dir.write("b.txt", "b\n");
  dir.write("B.TXT", "B\n");
  ASSERT_EQ(::symlink("e.txt", dir.file("E.Txt").c_str()), 0);
  auto o = kt::run([&] {
    EXPECT_EQ(plat::open(11, "b.Txt", {}), plat::kNotFound);
    EXPECT_FALSE(plat::file_exists("B.txt"));
    EXPECT_EQ(plat::open(11, "d.Txt", {}), plat::kNotFound);
    EXPECT_EQ(plat::open(11, "e.TXT", {}), plat::kNotFound);
    EXPECT_EQ(plat::open(11, "D.TXT", {}), 0);
    EXPECT_EQ(plat::open(12, "e.txt", {}), 0);
    // A folder's own spelling is taken even when a file would match.
    EXPECT_EQ(plat::open(13, "d.txt", {}), plat::kNotFound);
  });
  EXPECT_FALSE(o.ended);
}

TEST_F(FolderIndex, AnotherWorkingFolderHasItsOwnIndex) {
  kt::TempDir first;
  first.write("First.Txt", "x\n");
  auto o = kt::run([&] {
    EXPECT_TRUE(plat::file_exists("FIRST.TXT"));
    kt::TempDir second;  // now the working folder
    second.write("Second.Txt", "x\n");
    EXPECT_FALSE(plat::file_exists("FIRST.TXT"));
    EXPECT_TRUE(plat::file_exists("SECOND.TXT"));
  });
  EXPECT_FALSE(o.ended);
  EXPECT_TRUE(plat::file_exists("first.txt"));
  EXPECT_EQ(plat::folder_reads(), 2);
}

// An output's name is looked up against the status of the folder that the
// run took a moment ago; another process's change is seen by every lookup
// of an input at once, and by an output's lookup once that moment is over.
TEST_F(FolderIndex, AnotherProcesssChangeBetweenTheRunsOutputs) {
  kt::TempDir dir;
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open_confined(11, "First.Txt", true), 0);
    ASSERT_EQ(plat::close(11), 0);
    dir.write("second.txt", "2\n");
    EXPECT_TRUE(plat::file_exists("SECOND.TXT"));
    dir.write("third.txt", "3\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(plat::open_confined(11, "THIRD.TXT", true), 0);
    plat::write_record(11, "replaced");
    ASSERT_EQ(plat::close(11), 0);
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(dir.read("third.txt"), "replaced\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"First.Txt", "second.txt", "third.txt"}));
}

// A file that another process makes while the run changes the folder is
// found by its name as spelled when the run opens it as an input, however
// the run's changes and the other's fell together.
TEST_F(FolderIndex, AnInputMadeByAnotherProcessAmongTheRunsChanges) {
  kt::TempDir dir;
  auto o = kt::run([&] {
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(plat::open_confined(11, "Out" + std::to_string(i) + ".Txt", true), 0);
      ASSERT_EQ(plat::close(11), 0);
      if (i == 10) dir.write("Late.Txt", "late\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(plat::open(12, "Late.Txt", {}), 0);
    std::string l;
    ASSERT_EQ(plat::read_line(12, l), 0);
    EXPECT_EQ(l, "late");
  });
  EXPECT_FALSE(o.ended);
}

// After the working folder changed (and the platform was told), an output's
// name is looked up in the new folder at once.
TEST_F(FolderIndex, AnOutputRightAfterAChangeOfWorkingFolder) {
  kt::TempDir first;
  auto o = kt::run([&] {
    ASSERT_EQ(plat::open_confined(11, "A.TXT", true), 0);
    ASSERT_EQ(plat::close(11), 0);
    kt::TempDir second;
    second.write("out.txt", "old\n");
    ASSERT_EQ(plat::open_confined(11, "OUT.TXT", true), 0);
    EXPECT_EQ(plat::unit_name(11), second.file("out.txt"));
    plat::write_record(11, "new");
    ASSERT_EQ(plat::close(11), 0);
    EXPECT_EQ(second.names(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(second.read("out.txt"), "new\n");
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(first.names(), std::vector<std::string>{"A.TXT"});
}

// A split's whole outputs, each written under a name of its own: the folder
// is read once however many there are, each is found again by another
// spelling, and no temporary file stays behind.
TEST_F(FolderIndex, WholeOutputsKeepTheIndexCurrent) {
  kt::TempDir dir;
  dir.write("Old.Txt", "old\n");
  auto o = kt::run([&] {
    EXPECT_TRUE(plat::file_exists("OLD.TXT"));
    const long after_first = plat::folder_reads();
    EXPECT_EQ(after_first, 1);
    for (int i = 0; i < 300; ++i) {
      const std::string name = std::string("Part").append(std::to_string(i)).append(".Dat");
      ASSERT_EQ(plat::open_confined(11, name, true), 0) << name;
      plat::write_record(11, " " + std::to_string(i));
      ASSERT_EQ(plat::close(11), 0);
    }
    // Replacing an existing file, a whole output by another route and one
    // closed with deletion change nothing in that.
    ASSERT_EQ(plat::open_confined(11, "old.txt", true), 0);
    plat::write_record(11, "new");
    ASSERT_EQ(plat::close(11), 0);
    ASSERT_EQ(
        plat::open(11, "Other.Txt", plat::OpenRequest{plat::Form::Formatted, plat::Disp::Unknown, false, true, true}),
        0);
    plat::write_record(11, "other");
    ASSERT_EQ(plat::close(11), 0);
    ASSERT_EQ(plat::open_confined(11, "Dropped.Txt", true), 0);
    plat::write_record(11, "dropped");
    ASSERT_EQ(plat::close(11, true), 0);
    for (int i = 0; i < 300; i += 37) {
      const std::string upper = "PART" + std::to_string(i) + ".DAT";
      ASSERT_EQ(plat::open(12, upper, {}), 0) << upper;
      EXPECT_EQ(plat::unit_name(12), dir.file("Part" + std::to_string(i) + ".Dat"));
      std::string l;
      ASSERT_EQ(plat::read_line(12, l), 0);
      EXPECT_EQ(l, " " + std::to_string(i));
    }
    EXPECT_TRUE(plat::file_exists("OTHER.TXT"));
    EXPECT_FALSE(plat::file_exists("dropped.txt"));
    EXPECT_EQ(plat::folder_reads(), after_first);
  });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(dir.read("Old.Txt"), "new\n");
  EXPECT_FALSE(dir.exists("old.txt"));
  EXPECT_EQ(dir.read("Other.Txt"), "other\n");
  EXPECT_EQ(dir.names().size(), 302u);  // the parts, Old.Txt and Other.Txt
  for (const auto& n : dir.names()) EXPECT_NE(n.rfind(".kestr~", 0), 0u) << n;
}

// A whole output of a split has no file at its name until its close, and
// then replaces whatever has come to stand at its name meanwhile (a link is
// replaced, never written through); a file it replaces gives it its
// permissions.
// Both ways of naming such a file (its descriptor itself, or its entry in
// /proc where the kernel does not allow the first) are tried.
TEST_F(FolderIndex, AWholeOutputTakesItsNameAtItsClose) {
  enum class Meanwhile { Nothing, File, Link, Fifo };
  for (const bool proc : {false, true})
    for (const Meanwhile m : {Meanwhile::Nothing, Meanwhile::File, Meanwhile::Link, Meanwhile::Fifo}) {
      kt::fresh();
      plat::detail::name_through_proc(proc);
      kt::TempDir dir;
      dir.write("TARGET.TXT", "target\n");
      dir.write("Kept.Txt", "kept\n");
      ASSERT_EQ(::chmod(dir.file("Kept.Txt").c_str(), 0640), 0);
      auto o = kt::run([&] {
        ASSERT_EQ(plat::open_confined(11, "A.TXT", true), 0);
        ASSERT_EQ(plat::open_confined(12, "kept.txt", true), 0);
        plat::write_record(11, "line one");
        plat::write_record(12, "replaced");
        EXPECT_FALSE(dir.exists("A.TXT"));
        EXPECT_EQ(dir.read("Kept.Txt"), "kept\n");
        if (m == Meanwhile::File) dir.write("A.TXT", "another process's\n");
        if (m == Meanwhile::Link) {
          ASSERT_EQ(::symlink("TARGET.TXT", dir.file("A.TXT").c_str()), 0);
        }
        if (m == Meanwhile::Fifo) {
          ASSERT_EQ(::mkfifo(dir.file("A.TXT").c_str(), 0644), 0);
        }
        plat::write_record(11, "line two");
        ASSERT_EQ(plat::close(11), 0);
        ASSERT_EQ(plat::close(12), 0);
      });
      EXPECT_FALSE(o.ended);
      struct stat sb;
      ASSERT_EQ(::lstat(dir.file("A.TXT").c_str(), &sb), 0);
      EXPECT_TRUE(S_ISREG(sb.st_mode));
      EXPECT_EQ(dir.read("A.TXT"), "line one\nline two\n");
      EXPECT_EQ(dir.read("TARGET.TXT"), "target\n");
      EXPECT_EQ(dir.read("Kept.Txt"), "replaced\n");
      ASSERT_EQ(::stat(dir.file("Kept.Txt").c_str(), &sb), 0);
      EXPECT_EQ(sb.st_mode & 0777, 0640u);
      EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "Kept.Txt", "TARGET.TXT"}));
    }
  plat::detail::name_through_proc(false);
}

}  // namespace
