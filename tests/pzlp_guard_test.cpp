// What the plotter reads it never writes, and what it cannot read it does
// not plot: run as a user runs the built pzlp, each case in a folder of its
// own.  An output named over an input (the title file, a DBS file, by any
// name or link) is refused before anything is written; a damaged data file
// is refused, not drawn as a title; a hostile header that would page on
// without end is refused before the plot file is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/files/robust.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";
const std::string kErrorEnd = "\n\nReturn code 2\n";
const std::string kTitle = "Quake of the 23rd, station 15\n";

std::string sample(const std::string& name) { return kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + name); }

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A digitally recorded trace whose header lacks its instrument constants:
// the run reads them from the DBS file R01.DBS.
kt::BbfContent digital_trace() {
  kt::BbfContent c;
  c.kind = 'I';
  c.counts = {10, -20, 30, -40, 50};
  c.ints = {{4, -1}, {10, 90}, {11, 5}, {12, 10}, {13, 15}, {14, 2}, {15, 0}, {16, 0}, {254, 1}};
  c.reals = {{5, 100.0f}, {92, 0.05f}};
  return c;
}

const std::string kDbs =
    "F   2048\nA100B100C100\n100 00 00\n   0.5   0.6   0.7  64.0 128.0 256.0   0.0 0  50 0.6\n"
    "300 00 00\n";

// A folder with the sample data files, a title file, a digitally recorded
// data file and its DBS file.
void inputs(const kt::TempDir& dir) {
  kt::write_bbf_files(dir.path(), {{"12315302.R01", digital_trace()}});
  dir.write("R01.DBS", kDbs);
  dir.write("ACCEL.BBF", sample("ACCEL.BBF"));
  dir.write("VELOC.BBF", sample("VELOC.BBF"));
  dir.write("TITLE.TTL", kTitle);
}

// An output name that names one of the run's inputs, by its name, by
// another case, through a symbolic link or a hard link, ends the run with
// the refusal and nothing else: no file is made, emptied or written.
TEST(PzlpGuard, AnOutputOverAnInputIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string refused;  // the name the refusal shows
    std::string cmd;      // the "@" file C.CMD, when not empty
    // Made before the run: a symbolic link (name, target), a hard link.
    std::pair<std::string, std::string> symlink, hardlink;
  };
  const Case cases[] = {
      // The run-message file: RUNMSG, a name before "=", before "=" on a
      // later line, and the default ZELPAR.MSG.
      {{"RUNMSG(title.ttl)", "accel.bbf", "title.ttl"}, "TITLE.TTL", "", {}, {}},
      {{"accel.bbf", "title.ttl", "RUNMSG(Title.Ttl)"}, "TITLE.TTL", "", {}, {}},
      {{"title.ttl", "=", "accel.bbf", "title.ttl"}, "TITLE.TTL", "", {}, {}},
      // A run that ends while the command line is read, after the name.
      {{"RUNMSG(title.ttl)", "accel.bbf", "title.ttl", "10.0", "5.0"}, "TITLE.TTL", "", {}, {}},
      {{"@c.cmd"}, "TITLE.TTL", "title.ttl\n= accel.bbf title.ttl\n", {}, {}},
      {{"RUNMSG", "accel.bbf", "zelpar.msg"}, "ZELPAR.MSG", "", {}, {"ZELPAR.MSG", "TITLE.TTL"}},
      {{"RUNMSG(t.ttl)", "accel.bbf", "title.ttl"}, "T.TTL", "", {"T.TTL", "TITLE.TTL"}, {}},
      {{"RUNMSG(r01.dbs)", "12315302.r01"}, "R01.DBS", "", {}, {}},
      // The plot file: an HCP name, and the default plots.kps.
      {{"HCP(title.ttl)", "accel.bbf", "title.ttl"}, "TITLE.TTL", "", {}, {}},
      {{"HCP(r01.dbs)", "12315302.r01"}, "R01.DBS", "", {}, {}},
      {{"accel.bbf", "title.ttl"}, "plots.kps", "", {"plots.kps", "TITLE.TTL"}, {}},
      {{"accel.bbf", "title.ttl"}, "plots.kps", "", {}, {"plots.kps", "TITLE.TTL"}},
      {{"12315302.r01"}, "plots.kps", "", {"plots.kps", "R01.DBS"}, {}},
      // A blocked-binary file named plots.kps, named on the command line or not.
      {{"accel.bbf"}, "plots.kps", "", {}, {"plots.kps", "VELOC.BBF"}},
      {{"accel.bbf", "plots.kps"}, "plots.kps", "", {}, {"plots.kps", "VELOC.BBF"}},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    inputs(dir);
    if (!c.cmd.empty()) dir.write("C.CMD", c.cmd);
    if (!c.symlink.first.empty()) fs::create_symlink(c.symlink.second, dir.file(c.symlink.first));
    if (!c.hardlink.first.empty()) fs::create_hard_link(dir.file(c.hardlink.second), dir.file(c.hardlink.first));
    const kt::Snapshot before = kt::snapshot(dir.path());
    auto r = kt::run_program(kPzlp, c.args, dir.path());
    const std::string what = c.args[0] + " " + c.refused;
    EXPECT_EQ(r.status, 2) << what;
    const std::string refusal = "\n*** Sorry, but ZELPAR cannot handle file name =" + c.refused + kErrorEnd;
    if (c.cmd.empty()) {
      EXPECT_EQ(r.out, refusal) << what;
    } else {
      EXPECT_TRUE(ends_with(r.out, refusal)) << what << r.out;
    }
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(kt::snapshot(dir.path()) == before) << what;
  }
}

// The same outputs where they name no input: the runs write them, and the
// DBS file is read (so it is one of the run's inputs above).
TEST(PzlpGuard, OutputsBesideTheInputsAreWritten) {
  kt::TempDir dir;
  inputs(dir);
  auto r = kt::run_program(kPzlp, {"RUNMSG(run.msg)", "HCP(dbs.kps)", "12315302.r01", "title.ttl"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "    Run messages will be written to RUN.MSG\n \n");
  const std::string log = dir.read("RUN.MSG");
  EXPECT_EQ(log.rfind("\n     The ZELPAR command line:\n     RUNMSG(RUN.MSG) HCP(DBS.KPS) 12315302.R01 TITLE.TTL\n \n"
                      "  | <end of command line.>\n",
                      0),
            0u)
      << log;
  EXPECT_NE(log.find("           and   R01.DBS\n"), std::string::npos) << log;
  EXPECT_NE(log.find("     Output plot file = " + dir.path() + "/DBS.KPS\n"), std::string::npos) << log;
  EXPECT_EQ(dir.read("TITLE.TTL"), kTitle);
  EXPECT_EQ(dir.read("R01.DBS"), kDbs);
  EXPECT_NE(dir.read("DBS.KPS").find("(Quake of the 23rd, station 15)"), std::string::npos);
}

// A blocked-binary file gone wrong: one bit of its real marker flipped, or
// its header cut.
std::string flipped_marker(std::string bbf) {
  const std::size_t nint = static_cast<unsigned char>(bbf[0]) + 1u;
  bbf[512 * nint + 4] = static_cast<char>(bbf[512 * nint + 4] ^ 0x01);
  return bbf;
}

// A file that the blocked-binary open refuses is the title file only when
// its first 512 bytes read as text; a damaged data file beside a good one
// ends the run, exit 2, with no plot file.
TEST(PzlpGuard, ATitleFileMustReadAsText) {
  const std::string line511(511, 'x');
  struct Case {
    std::string bytes;
    bool text;
  };
  const Case cases[] = {
      {flipped_marker(sample("VELOC.BBF")), false},
      {sample("VELOC.BBF").substr(0, 1000), false},
      {"Title\x01\n", false},
      {line511 + std::string(1, '\0'), false},
      {"Title\x7f\n", false},
      {kTitle, true},
      {"Tab\tCR LF\r\nform feed\f" + line511 + std::string(1, '\0') + "\x1a", true},
      {"Caf\xe9 Ath\xc3\xa8nes\n", true},
      {"", true},
  };
  for (const Case& c : cases) {
    for (const bool first : {true, false}) {
      kt::TempDir dir;
      dir.write("ACCEL.BBF", sample("ACCEL.BBF"));
      dir.write("DAMAGED.R01", c.bytes);
      std::vector<std::string> args = {"accel.bbf", "damaged.r01"};
      if (first) std::swap(args[0], args[1]);
      const kt::Snapshot before = kt::snapshot(dir.path());
      auto r = kt::run_program(kPzlp, args, dir.path());
      const std::string what = kt::printable(c.bytes.substr(0, 40)) + (first ? " first" : " second");
      EXPECT_EQ(r.err, "");
      if (c.text) {
        EXPECT_EQ(r.status, 0) << what << r.out;
        EXPECT_TRUE(ends_with(r.out, "\n    Output plot file = " + dir.path() + "/plots.kps\n \n")) << what << r.out;
      } else {
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out,
                  "\n"
                  "*** Sorry, but ZELPAR cannot read file =DAMAGED.R01\n"
                  "    It is neither a data file that ZELPAR can read nor a text file. ***" +
                      kErrorEnd)
            << what;
        EXPECT_TRUE(kt::snapshot(dir.path()) == before) << what;
      }
    }
  }
  // Two damaged files: the first one is named.
  kt::TempDir dir;
  dir.write("ACCEL.BBF", sample("ACCEL.BBF"));
  dir.write("CUT.R01", sample("VELOC.BBF").substr(0, 700));
  dir.write("FLIP.R01", flipped_marker(sample("VELOC.BBF")));
  auto r = kt::run_program(kPzlp, {"flip.r01", "accel.bbf", "cut.r01"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.find("\n*** Sorry, but ZELPAR cannot read file =FLIP.R01\n"), 0u) << r.out;
  EXPECT_FALSE(dir.exists("plots.kps"));
}

// Data files of about 5 kB whose headers made the engine page on until the
// disk was full.  A negative sample rate: the file is read as time/value
// pairs, as a rate of 0.0 is, and its 6 seconds of pairs plot on one page.
// A file of pairs whose record end time is near the largest real: its
// window would need more pages than any real plot, and the run ends before
// the plot file is made.  (The time limit only keeps a runaway from
// hanging the suite.)
TEST(PzlpGuard, RunawayHeadersEndAtOnce) {
  kt::BbfContent negative;
  for (int i = 0; i < 600; ++i) {
    negative.values.push_back(0.01f * static_cast<float>(i));
    negative.values.push_back(4.8E6f);
  }
  negative.reals = {{5, -1.0f}, {92, 10.0f}};
  kt::BbfContent far;
  far.values = {1.04E+21f, 3.0f};
  far.reals = {{92, 1.7001E+38f}};
  kt::TempDir dir;
  kt::write_bbf_files(dir.path(), {{"NEG.R01", negative}, {"FAR.R01", far}});
  const std::string banner = "\n    ZELPAR.\n    Time series plotting program for KESTR data,\n    16jan92 version.\n";

  auto r = kt::run_program(kPzlp, {"neg.r01"}, dir.path(), "", 120);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, banner + "\n    Output plot file = " + dir.path() + "/plots.kps\n \n");
  const std::string plot = dir.read("plots.kps");
  EXPECT_NE(plot.find("\n%%Pages:  1\n"), std::string::npos);
  EXPECT_EQ(plot.find("%%Page: ?  2"), std::string::npos);
  fs::remove(dir.file("plots.kps"));

  const kt::Snapshot before = kt::snapshot(dir.path());
  r = kt::run_program(kPzlp, {"far.r01"}, dir.path(), "", 120);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, banner +
                       "\n"
                       "*** Sorry, but ZELPAR plots at most 100000 pages, and the time window\n"
                       "    from  0.00000E+00 to  1.70010E+38 seconds at  2.00000E+01 seconds a page needs more. ***\n"
                       "\n"
                       "*** WOE: abnormal end.\n"
                       "    Ending run in subroutine WOE.\n"
                       "\n"
                       "Return code 2\n");
  EXPECT_TRUE(kt::snapshot(dir.path()) == before);
}

}  // namespace
