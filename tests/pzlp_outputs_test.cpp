// The plotter's output names, run as a user runs the built pzlp: the run-
// message file and the plot file never replace a data file, a second name
// for either is refused before it is opened, and names completed from a
// name without a name part stay in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files/robust.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";
const std::string kErrorEnd = "\n\nReturn code 2\n";
const std::string kMore = "*** Sorry, but it makes no sense to ZELPAR to have more than one output file.";

std::string sample(const std::string& name) { return kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + name); }

// A folder with the two sample data files.
void data_files(const kt::TempDir& dir) {
  dir.write("ACCEL.BBF", sample("ACCEL.BBF"));
  dir.write("VELOC.BBF", sample("VELOC.BBF"));
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An output name that names a data file: the run ends before anything is
// opened for writing, and every file stays as it was.
TEST(PzlpOutputs, ADataFileIsNeverWrittenOver) {
  struct Case {
    std::vector<std::string> args;
    std::string cmd;   // the "@" file C.CMD, when not empty
    std::string tail;  // the end of the console
  };
  const std::string accel = "\n*** Sorry, but ZELPAR cannot handle file name =ACCEL.BBF" + kErrorEnd;
  const std::string veloc = "\n*** Sorry, but ZELPAR cannot handle file name =VELOC.BBF" + kErrorEnd;
  const Case cases[] = {
      {{"accel.bbf", "=", "veloc.bbf"}, "", accel},
      {{"accel.bbf", "="}, "", accel},
      {{"accel.bbf=veloc.bbf"}, "", accel},
      {{"RUNMSG", "(veloc.bbf)", "accel.bbf"}, "", veloc},
      {{"HCP", "(veloc.bbf)", "accel.bbf"}, "", veloc},
      {{"hcp(accel.bbf)", "accel.bbf"}, "", accel},
      // The "=" on a later line.
      {{"@c.cmd"}, "veloc.bbf\n= accel.bbf\n", veloc},
      // The "@" file being read: the open of a file already open ends the run.
      {{"@c.cmd"}, "c.cmd = accel.bbf\n", "    Try again!  ***" + kErrorEnd},
      // The default run-message file.
      {{"RUNMSG", "accel.bbf"}, "", "\n*** Sorry, but ZELPAR cannot handle file name =ZELPAR.MSG" + kErrorEnd},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    data_files(dir);
    dir.write("ZELPAR.MSG", sample("VELOC.BBF"));
    if (!c.cmd.empty()) dir.write("C.CMD", c.cmd);
    const kt::Snapshot before = kt::snapshot(dir.path());
    auto r = kt::run_program(kPzlp, c.args, dir.path());
    EXPECT_EQ(r.status, 2) << c.args[0];
    if (c.cmd.empty()) {
      EXPECT_EQ(r.out, c.tail) << c.args[0];
    } else {
      EXPECT_TRUE(ends_with(r.out, c.tail)) << r.out;
    }
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(kt::snapshot(dir.path()) == before) << c.args[0];
  }
}

// Any other existing file is still replaced by the run messages: a text
// file, and an empty one.
TEST(PzlpOutputs, AnExistingTextFileIsReplaced) {
  for (const std::string& old : {"messages of an earlier run\n" + std::string(2000, 'x') + "\n", std::string()}) {
    kt::TempDir dir;
    data_files(dir);
    dir.write("MSG.TXT", old);
    auto r = kt::run_program(kPzlp, {"MSG.TXT", "=", "ACCEL.BBF"}, dir.path());
    EXPECT_EQ(r.out.rfind("    Run messages will be written to MSG.TXT\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    const std::string now = dir.read("MSG.TXT");
    EXPECT_EQ(now.rfind("\n     The ZELPAR command line:\n     MSG.TXT = ACCEL.BBF\n \n", 0), 0u) << now;
    EXPECT_EQ(now.find("earlier run"), std::string::npos);
    EXPECT_EQ(dir.read("ACCEL.BBF"), sample("ACCEL.BBF"));
  }
}

// A second run-message name, in any order of "=" and RUNMSG, or a second
// plot-file name: refused before it is opened, so no file is made for it.
TEST(PzlpOutputs, ASecondOutputNameIsRefused) {
  std::vector<std::string> nine = {"accel.bbf"};
  for (int i = 1; i <= 9; ++i) nine.push_back("RUNMSG(m" + std::to_string(i) + ".msg)");
  std::string hcps = "HCP(p1.kps";
  for (int i = 2; i <= 60; ++i) hcps += ",p" + std::to_string(i) + ".kps";
  hcps += ")";
  struct Case {
    std::vector<std::string> args;
    std::string cmd;                // the "@" file C.CMD, when not empty
    std::string console;            // the whole console ("" when an "@" file echoes)
    std::vector<std::string> made;  // the files the run makes
    std::string msgfile;            // the one that holds the refusal
  };
  const std::string to = "    Run messages will be written to ";
  const Case cases[] = {
      {{"a.msg", "=", "accel.bbf", "RUNMSG(b.msg)"}, "", to + "A.MSG\nReturn code 2\n", {"A.MSG"}, "A.MSG"},
      {{"RUNMSG(b.msg)", "a.msg", "=", "accel.bbf"}, "", to + "B.MSG\nReturn code 2\n", {"B.MSG"}, "B.MSG"},
      {{"RUNMSG(a.msg,b.msg)", "accel.bbf"}, "", to + "A.MSG\nReturn code 2\n", {"A.MSG"}, "A.MSG"},
      {{"a.msg", "=", "accel.bbf", "=", "veloc.bbf"}, "", to + "A.MSG\nReturn code 2\n", {"A.MSG"}, "A.MSG"},
      {nine, "", to + "M1.MSG\nReturn code 2\n", {"M1.MSG"}, "M1.MSG"},
      {{"HCP(p1.kps)", "HCP(p2.kps)", "accel.bbf"}, "", kMore + kErrorEnd, {}, ""},
      {{hcps, "accel.bbf"}, "", kMore + kErrorEnd, {}, ""},
      // A name before an "=" on a later line is chosen at that "=".
      {{"@c.cmd"}, "a.msg\n= accel.bbf RUNMSG(b.msg)\n", "", {}, ""},
      {{"@c.cmd"}, "RUNMSG(b.msg) a.msg\n= accel.bbf\n", "", {"B.MSG"}, "B.MSG"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    data_files(dir);
    if (!c.cmd.empty()) dir.write("C.CMD", c.cmd);
    const kt::Snapshot before = kt::snapshot(dir.path());
    auto r = kt::run_program(kPzlp, c.args, dir.path());
    const std::string what = c.args[0] + " " + c.cmd;
    EXPECT_EQ(r.status, 2) << what;
    if (!c.console.empty()) {
      EXPECT_EQ(r.out, c.console) << what;
    }
    if (c.msgfile.empty()) {
      EXPECT_TRUE(ends_with(r.out, kMore + kErrorEnd)) << what << r.out;
    } else {
      EXPECT_TRUE(ends_with(dir.read(c.msgfile), " " + kMore + "\n \n")) << what << dir.read(c.msgfile);
    }
    kt::Snapshot after = kt::snapshot(dir.path());
    for (const std::string& m : c.made) EXPECT_EQ(after.erase(m), 1u) << what << " " << m;
    EXPECT_TRUE(after == before) << what;
  }
}

// The plot file is reported only once it is closed whole: a run whose plot
// cannot be written out (a file-size limit of 1 kB, SIGXFSZ ignored) ends
// with the error report and exit 2, and names no plot file.
TEST(PzlpOutputs, ThePlotFileIsReportedOnlyOnceWhole) {
  kt::TempDir dir;
  data_files(dir);
  auto r = kt::run_program("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" accel.bbf", kPzlp}, dir.path());
  EXPECT_EQ(r.status, 2);
  const std::string banner = "\n    ZELPAR.\n    Time series plotting program for KESTR data,\n    16jan92 version.\n";
  EXPECT_EQ(r.out, banner + "\n*** C++ error number  7027 has occured. ***\n\nReturn code 2\n");
  EXPECT_EQ(r.err, "pzlp: plots.kps: File too large\n");
  EXPECT_FALSE(dir.exists("plots.kps"));
  // Without the limit the same run reports its plot.
  r = kt::run_program(kPzlp, {"accel.bbf"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(ends_with(r.out, "\n    Output plot file = " + dir.path() + "/plots.kps\n \n")) << r.out;
}

// A name without a name part (SUB\.R01) lends its whole folder to the
// names completed from it.
TEST(PzlpOutputs, NamesCompletedFromAFolderStayInIt) {
  {
    kt::TempDir dir;
    std::filesystem::create_directory(dir.file("SUB"));
    dir.write("SUB/.R01", sample("ACCEL.BBF"));
    dir.write("SATA.MSG", "a file of the user's\n");
    auto r = kt::run_program(kPzlp, {"SUB\\.R01", "RUNMSG(ATA.MSG)"}, dir.path());
    EXPECT_EQ(r.out.rfind("    Run messages will be written to SUB\\ATA.MSG\n", 0), 0u) << r.out;
    EXPECT_EQ(dir.read("SATA.MSG"), "a file of the user's\n");
    EXPECT_EQ(dir.read("SUB/ATA.MSG").rfind("\n     The ZELPAR command line:\n     SUB\\.R01 RUNMSG(ATA.MSG)\n", 0),
              0u);
  }
  {
    // The second name fits the DOS form once it is completed in A\.
    kt::TempDir dir;
    std::filesystem::create_directory(dir.file("A"));
    dir.write("A/.R01", sample("ACCEL.BBF"));
    dir.write("A/BCDEFGHI.R01", sample("VELOC.BBF"));
    auto r = kt::run_program(kPzlp, {"A\\.R01", "BCDEFGHI.R01"}, dir.path());
    EXPECT_EQ(r.out.find("WOE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Sorry, but ZELPAR"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    Time series plotting program for KESTR data,\n"), std::string::npos) << r.out;
  }
}

}  // namespace
