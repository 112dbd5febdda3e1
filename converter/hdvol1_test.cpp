// The volume-1 header block and the time-series reader.
#include "converter/hdvol1.hpp"

#include <string>
#include <vector>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "converter/rdtser.hpp"
#include "lib/profile.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Runs HDVOL1 and RDTSER on small input files written to a temporary directory, and checks the
// values returned, the console text and the records written. The helpers hdvol1 and rdtser each
// start from a fresh state, open the input on unit 3, make the call inside kt::run so that an
// ended run becomes an outcome to test, and close their units before they return. Expected records
// are built with e(), which formats a number the way the data records hold it.
std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// Leaves IN.V1 open on unit 3, so the caller has to close that unit before the next input is
// opened. An empty list makes an empty file, which is how the end of input is met on the first
// read.
void open_input(const kt::TempDir& dir, const std::vector<std::string>& lines) {
  dir.write("IN.V1", joined(lines));
  plat::OpenRequest req;
  req.readonly = true;
  EXPECT_EQ(plat::open(3, "IN.V1", req), 0);
}

// Reads one more record from unit 3 to show where the code under test stopped. A blank record
// comes back as an empty string, because npos + 1 wraps to 0, and so stays distinct from "<end>".
std::string next_line() {
  std::string l(130, ' ');
  if (plat::read_record(3, l) != 0) return "<end>";
  return l.substr(0, l.find_last_not_of(' ') + 1);
}

// The -1 values are ones HDVOL1 must replace, so a result of 0 proves that it was set. NLINE
// starts at 1 because the first header line is already in the line buffer when the call is made.
struct Block {
  kt::Outcome o;
  int iend = -1, nsamp = -1, dtype = -1, nline = 1;
  float dt = kRealNull, scale = 1.0f, style = 0.0f;
  std::string next;
};

// Calls HDVOL1 as a reader would that has already taken the first line: lines[0] goes in through
// the buffer and the rest through the file. The list therefore must not be empty.
Block hdvol1(const std::vector<std::string>& lines, float style) {
  kt::fresh();
  install_profile(kConverterProfile);
  SMCNUL(kt::krm_context(), kIntNull, kRealNull);
  kt::TempDir dir;
  open_input(dir, std::vector<std::string>(lines.begin() + 1, lines.end()));
  Block b;
  b.style = style;
  // The buffer is brought to exactly 130 columns, padded with blanks or cut, the same width
  // next_line uses.
  std::string line = (lines[0] + std::string(130, ' ')).substr(0, 130);
  b.o = kt::run([&] {
    HDVOL1(kt::krm_context(), 3, 6, 0, "KRM", kIntNull, kRealNull, line, b.style, b.nline, b.iend, b.nsamp, b.dtype,
           b.dt, b.scale);
  });
  // Has to come after the call and before the close, since it reads from the position HDVOL1 left
  // on unit 3.
  b.next = next_line();
  plat::close(3);
  return b;
}

// Each line carries its own number, so a block that is read one line short or long shows up in the
// record that follows it.
std::vector<std::string> numeric(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("    " + std::to_string(i));
  return v;
}

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The expected NLINE is the text lines plus the numeric lines. With five text lines, style 3 gives
// 5 + 14 = 19 and style 1 gives 5 + 13 = 18. Each blank line in the second place of style 1 adds
// one, as the loop counter is set back and the place is read again: 19 with one blank, 20 with
// two. The tabular case has twelve text lines and one numeric line, hence 13.
TEST(Hdvol1, NumericLinesByStyle) {
  const std::vector<std::string> text = {"  UNCORRECTED ACCELEROGRAM DATA", "NAME", "", "NO. OF POINTS = 12",
                                         "RMS ACCEL"};
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    float style;
    int nline;
    std::string next;
  } cases[] = {
      {"csmip", with(text, with(numeric(14), {"VALUES"})), 3.0f, 19, "VALUES"},
      {"eerl", with(text, with(numeric(13), {"VALUES"})), 1.0f, 18, "VALUES"},
      {"eerl, blank second",
       with(text, {"    1", "", "    2", "    3", "    4", "    5", "    6", "    7", "    8", "    9", "   10",
                   "   11", "   12", "   13", "VALUES"}),
       1.0f, 19, "VALUES"},
      {"eerl, two blanks",
       with(text, {"    1", "", "", "    2", "    3", "    4", "    5", "    6", "    7", "    8", "    9", "   10",
                   "   11", "   12", "   13", "VALUES"}),
       1.0f, 20, "VALUES"},
      {"tabular",
       with({"", "STA", "", "", "", "", "", "NO. OF POINTS = 12", "", "", "", "RMS ACCLN"}, {"    1", "VALUES"}), 5.0f,
       13, "VALUES"},
  };
  for (const Case& c : cases) {
    Block b = hdvol1(c.lines, c.style);
    EXPECT_FALSE(b.o.ended) << c.name << b.o.console;
    EXPECT_EQ(b.iend, 0) << c.name;
    EXPECT_EQ(b.nline, c.nline) << c.name;
    EXPECT_EQ(b.next, c.next) << c.name;
    EXPECT_EQ(b.nsamp, 12) << c.name;
    EXPECT_EQ(b.dtype, 0);
    // The expected text has one leading blank less than the strings HDVOL1 writes, because the
    // first column of a record does not appear on the console. It stops without a line end since
    // the second "(none)" is the last record when IECHO is 0.
    EXPECT_NE(b.o.console.find("       Info retrieved from input integer header lines:\n          (none)\n"
                               "       Info retrieved from input real header lines:\n          (none)"),
              std::string::npos)
        << c.name;
  }
}

// The header has 13 text lines, and the rate is put in the ninth numeric line, where HDVOL1 looks
// for it in style 7. The rate is printed before it is judged, so the refused cases also show a
// value: "200" prints as 200.00 but lacks the decimal point, and "1.0" fails because the rate must
// be greater than 1.
TEST(Hdvol1, DigitizerSamplingRate) {
  std::vector<std::string> head = {"* DROMLIK FILE: A"};
  for (int i = 2; i <= 12; ++i) head.push_back("x");
  head.push_back("");
  struct Case {
    std::string rate;
    bool ok;
    std::string shown;
  } cases[] = {{"200.", true, "   200.00    "},
               {"200", false, "   200.00    "},
               {"x", false, "   0.0000    "},
               {"1.0", false, "   1.0000    "},
               {"", false, "   0.0000    "}};
  for (const Case& c : cases) {
    std::vector<std::string> nums = numeric(14);
    // Index 8 is the ninth line, the one reached when the loop counter in HDVOL1 is 9.
    nums[8] = c.rate;
    Block b = hdvol1(with(head, nums), 7.0f);
    EXPECT_NE(b.o.console.find("          Sampling rate =" + c.shown + " sps."), std::string::npos) << b.o.console;
    if (c.ok) {
      EXPECT_FALSE(b.o.ended);
      EXPECT_EQ(b.dt, 1.0f / 200.0f);
    } else {
      EXPECT_TRUE(b.o.ended) << c.rate;
      EXPECT_EQ(b.o.status, 2);
      EXPECT_NE(b.o.console.find("*** Sorry, invalid sampling rate.  Ending run. ***\nReturn code 2\n"),
                std::string::npos);
    }
  }
}

// Style 3 wants 14 numeric lines and gets 5. The ten lines present are counted, and so is the read
// that fails, which makes NLINE 11.
TEST(Hdvol1, EndOfInputInTheNumericLines) {
  Block b = hdvol1(with({"  UNCORRECTED ACCELEROGRAM DATA", "NAME", "", "NO. OF POINTS = 12", "RMS ACCEL"}, numeric(5)),
                   3.0f);
  EXPECT_FALSE(b.o.ended);
  EXPECT_EQ(b.iend, 2);
  EXPECT_EQ(b.nline, 11);
  // The expected ending is 24 characters long. That it comes last shows that HDVOL1 returned
  // without writing its summary of the header lines.
  EXPECT_EQ(b.o.console.substr(b.o.console.size() - 24), "\n\n    End of input file.");
}

// ---------------------------------------------------------------- RDTSER

// What RDTSER found, with the run's outcome and the data records written.
struct Series : SeriesResult {
  kt::Outcome o;
  std::string smc;  // the data records written
  // Starts at 0, unlike in Block, because no value line has been read before the call.
  int nline = 0;
};

// NVALS counts numbers, not pairs: five (x,y) pairs are 10 numbers with NPER 2. NPER 1 means
// values alone, with times made from DT. IDISC 1 keeps the times of pairs out of the output.
Series rdtser(const std::vector<std::string>& lines, int nvals, int nper, float style = 0.0f, int volume = 1,
              float dt = kRealNull, float scale = 1.0f, int idisc = 0) {
  kt::fresh();
  install_profile(kConverterProfile);
  kt::TempDir dir;
  open_input(dir, lines);
  plat::OpenRequest req;
  req.disp = plat::Disp::Unknown;
  EXPECT_EQ(plat::open(4, "OUT.US1", req), 0);
  Series s;
  std::string line(130, ' ');
  float buf[100];
  const SeriesSetup in{3, 4, 6, 0, style, volume, nvals, dt, nper, idisc, scale};
  // The same object is passed twice, as the line counter and, through its base SeriesResult, as
  // the place for the results.
  s.o = kt::run([&] { RDTSER(in, s.nline, s, buf, line); });
  plat::close(3);
  // Unit 4 is closed before OUT.US1 is read back, and both units must be free again because
  // several tests call this helper more than once.
  plat::close(4);
  s.smc = dir.read("OUT.US1");
  return s;
}

// Ten columns, four decimals and a one-digit exponent: 3 becomes " 3.0000E+0". Eight such fields
// make a full data record.
std::string e(float v) { return plat::fmt_e(v, 10, 4, 1, 1); }

// The layout is told from where the decimal points stand. In 10f7.3 they are in columns 4, 11, 18
// and so on, with 1x one column further right, and in 8f10.3 in columns 7, 17, 27 and so on. A
// line that fits two layouts is refused just like one that fits none.
TEST(Rdtser, LayoutRecognition) {
  const std::string f7 = "   .000   .016   .005   .016   .010   .016   .015   .016   .020   .016";
  const std::string f7x = "    .000   .016   .005   .016   .010   .016   .015   .016   .020   .016";
  std::string both(80, ' ');
  // Points in columns 7 to 77 by tens and 4 to 67 by sevens satisfy both layouts at once; column
  // 67 belongs to both sets.
  for (int c = 7; c <= 77; c += 10) both[static_cast<std::size_t>(c - 1)] = '.';
  for (int c = 4; c <= 67; c += 7) both[static_cast<std::size_t>(c - 1)] = '.';
  std::string p23(80, ' ');
  // Sets two neighbouring columns for each field, 4 and 5, 11 and 12 and so on, so that the line
  // fits 10f7.3 with and without the leading blank.
  for (int c = 4; c <= 67; c += 7) p23[static_cast<std::size_t>(c - 1)] = p23[static_cast<std::size_t>(c)] = '.';
  const std::string f10 = "     0.000     1.500     2.000    -1.250     4.000     5.000     6.000     7.125";
  struct Case {
    std::string name, line;
    float style;
    int volume;
    bool ok;
    std::string first;  // the first data record
  } cases[] = {
      {"10f7.3", f7, 0, 1, true,
       e(0) + e(0.016f) + e(0.005f) + e(0.016f) + e(0.010f) + e(0.016f) + e(0.015f) + e(0.016f)},
      {"1x,10f7.3", f7x, 0, 1, true,
       e(0) + e(0.016f) + e(0.005f) + e(0.016f) + e(0.010f) + e(0.016f) + e(0.015f) + e(0.016f)},
      {"8f10.3", f10, 0, 1, true, e(0) + e(1.5f) + e(2) + e(-1.25f) + e(4) + e(5) + e(6) + e(7.125f)},
      {"10e13.6",
       "  0.00000E+00  1.50000E+00  2.00000E-01  1.00000E+01     1234567  3.0          4.0     "
       "     5.0          6.0          7.0",
       7.0f, 1, true, e(0) + e(1.5f) + e(0.2f) + e(10) + e(1.234567f) + e(3) + e(4) + e(5)},
      {"8f10.3 with 10f7.3 points", both, 0, 1, false, ""},
      {"10f7.3 with 1x,10f7.3 points", p23, 0, 1, false, ""},
      {"unknown", "1 2 3 4 5 6 7 8", 0, 1, false, ""},
      {"8f10.6", "  0.000000  0.100000  0.200000  0.300000  0.400000  0.500000  0.600000  0.700000", 0, 1, false, ""},
      {"8f9.6", " 0.000000 0.100000 0.200000 0.300000 0.400000 0.500000 0.600000 0.700000", 0, 1, false, ""},
  };
  for (const Case& c : cases) {
    // Eight values are asked for, so the 10f7.3 lines, which hold ten, still give a first record
    // of eight.
    Series s = rdtser({c.line, c.line}, 8, 1, c.style, c.volume, 0.01f);
    if (c.ok) {
      EXPECT_FALSE(s.o.ended) << c.name << s.o.console;
      EXPECT_EQ(s.smc.substr(0, s.smc.find('\n')), c.first) << c.name;
    } else {
      EXPECT_TRUE(s.o.ended) << c.name;
      EXPECT_EQ(s.o.status, 2);
      // The whole console text is compared, so nothing may be written ahead of the message. The
      // offending line is echoed without its trailing blanks.
      EXPECT_EQ(s.o.console,
                "\n*** Sorry! Cannot recognize the format of the time-series lines in the\n"
                "    input file.  Trying to determine the format from line #       1.\n"
                "    Contents of the line =\n" +
                    c.line.substr(0, c.line.find_last_not_of(' ') + 1) + "\n    Ending run. ***\nReturn code 2\n")
          << c.name;
    }
  }
}

TEST(Rdtser, PairsEvenAndUneven) {
  // Five even pairs: times written unscaled, values scaled.
  Series s = rdtser({"   .000   .016   .005   .016   .010   .016   .015   .016   .020   .016"}, 10, 2, 0, 1, kRealNull,
                    98.0665f);
  EXPECT_EQ(s.iend, 0);
  const std::string v = e(0.016f * 98.0665f);
  EXPECT_EQ(s.smc, e(0) + v + e(0.005f) + v + e(0.010f) + v + e(0.015f) + v + "\n" + e(0.020f) + v + "\n");
  EXPECT_EQ(s.nhand, 10);
  EXPECT_EQ(s.dtuni, 0.005f);
  EXPECT_NE(s.o.console.find("       The input time series is evenly sampled even though samples\n"
                             "          were provided as (x,y) pairs."),
            std::string::npos);
  // Uneven pairs: the smallest and largest interval and where they are.
  s = rdtser({"   .000   .010   .005   .020   .010   .030   .013   .040   .020   .050", "   .030   .060   .031   .070"},
             14, 2);
  // The seven times are 0.000, 0.005, 0.010, 0.013, 0.020, 0.030 and 0.031, so no single interval
  // holds and DTUNI is 0. An interval is reported at the sample where it begins: the shortest,
  // 0.001, at the 6th and the longest, 0.010, at the 5th.
  EXPECT_EQ(s.dtuni, 0.0f);
  EXPECT_EQ(s.vmax, 0.070f);
  EXPECT_EQ(s.tmax, 0.031f);
  EXPECT_EQ(s.vmin, 0.010f);
  EXPECT_EQ(s.first, 0.010f);
  EXPECT_EQ(s.last, 0.070f);
  EXPECT_EQ(s.tlast, 0.031f);
  // The intervals are formed by subtracting the same floats as the reader does, since 0.031f -
  // 0.030f need not equal 0.001f.
  EXPECT_NE(s.o.console.find("       Minimum time interval =" + plat::fmt_e(0.031f - 0.030f, 13, 5) +
                             " at the         6-th sample.\n       Maximum time interval =" +
                             plat::fmt_e(0.030f - 0.020f, 13, 5) + " at the         5-th sample."),
            std::string::npos)
      << s.o.console;
  EXPECT_NE(s.o.console.find("       Maximum value=     0.070 at  0.031 seconds.\n"
                             "       Minimum value=     0.010 at  0.000 seconds.\n"
                             "       First value=       0.010 at  0.000 seconds.\n"
                             "       Last value=        0.070 at  0.031 seconds.\n"),
            std::string::npos)
      << s.o.console;
}

TEST(Rdtser, PairsWithoutTheirTimes) {
  // Twelve even pairs, 10f7.3: only the values are written, 8 to a record,
  // so the first record waits for the second line.
  const std::vector<std::string> even = {
      "   .000   .016   .005   .020   .010   .012   .015   .030   .020   .010",
      "   .025   .018   .030   .001   .035   .002   .040   .003   .045   .004",
      "   .050   .005   .055   .006",
  };
  Series s = rdtser(even, 24, 2, 0, 1, kRealNull, 2.0f, 1);
  EXPECT_FALSE(s.o.ended);
  EXPECT_EQ(s.iend, 0);
  EXPECT_EQ(s.nline, 3);
  // The scale of 2 applies to each value, so 0.016 is written as 0.032. Five values come from each
  // full line and two from the last, giving records of eight and four.
  EXPECT_EQ(s.smc, e(0.032f) + e(0.040f) + e(0.024f) + e(0.060f) + e(0.020f) + e(0.036f) + e(0.002f) + e(0.004f) +
                       "\n" + e(0.006f) + e(0.008f) + e(0.010f) + e(0.012f) + "\n");
  EXPECT_EQ(s.nhand, 12) << "numbers handled over the stride 2";
  EXPECT_EQ(s.dtuni, 0.0f) << "no uniform interval when the times are discarded";
  EXPECT_EQ(s.o.console,
            "       Maximum value=     0.060 at  0.015 seconds.\n"
            "       Minimum value=     0.002 at  0.030 seconds.\n"
            "       First value=       0.032 at  0.000 seconds.\n"
            "       Last value=        0.012 at  0.055 seconds.\n"
            "       The input time series is evenly sampled even though samples\n"
            "          were provided as (x,y) pairs.");

  // The fifth time comes after 0.010 s instead of 0.005 s: from there on
  // every time warns and rings the bell five times (each ring overprints
  // the line before), however it is spaced, and the intervals reported stay
  // the first one.
  s = rdtser({"   .000   .016   .005   .020   .010   .012   .015   .030   .025   .010", "   .030   .018"}, 12, 2, 0, 1,
             kRealNull, 1.0f, 1);
  EXPECT_FALSE(s.o.ended);
  EXPECT_EQ(s.iend, 0);
  EXPECT_EQ(s.smc, e(0.016f) + e(0.020f) + e(0.012f) + e(0.030f) + e(0.010f) + e(0.018f) + "\n");
  EXPECT_EQ(s.nhand, 6);
  EXPECT_EQ(s.dtuni, 0.0f);
  // K is one less than the position of the sample: the pair at 0.025 is the fifth and is reported
  // as 4. INTERVAL is the gap just before it.
  auto warning = [](const std::string& k, const std::string& interval) {
    return "\n*** Warning:  The input time series is *not* evenly sampled, *but* the\n"
           "       time values are being discarded as though they were evenly spaced!\n"
           "       Interval between first two samples=  0.50000E-02;\n"
           "       interval between       " +
           k + "-th sample and predecessor =  " + interval +
           "\n"
           "       ***\n\n"
           ">>> 5 bells:\r>>>\a 1\r>>>\a 2\r>>>\a 3\r>>>\a 4\r>>>\a 5\r>>> 5 bells.\n";
  };
  EXPECT_EQ(s.o.console, warning("4", "0.10000E-01") + warning("5", "0.50000E-02") +
                             "       Maximum value=     0.030 at  0.015 seconds.\n"
                             "       Minimum value=     0.010 at  0.025 seconds.\n"
                             "       First value=       0.016 at  0.000 seconds.\n"
                             "       Last value=        0.018 at  0.030 seconds.\n"
                             "       Minimum time interval =  0.50000E-02 at the         1-th sample.\n"
                             "       Maximum time interval =  0.50000E-02 at the         1-th sample.");
}

TEST(Rdtser, ValuesOnlySmallAndHugeNumbers) {
  // Values only: times from the sampling interval; a last short record.
  std::string line;
  for (const char* f : {".00000000001", "-2.5E+00", "1.0E+10", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0"})
    line += std::string(13 - std::string(f).size(), ' ') + f;
  Series s = rdtser({line}, 10, 1, 7.0f, 1, 0.5f);
  // The first three fields are spelled out because they are the edge cases: 0.00000000001 becomes
  // zero, and 1.0E+10 needs a two-digit exponent that does not fit, so its field is filled with
  // asterisks.
  EXPECT_EQ(s.smc, " 0.0000E+0-2.5000E+0**********" + e(3) + e(4) + e(5) + e(6) + e(7) + "\n" + e(8) + e(9) + "\n");
  // Times start at 0 and step by 0.5: the largest value is the third sample, at 1.0, the smallest
  // is the second, at 0.5, and the tenth is at 4.5.
  EXPECT_EQ(s.tmax, 1.0f);
  EXPECT_EQ(s.tmin, 0.5f);
  EXPECT_EQ(s.tlast, 4.5f);
  EXPECT_EQ(s.o.console.find("evenly sampled"), std::string::npos);
  EXPECT_EQ(s.nline, 1);
}

// Running out of input is not fatal: IEND becomes 2 and the run goes on after a warning. A field
// that cannot be read as a number does end the run, with status 2.
TEST(Rdtser, EndsOfInput) {
  // No value line at all.
  Series s = rdtser({}, 4, 2);
  EXPECT_FALSE(s.o.ended);
  EXPECT_EQ(s.iend, 2);
  EXPECT_EQ(s.smc, "");
  EXPECT_EQ(s.o.console, "\n*** Warning, abnormal end of input file. ***");
  // The input ends after the first of two lines: what was read is written.
  s = rdtser({"   .000   .016   .005   .016   .010   .016   .015   .016   .020   .016"}, 14, 2);
  EXPECT_EQ(s.iend, 2);
  // One line was read, and the failed attempt at the second is counted too. Its ten numbers fill
  // one record of eight and leave two for a second.
  EXPECT_EQ(s.nline, 2);
  EXPECT_EQ(std::count(s.smc.begin(), s.smc.end(), '\n'), 2);
  EXPECT_NE(s.o.console.find("\n*** Warning, abnormal end of input file. ***\n       Maximum value="),
            std::string::npos);
  // A value field that is no number is a read error.
  s = rdtser({"   .000   .016   .005   .016   .010   .016   .015   .016   .020   .016", "   .025   .0x6"}, 14, 2);
  EXPECT_TRUE(s.o.ended);
  EXPECT_EQ(s.o.status, 2);
  EXPECT_NE(s.o.console.find("\n*** Sorry!  Read error at line #       2. *** \n\n*** WOE: abnormal end."),
            std::string::npos)
      << s.o.console;
}

// The 300 values are three times what the buffer in rdtser holds, so they cannot all be kept at
// once. Lines of ten and records of eight line up again only after 40 values, so most records take
// numbers from two lines.
TEST(Rdtser, ManyLinesThroughTheBuffer) {
  std::vector<std::string> lines;
  std::string expected, rec;
  int k = 0;
  for (int l = 0; l < 30; ++l) {
    std::string line;
    // K runs on across the lines, which lets k % 8 == 7 mark the end of a record wherever it falls
    // in a line.
    for (int i = 0; i < 10; ++i, ++k) {
      const std::string f = plat::fmt_f(static_cast<float>(k) * 0.001f, 7, 3);
      line += f;
      rec += e(static_cast<float>(k) * 0.001f * 2.0f);
      if (k % 8 == 7) {
        expected += rec + "\n";
        rec.clear();
      }
    }
    lines.push_back(line);
  }
  // 300 is 37 records of eight with four values over, and those go into a short last record.
  expected += rec.empty() ? "" : rec + "\n";
  Series s = rdtser(lines, 300, 1, 0, 1, 0.01f, 2.0f);
  EXPECT_EQ(s.iend, 0);
  EXPECT_EQ(s.nline, 30);
  EXPECT_EQ(s.smc, expected);
}

}  // namespace
