// The built krm, run as a user runs it: command line in, files and console
// out, exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/edit.hpp"
#include "tests/support/platform/built_programs.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kKrm = kt::kKrmExe;
// Folder of the recorded sample files; the tests copy their text into a temporary folder under
// short names, so the program does not run on the samples themselves.
const std::string kTestData = std::string(KESTR_SOURCE_DIR) + "/converter/testdata";

// The start of the console text. The usage text follows it after a blank line, a refusal after a
// single line end, so the tests add the line ends themselves.
const std::string kBanner = "\n\n    KRM, 18apr95 version.";

// Runs the program inside DIR, so that the relative names in ARGS are found there and new files
// land there, where the tests can list them.
kt::ProgramRun krm(const kt::TempDir& dir, const std::vector<std::string>& args) {
  return kt::run_program(kKrm, args, dir.path());
}

// A run without arguments is a request for the usage text and ends with status 0; a command line
// or input that cannot be used ends with status 2 and "Return code 2" on the console, with
// standard error checked as empty for the usage run.
TEST(KrmProgram, UsageAndRefusals) {
  kt::TempDir dir;
  kt::ProgramRun r = krm(dir, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, kBanner.size() + 2), kBanner + "\n\n");
  EXPECT_NE(r.out.find("    KRM will translate a CIT/CDMG/CSMIP/USC/NEMB \"volume 1\"\n"), std::string::npos);
  EXPECT_EQ(r.err, "");

  // The "=" between the output and the input name is optional: later runs leave it out.
  r = krm(dir, {"OUT.", "=", "MISSING.V1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            kBanner + "\n*** Sorry!  Cannot open an input file named: \n    MISSING.V1\n    ***\nReturn code 2\n");

  // The input exists here, so the refusal that follows can come only from the extra word and not
  // from a file that cannot be opened.
  dir.write("IN.V1", "nothing here\n");
  r = krm(dir, {"OUT.", "IN.V1", "MORE"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("*** Sorry, but KRM cannot interpret: MORE\n"), std::string::npos);

  // Three inputs of no known format: a short line, a file of no bytes and a line of twenty equal
  // letters. The name is typed as in.v1 while the file is IN.V1, so the run also shows that the
  // name is put in upper case before it is opened and before it is printed.
  for (const std::string& text : {std::string("nothing here\n"), std::string(), std::string(20, 'q') + "\n"}) {
    dir.write("IN.V1", text);
    r = krm(dir, {"OUT.", "=", "in.v1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kBanner + "\n*** Sorry, but KRM cannot interpret the format of the input file named:\n" +
                         "       IN.V1\nReturn code 2\n");
  }
  // All the runs above share one folder, so this one check covers each of them.
  EXPECT_FALSE(dir.exists("OUT.US1"));
}

TEST(KrmProgram, HeadersThatGiveNoSeries) {
  // A corrected file that never repeats its volume-1 text ends at the end
  // of its input; a style-6 header without its coordinate line stops at
  // the line in its place.  Neither leaves a file, and a run that converts
  // no series fails.
  kt::TempDir dir;
  // The date line of the style-6 header below. The line after it names the data type, and the one
  // after that stands where the coordinate line is expected.
  const std::string date = " YEAR=1971 JULIAN DAY= 40 HOUR= 6 MINUTE= 0 SECOND= 0 COMPONENT= N";
  struct Case {
    std::string input;
    int status;
    std::string tail;
  };
  // Only the end of the console text is compared, because the banner and the progress lines before
  // it are not what these cases are about.
  for (const Case& c :
       {Case{"CORRECTED ACCELEROGRAM DATA\nx\n", 2, "\n\n    End of input file.\n \n"},
        Case{"A\nB\n EARTHQUAKE OF X\n" + date + "\n DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA\n" +
                 " NO OF (TIME,ACCEL) POINTS= 100\n",
             2, "\n    Confused at line #       2.  Ending run. ***\n\nReturn code 2\n"}}) {
    dir.write("IN.V2", c.input);
    kt::ProgramRun r = krm(dir, {"OUT.", "IN.V2"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.ends_with(c.tail)) << r.out;
    EXPECT_FALSE(dir.exists("OUT.US1"));
    EXPECT_FALSE(dir.exists("OUT.AS0"));
  }
}

}  // namespace

namespace {

// One CSMIP volume-1 series of N (time, acceleration) pairs: the time k*0.005
// and the value V0 + k*0.001 in g/10.
std::string csmip_series(int chan, const std::string& orientation, int n, float v0, const std::string& npoints = "") {
  std::string s =
      "UNCORRECTED ACCELEROGRAM DATA              PROCESSED: 07/16/98, CDMG 13160\r\n"
      "TEST EARTHQUAKE\r\n"
      "JUNE 28, 1992 08:05 PDT                 (ORIGIN(USGS): 06/28/92, 15:05:30.5 UTC)\r\n"
      "13160-S1690-92184.03\r\n"
      "STATION NO. 13160   33.634N, 117.902W     SMA-1  S/N 1690\r\n"
      "TEST STATION\r\n"
      "CHAN  " +
      std::to_string(chan) + ": " + orientation +
      "\r\n"
      "TEST EARTHQUAKE     JUNE 28, 1992 08:05 PDT\r\n"
      "HYPOCENTER(CIT/USGS): 34.201N,116.826W, H=7KM.     ML=6.6(NEIC)\r\n"
      "INSTR PERIOD =  .0388 SEC,  DAMPING =  .561,  SENSITIVITY = 1.77 CM/G.\r\n"
      "NO. OF POINTS =  " +
      (npoints.empty() ? plat::fmt_i(n, 5) : npoints) +
      "  RECORD LENGTH = 0.025 SEC\r\n"
      "UNITS OF UNCOR ACCEL ARE SEC AND G/10.\r\n"
      "RMS ACCEL OF COMPLETE RECORD =  .006 G.\r\n";
  for (int i = 0; i < 7; ++i)
    s += "    1    1    1    3    3    0    1    1    1 2048    0    0    0    0    0    0\r\n";
  for (int i = 0; i < 7; ++i)
    s += "      .039      .561    59.998      .006     1.000     1.770     -.055    15.992\r\n";
  // Five pairs of two 7-column numbers fill a line of 70 columns. The last line may be shorter: N
  // = 6 gives a line of five pairs and a line of one, and N = 0 gives no value line at all.
  std::string line;
  for (int k = 0; k < n; ++k) {
    line += plat::fmt_f(static_cast<float>(k) * 0.005f, 7, 3) + plat::fmt_f(v0 + static_cast<float>(k) * 0.001f, 7, 3);
    if (k % 5 == 4 || k == n - 1) {
      s += line + "\r\n";
      line.clear();
    }
  }
  return s + "/&  ----------  END OF DATA FOR CHANNEL  " + std::to_string(chan) + "  ----------\r\n";
}

// The first N lines of TEXT.
std::string first_lines(const std::string& text, int n) {
  // TEXT must hold at least N line ends. When find comes to the end it returns npos, and npos + 1
  // is 0, so the count would start again from the top of the text.
  std::size_t p = 0;
  for (int k = 0; k < n; ++k) p = text.find('\n', p) + 1;
  return text.substr(0, p);
}

// An SMC file with its run date (the last comment record) masked.
std::string masked(const std::string& smc) {
  // The date differs from day to day, so two runs can be compared only without it. Everything up
  // to the key and from the line end on is kept, and a text without the key comes back as it is.
  const std::string key = "|   program on ";
  std::size_t p = smc.find(key);
  if (p == std::string::npos) return smc;
  std::size_t e = smc.find('\n', p);
  return smc.substr(0, p) + key + "<date>." + smc.substr(e);
}

// The names at the top level of DIR; a folder counts as one name and its contents are not listed.
// The tests compare the result with lists written in sorted order, so the order matters as well as
// the names.
std::vector<std::string> listing(const kt::TempDir& dir) { return dir.names(); }

// The 27 header lines expected for channel 1 of csmip_series with six pairs. Several numbers are
// derived from the input: 180 is the day of the year of June 28 in the leap year 1992 (152 days to
// the end of May, plus 28), 12 is twice the six pairs, and 25.77320 is 1 / 0.0388, the inverse of
// the instrument period. The hour 1505 comes from the UTC origin time, not from the local 08:05.
// Four comment lines follow in the file, which makes 31 lines before the values.
const std::string kHeader1 =
    "1 UNCORRECTED ACCELEROGRAM\n"
    "*\n"
    "*\n"
    "GMT  1992  06  28    1505 TEST EARTHQUAKE\n"
    "Moment Mag=          Ms=          Ml=         \n"
    "station = TEST STATION                   component=90      \n"
    "epicentral dist =                pk acc =         \n"
    "inst type=SMA-1      data source = CSMIP                         \n"
    "*\n*\n*\n"
    "    -32768      1992       180        15         5        30        30      1690\n"
    "    -32768    -32768    -32768    -32768        90        90       101         4\n"
    "        12    -32768    -32768    -32768    -32768    -32768    -32768    -32768\n"
    "    -32768    -32768    -32768    -32768    -32768     13160    -32768    -32768\n"
    "    -32768    -32768    -32768    -32768    -32768    -32768    -32768    -32768\n"
    "    -32768    -32768    -32768    -32768    -32768    -32768    -32768    -32768\n"
    "  0.1700000E+39  0.1700000E+39  0.3420100E+02  0.1168260E+03  0.7000000E+01\n"
    "  0.1700000E+39  0.1700000E+39  0.6600000E+01  0.1700000E+39  0.1700000E+39\n"
    "  0.3363400E+02  0.1179020E+03  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.2577320E+02  0.5610000E+00  0.1770000E+01  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n"
    "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39\n";

// Compares both output files in full, so that a change in any header field, in the conversion or
// in the number layout shows. The second series differs in orientation and sign, to show that
// nothing is carried over from the first.
TEST(KrmProgram, TwoSeriesCsmipFile) {
  kt::TempDir dir;
  dir.write("TWO.V1", csmip_series(1, " 90 DEG", 6, 0.010f) + csmip_series(2, "UP", 6, -0.020f));
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "two.v1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"OUT.US1", "OUT.US2", "TWO.V1"}));
  // Times stay as they are and accelerations go from g/10 to cm/sec/sec by the factor 98.0665:
  // 0.010 becomes 0.980665, and the sixth value, 0.015, becomes 1.4710. A line holds eight numbers
  // of ten columns, so six pairs make one full line and one of four numbers.
  const std::string data1 =
      " 0.0000E+0 9.8066E-1 5.0000E-3 1.0787E+0 1.0000E-2 1.1768E+0 1.5000E-2 1.2749E+0\n"
      " 2.0000E-2 1.3729E+0 2.5000E-2 1.4710E+0\n";
  EXPECT_EQ(masked(dir.read("OUT.US1")), kHeader1 +
                                             "| This is the first time series from the CSMIP-format,\n"
                                             "|   vol 1 file named: TWO.V1,\n"
                                             "|   which was reformatted to SMC format via the KRM (18apr95 version)\n"
                                             "|   program on <date>.\n" +
                                             data1);
  // The second header is the first with two places changed. Each replacement has the length of the
  // text it replaces (18 and 30 characters), so the fixed columns after it do not move.
  std::string header2 = kHeader1;
  header2.replace(header2.find("component=90      "), 18, "component=UP      ");
  // The 101 is part of the search text, so that the pair of 90s is found in its own line; a
  // vertical component has 0 in both places.
  header2.replace(header2.find("        90        90       101"), 30, "         0         0       101");
  // A negative number fills its ten columns, so it follows the time before it without a blank.
  const std::string data2 =
      " 0.0000E+0-1.9613E+0 5.0000E-3-1.8633E+0 1.0000E-2-1.7652E+0 1.5000E-2-1.6671E+0\n"
      " 2.0000E-2-1.5691E+0 2.5000E-2-1.4710E+0\n";
  EXPECT_EQ(masked(dir.read("OUT.US2")), header2 +
                                             "| This is the 2nd time series from the CSMIP-format,\n"
                                             "|   vol 1 file named: TWO.V1,\n"
                                             "|   which was reformatted to SMC format via the KRM (18apr95 version)\n"
                                             "|   program on <date>.\n" +
                                             data2);
  // The console: the series announced, the empty third series ends the run.
  EXPECT_NE(r.out.find("\n    Reading 2nd time series from the input file, transfering info\n"
                       "       to the SMC-format output file named:\n       OUT.US2\n"
                       "    Reading header lines beginning at line #      30\n"),
            std::string::npos)
      << r.out;
  // The program learns that there are no more series only by trying to read another one. It
  // announces OUT.US3, finds no header and ends normally; the folder listing above shows that no
  // such file is left. The 30 and 60 are the lines of one and of two series: 27 header lines, 2
  // value lines and 1 end line each.
  EXPECT_NE(r.out.find("    Reading 3rd time series from the input file, transfering info\n"
                       "       to the SMC-format output file named:\n       OUT.US3\n"
                       "    Reading header lines beginning at line #      60\n\n    End of input file.\n \n"),
            std::string::npos)
      << r.out;
  // The maximum is the sixth sample of series 1: 0.015 * 98.0665 = 1.471, at 5 * 0.005 = 0.025
  // seconds.
  EXPECT_NE(r.out.find("    Reading time series values beginning at line #      28\n"
                       "       Number of time-series samples indicated in header  =       6\n"
                       "       Number of time-series values = 2*number of samples =      12\n"
                       "       Maximum value=     1.471 at  0.025 seconds.\n"),
            std::string::npos)
      << r.out;
}

// How the names of the second and later files follow from the output argument. A stem gets US1 to
// US9 and then U10, which keeps three letters after the point; a name that ends in a number goes
// on from it, with EQ.101 after EQ.1; without an output name the files are newfile.sm1 and so on.
// In sub/out the folder keeps its case while the file name is put in upper case.
TEST(KrmProgram, OutputNameSequences) {
  struct Case {
    std::vector<std::string> args;
    int series;
    std::vector<std::string> names;
  } cases[] = {
      {{"OUT.", "IN.V1"},
       10,
       {"OUT.U10", "OUT.US1", "OUT.US2", "OUT.US3", "OUT.US4", "OUT.US5", "OUT.US6", "OUT.US7", "OUT.US8", "OUT.US9"}},
      {{"IN.V1"}, 2, {"newfile.sm1", "newfile.sm2"}},
      {{"EQ.1", "IN.V1"}, 3, {"EQ.1", "EQ.101", "EQ.102"}},
      {{"sub/out", "IN.V1"}, 2, {"sub/OUT.US1", "sub/OUT.US2"}},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    // Made for each case, not just for the one that writes into it, so that the count of names
    // below is the same sum for all.
    std::filesystem::create_directory(dir.file("sub"));
    std::string in;
    for (int k = 1; k <= c.series; ++k) in += csmip_series(k, "UP", 5, 0.001f * static_cast<float>(k));
    dir.write("IN.V1", in);
    kt::ProgramRun r = krm(dir, c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << r.out;
    for (const std::string& n : c.names) EXPECT_TRUE(dir.exists(n)) << n;
    // Checking that the expected names exist would not notice an extra file. The total does: for
    // two series in the folder, the input, the folder and two files make 4 = 2 + 2.
    std::vector<std::string> all = listing(dir);
    std::vector<std::string> sub;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("sub")))
      sub.push_back("sub/" + e.path().filename().string());
    all.insert(all.end(), sub.begin(), sub.end());
    EXPECT_EQ(all.size(), c.names.size() + 2) << c.args[0];  // the input and the folder
  }
  // The tenth series is announced and named in its comment as "10-th".
  kt::TempDir dir;
  // Ten series are needed because the first three ordinals are words or short forms ("first",
  // "2nd", "3rd"), and the tenth also takes the other form of the file name.
  std::string in;
  for (int k = 1; k <= 10; ++k) in += csmip_series(k, "UP", 5, 0.001f);
  dir.write("IN.V1", in);
  kt::ProgramRun r = krm(dir, {"OUT.", "IN.V1"});
  EXPECT_NE(r.out.find("    Reading 10-th time series from the input file,"), std::string::npos);
  EXPECT_NE(dir.read("OUT.U10").find("| This is the 10-th time series from the"), std::string::npos);
}

// The first name can be made from this stem and the second cannot, so the refusal comes after
// series 1 is finished. That file stays, and the status is still 2 because series 2 is lost.
TEST(KrmProgram, NewNameRefusal) {
  kt::TempDir dir;
  dir.write("TWO.V1", csmip_series(1, "UP", 5, 0.01f) + csmip_series(2, "UP", 5, 0.01f));
  kt::ProgramRun r = krm(dir, {"STATIONAB.", "TWO.V1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"STATIONAB.US1", "TWO.V1"}));
  const std::string refusal =
      "\n\n*** Sorry, but KRM cannot make a new output file name from STATIONAB.US1\n    Ending run. ***\n"
      "Return code 2\n";
  EXPECT_TRUE(r.out.ends_with(refusal)) << r.out;
  // The same stem on a one-series file: one file, a normal end.
  kt::TempDir one;
  // With a single series no further name is needed at the end of the input, so the stem that
  // failed above is accepted.
  one.write("ONE.V1", csmip_series(1, "UP", 5, 0.01f));
  r = krm(one, {"STATIONAB.", "ONE.V1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(listing(one), (std::vector<std::string>{"ONE.V1", "STATIONAB.US1"}));
}

TEST(KrmProgram, NumbersThatComeRoundAgainAreRefused) {
  // After OUT.999 the count goes on at OUT.000; the thousand-and-first series
  // would overwrite the first.
  kt::TempDir dir;
  // The same series is used throughout, as only the names and the order of the files matter here.
  const std::string one = csmip_series(1, "UP", 5, 0.01f);
  std::string in;
  for (int k = 0; k < 1001; ++k) in += one;
  dir.write("IN.V1", in);
  // Series 1 goes to OUT.998, series 2 to OUT.999, series 3 to OUT.000, and series 1000 to
  // OUT.997. The next number would be 998 again.
  kt::ProgramRun r = krm(dir, {"out.998", "IN.V1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(
      r.out.ends_with("\n\n*** Sorry, but KRM cannot make a new output file name from OUT.998\n"
                      "    Ending run. ***\nReturn code 2\n"));
  // The thousand files written and the input.
  EXPECT_EQ(listing(dir).size(), 1001u);
  // The first file must still say that it holds the first series: that is the proof that the
  // refusal came before anything was written over it.
  EXPECT_NE(dir.read("OUT.998").find("| This is the first time series"), std::string::npos);
  EXPECT_TRUE(dir.exists("OUT.000"));
  EXPECT_TRUE(dir.exists("OUT.997"));
}

// The line on standard error when the units line of the sample series
// (line 12) is refused: what KRM reads instead.
const std::string kUnitsRefused =
    "krm: IN.V1: line 12: KRM converts only the units lines \"UNITS ARE SEC AND G/10\" and \"UNITS OF UNCOR "
    "ACCEL ARE SEC AND G/10\" (SECONDS for SEC allowed); the layouts KRM (18apr95) reads, with their units: "
    "CIT/EERL, USC and CSMIP (CDMG) volume 1 in g/10 and volume 2 in cm/sec/sec, cm/sec, cm; NEMB style 4 "
    "volume 2 in cm/sec/sec, cm/sec, cm; NEMB style 5 volume 1 in g/10; NEMB style 6 volume 1 in cm/sec**2 "
    "and volume 2 in cm/sec**2, cm/sec, cm; NEMB/PELX digitizer volume 1 in g/10\n";

TEST(KrmProgram, FailedSeriesLeaveNoFile) {
  struct Case {
    std::string name, input;
    int status;
    std::vector<std::string> files;
    std::string console;
    // Empty unless a case gives it, and compared for every case, so a stray message on standard
    // error makes the test fail.
    std::string err = "";  // standard error: the cause of a refused input
  } cases[] = {
      {"ends inside the values of series 2",
       first_lines(csmip_series(1, "UP", 6, 0.01f) + csmip_series(2, "UP", 6, 0.01f), 58),
       2,
       {"IN.V1", "OUT.US1"},
       "*** Warning, abnormal end of input file. ***"},
      {"ends after the title line of series 2",
       first_lines(csmip_series(1, "UP", 6, 0.01f), 29) + first_lines(csmip_series(2, "UP", 6, 0.01f), 1),
       2,
       {"IN.V1", "OUT.US1"},
       "\n    Reading trailer lines beginning at line #      30\n\n"
       "    Reading 2nd time series from the input file, transfering info\n"
       "       to the SMC-format output file named:\n       OUT.US2\n"
       "    Reading header lines beginning at line #      30\n\n    End of input file.\n \n"},
      {"ends at the first value line",
       first_lines(csmip_series(1, "UP", 6, 0.01f), 27),
       2,
       {"IN.V1"},
       "*** Warning, abnormal end of input file. ***"},
      {"a last value line without its last pair",
       csmip_series(1, "UP", 6, 0.01f, "    7"),
       2,
       {"IN.V1"},
       "\n*** Sorry!  Read error at line #      29. *** \n"},
      {"unknown value layout",
       csmip_series(1, "UP", 0, 0.01f, "    8") +
           " 0.000000 0.100000 0.200000 0.300000 0.400000 0.500000 0.600000 0.700000\r\n",
       2,
       {"IN.V1"},
       "Cannot recognize the format"},
      {"no number of points",
       [] {
         std::string s = csmip_series(1, "UP", 5, 0.01f);
         // The misspelt words have the same 13 characters, so the rest of the line keeps its
         // columns and only the search for the count can fail.
         s.replace(s.find("NO. OF POINTS"), 13, "NO. OF PIONTS");
         return s;
       }(),
       2,
       {"IN.V1"},
       "*** WOE: abnormal end."},
      {"too many values", csmip_series(1, "UP", 2, 0.01f, "1100000000"), 2, {"IN.V1"}, "*** WOE: abnormal end."},
      {"unknown units",
       [] {
         std::string s = csmip_series(1, "UP", 5, 0.01f);
         // Both texts have 12 characters; the layout of the header stays valid and the units alone
         // are refused.
         s.replace(s.find("SEC AND G/10"), 12, "CM/SEC/SEC  ");
         return s;
       }(),
       2,
       {"IN.V1"},
       "does not (yet) know how to interpret the units given",
       kUnitsRefused},
      {"units in g",
       [] {
         std::string s = csmip_series(1, "UP", 5, 0.01f);
         // Units that differ from the accepted ones by a factor of ten. If they were read as g/10,
         // the values would come out ten times too small without any sign of it, so the run has to
         // stop.
         s.replace(s.find("SEC AND G/10"), 12, "SEC AND G   ");
         return s;
       }(),
       2,
       {"IN.V1"},
       "does not (yet) know how to interpret the units given",
       kUnitsRefused},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    dir.write("IN.V1", c.input);
    kt::ProgramRun r = krm(dir, {"OUT.", "IN.V1"});
    EXPECT_EQ(r.status, c.status) << c.name << r.out;
    // The whole listing is compared, so a file begun and left behind is caught under whatever name
    // it has.
    EXPECT_EQ(listing(dir), c.files) << c.name;
    EXPECT_NE(r.out.find(c.console), std::string::npos) << c.name << r.out;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// The lines of TEXT, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> ls;
  for (std::size_t p = 0; p < text.size();) {
    // A last line without a line end is kept as it stands: find gives npos there, and the minimum
    // takes the last character instead. An empty text does not enter the loop, so size() - 1 is
    // not reached with size 0.
    const std::size_t e = std::min(text.find('\n', p), text.size() - 1);
    ls.push_back(text.substr(p, e + 1 - p));
    p = e + 1;
  }
  return ls;
}

// A sample file with changes: its first LINES lines (0: all), line K (from
// 1) replaced by TEXT and a CR-LF (none when K is 0), INSERT put before
// line AT (from 1; 0: nothing).
struct Edit {
  int lines = 0;
  int k = 0;
  std::string text = "";
  int at = 0;
  std::vector<std::string> insert = {};
};

// The changes are made in a fixed order: cut, replace, insert. K and AT thus count the lines of
// the sample, and K must lie within the lines that are kept. The replacement does not change the
// number of lines, so AT is still right after it.
std::string edited(const std::string& sample, const Edit& e) {
  std::vector<std::string> ls = lines_of(kt::slurp(kTestData + "/" + sample));
  // LINES must not be more than the sample has, as resize would add empty strings without line
  // ends.
  if (e.lines > 0) ls.resize(static_cast<std::size_t>(e.lines));
  // An empty TEXT gives a blank line, which is how the cases below blank out a value line.
  if (e.k > 0) ls[static_cast<std::size_t>(e.k - 1)] = e.text + "\r\n";
  std::vector<std::string> more;
  for (const std::string& l : e.insert) more.push_back(l + "\r\n");
  if (e.at > 0) ls.insert(ls.begin() + e.at - 1, more.begin(), more.end());
  std::string s;
  for (const std::string& l : ls) s += l;
  return s;
}

// A series is kept when its file holds every value its header announces,
// whatever happens later in the run, and then it is the file a whole run
// writes; a run that loses a series, or that converts none, ends with
// status 2.  The sample files: NEWPORT.RAW holds three volume-1 channels
// (header lines 1-27, values 28-2443, end line 2444, then 2445-4888 and
// 4889-7332); the CDMG volume-2 file holds three channels of three series
// each (channel 1: header 1-46, acceleration 47-453, velocity 455-861,
// displacement 863-1269, end line 1270; channel 2 from 1271, its
// acceleration values from 1317).
TEST(KrmProgram, SeriesKeptWholeOrLost) {
  const std::string v1 = "NEWPORT.RAW", v2 = "ce36456p_CE36456.V2";
  // The files of whole runs on the two samples, by name.
  std::map<std::string, std::string> whole;
  // The two samples write different names (US files for volume 1; AS, VS and DS files for volume
  // 2), so one map can hold the files of both runs.
  for (const auto& [sample, in] : {std::pair{v1, "IN.V1"}, std::pair{v2, "IN.V2"}}) {
    kt::TempDir dir;
    dir.write(in, edited(sample, {}));
    ASSERT_EQ(krm(dir, {"OUT.", in}).status, 0);
    for (const std::string& name : listing(dir))
      if (name != in) whole[name] = masked(dir.read(name));
  }
  // Three files from the volume-1 sample and three for each of the three channels from the
  // volume-2 sample: 3 + 9.
  ASSERT_EQ(whole.size(), 12u);

  const std::string eof = "\n    End of input file.\n \n";
  const std::string cut = "*** Warning, abnormal end of input file. ***\n";
  const std::string woe2 = "\n*** WOE: abnormal end.\n    Ending run in subroutine WOE.\n\nReturn code 2\n";
  // LINE is text already padded to eight columns, since the console prints the number
  // right-aligned.
  auto read_error = [&](const char* line) {
    return std::string("\n*** Sorry!  Read error at line #") + line + ". *** \n" + woe2;
  };
  const std::vector<std::string> us1 = {"OUT.US1"}, us12 = {"OUT.US1", "OUT.US2"};
  const std::vector<std::string> as1 = {"OUT.AS1"}, ch1 = {"OUT.AS1", "OUT.DS1", "OUT.VS1"};
  // Without its line feeds the sample is one long line, so the program meets the end of the input
  // while it is still reading the first header.
  std::string cr_only = edited(v1, {});
  cr_only.erase(std::remove(cr_only.begin(), cr_only.end(), '\n'), cr_only.end());
  struct Case {
    std::string in, what, input;
    int status;
    std::vector<std::string> files;  // besides the input
    std::string console;             // the end of the console text
  } cases[] = {
      // Volume 1.
      {"IN.V1", "ends after channel 2's end line", edited(v1, {4888}), 0, us12, eof},
      {"IN.V1", "cut inside channel 2's header lines", edited(v1, {2455}), 2, us1, eof},
      {"IN.V1", "cut before channel 2's first value line", edited(v1, {2471}), 2, us1, cut + " \n"},
      {"IN.V1", "cut inside channel 2's values", edited(v1, {3000}), 2, us1,
       "       Number of time-series values = 2*number of samples =   24160\n\n" + cut +
           "       Maximum value=     6.669 at  3.684 seconds.\n"
           "       Minimum value=    -9.218 at 11.946 seconds.\n"
           "       First value=      -1.275 at  0.000 seconds.\n"
           "       Last value=       -3.923 at 13.153 seconds.\n"
           "       Minimum time interval =  0.39997E-02 at the       830-th sample.\n"
           "       Maximum time interval =  0.60005E-02 at the      2495-th sample.\n \n"},
      {"IN.V1", "cut in the middle of a line", edited(v1, {}).substr(0, 528306 / 2), 2, us1, read_error("    3665")},
      {"IN.V1", "CR-only line ends", cr_only, 2, {}, "    Reading header lines beginning at line #       1\n" + eof},
      {"IN.V1", "a blank value line in channel 2", edited(v1, {0, 3000}), 2, us1, read_error("    3000")},
      {"IN.V1",
       "a value line of channel 1 cut short",
       edited(v1, {0, 100, "  4.999  -.027  5.004  -.027  5.009  -.027  5.014  -.027  5.019"}),
       2,
       {},
       read_error("     100")},
      {"IN.V1", "no end line within 100 trailer lines",
       edited(v1, {0, 0, "", 2444, std::vector<std::string>(100, "NO END")}), 2, us1,
       "\n*** Sorry!  But KRM cannot distinguish the end of the trailer lines\n"
       "    from the beginning of the next set of header lines.  This set of\n"
       "    trailers begins at line  number    2444 in the input file. ***\n" +
           woe2},
      // Volume 2.
      {"IN.V2", "ends after channel 1's end line", edited(v2, {1270}), 0, ch1, eof},
      {"IN.V2", "empty lines after channel 1's end line", edited(v2, {1270}) + "\r\n\r\n", 0, ch1, eof},
      {"IN.V2", "cut inside the velocity values", edited(v2, {600}), 2, as1,
       "       Number of time-series samples indicated in header  =    3251\n\n" + cut +
           "       Maximum value=    22.769 at 10.800 seconds.\n"
           "       Minimum value=   -28.253 at 11.100 seconds.\n"
           "       First value=      -0.052 at  0.000 seconds.\n"
           "       Last value=       -3.159 at 23.340 seconds.\n \n"},
      {"IN.V2", "cut inside channel 2's header lines", edited(v2, {1290}), 2, ch1, eof},
      {"IN.V2", "cut before channel 2's first value line", edited(v2, {1316}), 2, ch1, cut + " \n"},
      {"IN.V2", "a blank value line in channel 2's acceleration", edited(v2, {0, 1400}), 2, ch1,
       read_error("    1400")},
      {"IN.V2", "a velocity value line cut short", edited(v2, {0, 500, "    -3.038     -.787     2.288     4.106"}), 2,
       as1, read_error("     500")},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    dir.write(c.in, c.input);
    kt::ProgramRun r = krm(dir, {"OUT.", c.in});
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
    // The input is added and the list sorted, because the listing it is compared with is in sorted
    // order.
    std::vector<std::string> files = c.files;
    files.push_back(c.in);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(listing(dir), files) << c.what;
    // A kept file must equal the one from a whole run, not merely exist. The comparison stands
    // inside EXPECT_TRUE, so a difference names the file without printing two long texts.
    for (const std::string& name : c.files)
      EXPECT_TRUE(masked(dir.read(name)) == whole[name]) << c.what << ": " << name << " is not that of a whole run";
    // On failure only the last 800 characters are printed; the minimum keeps the start from
    // passing below 0 when the console text is shorter.
    EXPECT_TRUE(r.out.ends_with(c.console)) << c.what << "\n"
                                            << r.out.substr(r.out.size() - std::min(r.out.size(), std::size_t{800}));
    EXPECT_EQ(r.err, "");
  }
}

TEST(KrmProgram, FailedWriteLeavesNoFile) {
  // Files limited to 4096 bytes: the first series' SMC file cannot be
  // written whole (the shell ignores the file-size signal, so the write fails).
  kt::TempDir dir;
  dir.write("IN.V1", csmip_series(1, "UP", 300, 0.01f) + csmip_series(2, "UP", 300, 0.01f));
  // The limit is 8 blocks of 512 bytes. The 300 pairs need 75 lines of 81 bytes, 6075 bytes
  // without the header, so the write must fail on series 1. The program's path is passed as $0,
  // and exec puts the program in place of the shell, so the status is its own; an ignored signal
  // stays ignored across exec.
  kt::ProgramRun r =
      kt::run_program("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" OUT. IN.V1", kKrm}, dir.path());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("*** C++ error number"), std::string::npos) << r.out;
  // The part written before the failure is removed, and the run does not go on to series 2.
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"IN.V1"}));
}

TEST(KrmProgram, OutputNamedAsTheInput) {
  kt::TempDir dir;
  const std::string in = csmip_series(1, "UP", 5, 0.01f);
  dir.write("IN.V1", in);
  // The two names differ only in case and become the same once they are put in upper case. The
  // input must be unchanged afterwards, byte for byte: opening it for output would have emptied
  // it.
  kt::ProgramRun r = krm(dir, {"in.v1", "IN.V1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.read("IN.V1"), in);
  EXPECT_NE(r.out.find("will not allow\n    a program to open the same file twice."), std::string::npos) << r.out;
}

// The real CSMIP file: three channels of 12080 unevenly spaced pairs.
TEST(KrmProgram, RealCsmipFile) {
  kt::TempDir dir;
  const std::string raw = kt::slurp(kTestData + "/NEWPORT.RAW");
  // The line numbers and the cut at half the size in the tests above hold for just this sample, so
  // a changed file should fail here first.
  ASSERT_EQ(raw.size(), 528306u);
  dir.write("NEWPORT.RAW", raw);
  // A file that already has the name of a fourth series. The program looks for one after the third
  // and finds the end of the input; the file must come through with its text unchanged.
  dir.write("OUT.US4", "keep me\n");
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "NEWPORT.RAW"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"NEWPORT.RAW", "OUT.US1", "OUT.US2", "OUT.US3", "OUT.US4"}));
  EXPECT_EQ(dir.read("OUT.US4"), "keep me\n");

  // The channels of the input: 27 header lines, then the pairs in 10F7.3.
  std::vector<std::vector<std::string>> channels(1);
  std::size_t p = 0;
  while (p < raw.size()) {
    // The loop needs a line end on the last line: without it e + 1 would be 0 and the reading
    // would start again.
    std::size_t e = raw.find('\n', p);
    std::string l = raw.substr(p, e - p);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    p = e + 1;
    // An end line closes its channel and opens the next one, so after the last end line an empty
    // channel is left over, which is taken off below.
    if (l.rfind("/&", 0) == 0)
      channels.emplace_back();
    else
      channels.back().push_back(l);
  }
  channels.pop_back();
  ASSERT_EQ(channels.size(), 3u);
  const char* orient[] = {"90      ", "UP      ", "360     "};
  for (int c = 0; c < 3; ++c) {
    std::string expected, rec;
    int n = 0;
    // The expected values are worked out here from the raw text, independently of the program:
    // skip the 27 header lines, cut each line into 7-column fields and take them in order as time,
    // acceleration, time and so on.
    for (std::size_t i = 27; i < channels[c].size(); ++i) {
      const std::string& l = channels[c][i];
      for (int f = 0; f < 10 && 7 * f < static_cast<int>(l.size()); ++f) {
        // Single precision is meant: the expected digits have to round as they do in the program's
        // output, and a double could differ in the last one.
        float v = std::strtof(l.substr(static_cast<std::size_t>(7 * f), 7).c_str(), nullptr);
        // The odd fields are accelerations in g/10; the even ones are times and are not converted.
        if (f % 2 == 1) v = v * 98.0665f;
        // Very small values are written as plain zero. This also covers a field such as -.000,
        // which could otherwise be printed with a minus sign.
        if (std::fabs(v) < 1.0E-9f) v = 0.0f;
        rec += plat::fmt_e(v, 10, 4, 1, 1);
        if (++n % 8 == 0) {
          expected += rec + "\n";
          rec.clear();
        }
      }
    }
    // 12080 pairs. The number is a multiple of eight (3020 lines), so no unfinished line is left
    // in rec, which the loop would not add.
    ASSERT_EQ(n, 24160);
    const std::string smc = dir.read("OUT.US" + std::to_string(c + 1));
    std::size_t start = 0;
    // Steps over the 27 header lines and the 4 comment lines to the first value.
    for (int k = 0; k < 31; ++k) start = smc.find('\n', start) + 1;
    EXPECT_EQ(smc.substr(start), expected) << c;
    const std::string head = smc.substr(0, start);
    EXPECT_NE(head.find("\nGMT  1992  06  28    1505 BIG BEAR EARTHQUAKE\n"), std::string::npos);
    // The station name fills its 30 columns and is cut at "FI"; the orientation is padded to eight
    // columns.
    EXPECT_NE(head.find("\nstation = NEWPORT BEACH - IRVINE AVE. FI component=" + std::string(orient[c]) + "\n"),
              std::string::npos)
        << c;
    EXPECT_NE(head.find("\n    -32768      1992       180        15         5        30        30      1690\n"),
              std::string::npos);
    // The number of values is twice the number of pairs.
    EXPECT_NE(head.find("\n     24160    -32768"), std::string::npos);
    EXPECT_NE(head.find("    -32768     13160    -32768    -32768\n"), std::string::npos);
    EXPECT_NE(head.find("\n  0.1700000E+39  0.1700000E+39  0.3420100E+02  0.1168260E+03  0.7000000E+01\n"),
              std::string::npos);
    EXPECT_NE(head.find("\n  0.3363400E+02  0.1179020E+03  0.1700000E+39"), std::string::npos);
    EXPECT_NE(head.find("|   vol 1 file named: NEWPORT.RAW,\n"), std::string::npos);
  }
  // The recorded times have three decimals, so the smallest step is 0.003 seconds; the digits
  // 0.30003E-02 come from subtracting two single-precision times.
  EXPECT_NE(r.out.find("       Minimum time interval =  0.30003E-02 at the      4079-th sample."), std::string::npos);
}

}  // namespace
