// The plotter's preparation as a user meets it: the built pzlp on small data
// files, its console and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/words.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Runs the built plotter on small data files in a temporary folder and compares exit status,
// standard error and console text, mostly to the last character. trace() makes the contents,
// kt::write_bbf_files puts them on disk and kt::run_program starts the program in that folder. The
// expected console text is put together from kBanner, the records of the case and an ending:
// plotted(dir) for a run that made a plot, kWoe0 for most error ends. The data files must be
// written before the run that reads them, and every test has a folder of its own.
const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";

// The expected text of a failing run starts with this too, so the banner has to come out before
// margins or data are found wanting.
const std::string kBanner =
    "\n"
    "    ZELPAR.\n"
    "    Time series plotting program for KESTR data,\n"
    "    16jan92 version.\n";

// The records of a program-error end (WOE code 0).
const std::string kWoe0 =
    "\n"
    "*** WOE: abnormal end.\n"
    "    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
    "\n"
    "    Ending run in subroutine WOE.\n"
    "\n"
    "Return code 2\n";

// The end of a run that plotted into DIR's default plot file.
std::string plotted(const kt::TempDir& dir) { return "\n    Output plot file = " + dir.path() + "/plots.kps\n \n"; }

// 100 samples per second from 10:15:SECOND.MILLI on day 5 of 1990.
kt::BbfContent trace(int second, int milli, int n = 300) {
  // The values climb from -20 to 19 and start over every 40 samples. With the default of 300
  // values, real word 92 becomes 300 / 100 = 3.0 seconds; it has to follow n. The year is stored
  // as 90, which is also how the console table shows it.
  kt::BbfContent c;
  for (int i = 0; i < n; ++i) c.values.push_back(static_cast<float>(i % 40) - 20.0f);
  c.ints = {{10, 90}, {11, 5}, {12, 10}, {13, 15}, {14, second}, {15, milli}, {16, 0}};
  c.reals = {{5, 100.0f}, {92, static_cast<float>(n) / 100.0f}};
  return c;
}

// Left equal to right is enough to fail, because the rule is strictly left < right. Bottom and
// top, 0.05 and 0.9, are not on the command line, so the message shows the plotter's own values
// for them. This ending lacks the trace-back lines of kWoe0 and is therefore spelled out.
TEST(PzlpPrep, UnworkableMargins) {
  kt::TempDir dir;
  kt::write_bbf_files(dir.path(), {{"DATA.R01", trace(2, 0)}});
  auto r = kt::run_program(kPzlp, {"data.r01", "XMARGIN", "(0.5,0.5)"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kBanner +
                       "\n"
                       "*** Sorry, but plot margins given are unworkable.\n"
                       "    Unsigned values should all be between 0.0 and 1.0 with left < right and bottom < top.\n"
                       "    left, right =  5.00000E-01  5.00000E-01\n"
                       "    bottom,top  =  5.00000E-02  9.00000E-01\n"
                       "\n"
                       "*** WOE: abnormal end.\n"
                       "    Ending run in subroutine WOE.\n"
                       "\n"
                       "Return code 2\n");
}

// Command lines that leave the page no box: the console records of the
// layout's error end, and on standard error what left no room.
TEST(PzlpPrep, NoBoxOnThePage) {
  // args[1] labels a failed expectation, so every case needs at least two arguments.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"data.r01", "(-3)"}, "pzlp: every trace is left out by its amplitude limit -3: nothing to plot\n"},
      {{"data.r01", "YMARGIN", "(-0.5,-0.6)"},
       "pzlp: the page holds no trace with its file name as a title line; NOTLBL lets the trace fit\n"},
      {{"data.r01", "YMARGIN", "(-0.5,0.55)"},
       "pzlp: the top and bottom margins (YMARGIN) and the time-axis label leave no room for the boxes\n"},
      {{"data.r01", "YMARGIN", "(-0.5,-0.55)", "NOTLBL"},
       "pzlp: the top and bottom margins (YMARGIN) and the time-axis label leave no room for the boxes\n"},
  };
  // One folder serves all the cases, so a plot file left by one of them would also fail the check
  // in those that follow.
  kt::TempDir dir;
  kt::write_bbf_files(dir.path(), {{"DATA.R01", trace(2, 0)}});
  for (const Case& c : cases) {
    auto r = kt::run_program(kPzlp, c.args, dir.path());
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
    EXPECT_EQ(r.out, kBanner + kWoe0) << c.args[1];
    EXPECT_FALSE(dir.exists("plots.kps"));
  }
}

// A starts 2 s + 500 ms = 2.5 s after 10:15 and B 3.0 s after it, so B gets the offset 3.0 - 2.5 =
// 0.5 and the earlier trace gets 0. All corrections are zero, which is why the corrected seconds
// equal the uncorrected ones.
TEST(PzlpPrep, TwoStartTimesAreSynchronised) {
  kt::TempDir dir;
  kt::write_bbf_files(dir.path(), {{"A.R01", trace(2, 500)}, {"B.R01", trace(3, 0)}});
  auto r = kt::run_program(kPzlp, {"a.r01", "b.r01"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kBanner +
                       "\n"
                       "    Uncorrected time of first sample:\n"
                       "       data file              year   day    hour minute second millis  micros\n"
                       "       A.R01                    90      5     10     15      2    500      0\n"
                       "       B.R01                    90      5     10     15      3      0      0\n"
                       "\n"
                       "    Correcting times, in seconds: component      clock          kestr\n"
                       "                                 sample lag    correction       tstart\n"
                       "       A.R01                   0.00000E+00    0.00000E+00    0.00000E+00\n"
                       "       B.R01                   0.00000E+00    0.00000E+00    0.00000E+00\n"
                       "\n"
                       "    Synchronization:            Uncorrected     Corrected       TFS Plot\n"
                       "                                 seconds         seconds        offset\n"
                       "       A.R01                     2.5000000      2.5000000      0.0000000\n"
                       "       B.R01                     3.0000000      3.0000000      0.5000000\n" +
                       plotted(dir));
}

// The gain is taken from the header, the other two factors from the DBS file. The expected result
// is 1 / (0.6 * 10^(42/20) * 204.8) = 1 / (0.6 * 125.893 * 204.8), about 6.46426E-05.
TEST(PzlpPrep, DigitallyRecordedFileWithItsDbsFile) {
  kt::TempDir dir;
  kt::BbfContent c = trace(2, 0);
  c.kind = 'I';
  // This file holds integer counts, so the float values that trace() filled in are dropped first.
  c.values.clear();
  c.counts = {10, -20, 30};
  c.ints[4] = -1;  // digitally recorded
  c.ints[254] = 1;
  c.reals[52] = 42.0f;  // gain in decibels; coil constant and counts/volt missing
  kt::write_bbf_files(dir.path(), {{"12315302.R01", c}});
  dir.write("R01.DBS",
            "F   2048\nA100B100C100\n100 00 00\n   0.5   0.6   0.7  64.0 128.0 256.0   0.0 0  50 0.6\n"
            "300 00 00\n");
  auto r = kt::run_program(kPzlp, {"12315302.r01"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kBanner +
                       "\n"
                       "    Digitally recorded data file name =12315302.R01\n"
                       "           and   R01.DBS\n"
                       "    coil constant = 0.60000     (from DBS file)               \n"
                       "    gain          =  42.000     (from data file header block) \n"
                       "    counts/volt   =  204.80     (from DBS file)               \n"
                       "    Conversion factor for converting digital recorded instrument\n"
                       "       counts to cm/sec/sec\n"
                       "                  = 6.46426E-05\n"
                       "                  = 1.0/(coil constant * 10.0**(gain/20.) * counts per volt)\n" +
                       plotted(dir));
}

// Even-numbered files are VAX and odd-numbered ones native, so the long run reads both forms side
// by side. T2 alone goes first: with a single trace there is no time table, only the banner and
// the name of the plot file.
TEST(PzlpPrep, VaxFileAndTwentyTraces) {
  kt::TempDir dir;
  std::vector<std::pair<std::string, kt::BbfContent>> files;
  std::vector<std::string> args;
  for (int i = 1; i <= 20; ++i) {
    kt::BbfContent c = trace(2, 0);
    c.vax = i % 2 == 0;
    const std::string name = "T" + std::to_string(i) + ".R01";
    files.emplace_back(name, c);
    args.push_back(name);
  }
  kt::write_bbf_files(dir.path(), files);
  auto r = kt::run_program(kPzlp, {"t2.r01"}, dir.path());  // a VAX file alone
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + plotted(dir));
  r = kt::run_program(kPzlp, args, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Only the last file's row and the end of the text are compared, enough to show that the
  // twentieth trace got through.
  EXPECT_NE(r.out.find("       T20.R01                  90      5     10     15      2      0      0\n"),
            std::string::npos)
      << r.out;
  const std::string tail =
      "       T20.R01                   2.0000000      2.0000000      0.0000000\n"
      "       Corrected times of first samples match.\n"
      "       No syncronization adjustments needed.\n"
      "\n"
      "    No syncronization performed.\n" +
      plotted(dir);
  // With a shorter text the unsigned subtraction below would wrap round and substr() would throw,
  // hiding what the program printed.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// Data files that hold fewer blocks than their header announces: the
// console records of the error end when the data are read, and on standard
// error the file and how far it is cut short.
TEST(PzlpPrep, DataFileCutShort) {
  // keep is at least 1024 bytes in every case, so both header blocks survive and can still
  // announce ten blocks. A block kept in part does not count: 2 * 512 + 100 = 1124 bytes hold 2
  // blocks.
  struct Case {
    const char* what;
    std::size_t keep;  // bytes of the file kept
    std::string err;
  } cases[] = {
      {"cut after four blocks", 4 * 512, "pzlp: DATA.R01: holds 4 blocks, its header announces 10\n"},
      {"cut inside the third block", 2 * 512 + 100, "pzlp: DATA.R01: holds 2 blocks, its header announces 10\n"},
      {"cut after nine blocks", 9 * 512, "pzlp: DATA.R01: holds 9 blocks, its header announces 10\n"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    // 1000 values at 128 a block fill 7 blocks and 104 places of an eighth, so the nine-block case
    // loses just those last 104 values and must still fail.
    kt::write_bbf_files(dir.path(), {{"DATA.R01", trace(2, 0, 1000)}});  // 1 + 1 header and 8 data blocks
    std::string bytes = dir.read("DATA.R01");
    // resize() would lengthen a shorter string with zero bytes, so the full size is made certain
    // before the cut.
    ASSERT_EQ(bytes.size(), 10u * 512);
    bytes.resize(c.keep);
    dir.write("DATA.R01", bytes);
    auto r = kt::run_program(kPzlp, {"data.r01"}, dir.path());
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, kBanner + kWoe0) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_FALSE(dir.exists("plots.kps")) << c.what;
  }
}

}  // namespace
