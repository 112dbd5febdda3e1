/*
 * Runs the two fixed-layout header readers on small made-up input files and checks what they
 * return, what they store and what they print. A test builds a list of lines, often a good header
 * with one line changed, and passes it to sty6 or sty4; both go through read_with and hand back
 * the outputs and the outcome of the run in a Read. The header records are not part of that
 * result: they are shared state, seen through hdrcom() and txtcom(), and hold the last run only,
 * so a test must look at them before it starts another read.
 */
#include "converter/hdsty.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "converter/reader_testing.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// A header reader's run on an input file made of LINES, opened on unit 3.
struct Read {
  // Except for nlines, which is counted up from here, the start values differ from those the
  // readers store first (0, 0, 1.0, 0.0 and a dtype of 0 or -1). An output that a reader forgot to
  // set therefore shows up as -1 or -9.
  int nlines = 0, iend = -1, nsamp = -1, dtype = -9;
  float scale = -1.0f, dt = -1.0f;
  std::string line = std::string(130, ' ');
  kt::Outcome out;
};

// Set-up is repeated for each read because the readers do not clear every record themselves.
// HDSTY4, for one, leaves FBANDS alone when the filter values do not fit, and tests that loop over
// cases expect nulls there even after a case that filled them.
template <class Fn>
Read read_with(const std::vector<std::string>& lines, Fn fn) {
  kt::fresh();
  install_profile(kConverterProfile);
  kt::TempDir dir;
  kt::open_reader_input(dir, lines);
  Read r;
  // A reader that ends the run does not return to fn, but control still comes back here with
  // out.ended set. Tests therefore assert on ended first; after an ended run the outputs in r may
  // be only partly filled.
  r.out = kt::run([&] { fn(r); });
  // Closed here, after normal returns and ended runs alike, while dir still exists; dir is
  // destroyed when the function returns.
  plat::close(3);
  return r;
}

Read sty6(const std::vector<std::string>& lines, int volume) {
  return read_with(lines, [volume](Read& r) {
    // Unit 3 must stay the unit that read_with closes. Unit 6 takes the messages that the tests
    // compare as out.console, and "KRM" is the program name that appears in them.
    HDSTY6(kt::krm_context(), 3, 6, "KRM", volume, kIntNull, kRealNull, r.line, r.nlines, r.iend, r.nsamp, r.scale,
           r.dt, r.dtype);
  });
}

Read sty4(const std::vector<std::string>& lines) {
  return read_with(lines, [](Read& r) {
    HDSTY4(kt::krm_context(), 3, 6, "KRM", kIntNull, kRealNull, r.line, r.nlines, r.iend, r.nsamp, r.scale, r.dt,
           r.dtype);
  });
}

// Console text of RECORDS; a run end adds "\n" and its own line.
std::string console(const std::vector<std::string>& recs) { return kt::records(recs); }

std::string confused(int line) {
  // The widest int prints as 11 characters, so 16 leave room for the terminator at any value.
  char num[16];
  std::snprintf(num, sizeof num, "%8d", line);
  return console({"", " *** Sorry, but KRM cannot interpret the input file format.",
                  std::string("     Confused at line #") + num + ".  Ending run. ***", ""}) +
         "\nReturn code 2\n";
}

// ------------------------------------------------------------ style 6

const std::string kEq6 = " EARTHQUAKE OF FEBRUARY 09, 1971 - 0600 GMT";
// Fields sit in fixed columns: year 7-10, day of the year 23-25, hour 32-33, minute 42-43, second
// 52-53. The text " COMPONENT=" ends in column 64, which is where ComponentForms cuts the line.
const std::string kDate6 = " YEAR=1971 JULIAN DAY= 40 HOUR=14 MINUTE=00 SECOND=41 COMPONENT= S16E";

// Six header lines in the order HDSTY6 insists on, then one value line that must stay unread.
// Tests change entries by index, and entry i is input line i + 1.
std::vector<std::string> style6_v1() {
  return {"PACOIMA DAM",
          " 34 20 DEGREE N 118 23 DEGREE W",
          kEq6,
          kDate6,
          " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA",
          " NO OF (TIME,ACCEL) POINTS= 1234 UNITS=CM/SEC**2",
          "  0.000  12.5"};
}

// The BUTTERWORTH line makes this header seven lines long. filter_tail starts in column 55, so in
// " ORDER=4 TYPE=AC" the roll-off digit falls in column 62, where the reader takes it, and the
// last three characters "=AC" choose the data type. A new tail must keep the digit in that column.
std::vector<std::string> style6_v2(const std::string& filter_tail = " ORDER=4 TYPE=AC") {
  return {"PACOIMA DAM",
          " 34 20 DEGREE N 118 23 DEGREE W",
          kEq6,
          " BUTTERWORTH AT 5 HZ",
          kDate6,
          " SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER= 5.00" + filter_tail,
          " NO OF POINTS=  2000, UNITS=CM/SEC**2, CM/SEC, AND CM",
          "   1.000   2.000"};
}

// Volume 1 gives time-value pairs, so there is no sampling interval and dt stays 0, with scale 1
// and dtype 0. An nlines of 6 shows that the value line was left for the caller.
TEST(Hdsty6, ReadsTheVolume1Header) {
  Read r = sty6(style6_v1(), 1);
  ASSERT_FALSE(r.out.ended) << r.out.console;
  EXPECT_EQ(r.iend, 0);
  EXPECT_EQ(r.nsamp, 1234);
  EXPECT_EQ(r.dtype, 0);
  EXPECT_EQ(r.scale, 1.0f);
  EXPECT_EQ(r.dt, 0.0f);
  EXPECT_EQ(r.nlines, 6);
  const HdrCom& h = hdrcom();
  const TxtCom& t = txtcom();
  EXPECT_EQ(t.STANAM, "PACOIMA DAM                   ");
  // The month name is turned into a number and written right-justified, hence "   2"; the day is
  // copied as its two characters, hence "  09".
  EXPECT_EQ(t.MONTTX, "   2");
  EXPECT_EQ(t.DAYTX, "  09");
  EXPECT_EQ(t.YEARTX, "  1971  ");
  EXPECT_EQ(t.TIMETX, "    0600");
  EXPECT_EQ(t.TZONTX, "GMT ");
  EXPECT_EQ(t.COMPTX, "S16E    ");
  // S16E is 16 degrees east of south, which makes the azimuth 180 - 16 = 164; 90 marks a
  // horizontal component.
  EXPECT_EQ(h.IVERT, 90);
  EXPECT_EQ(h.IHORIZ, 164);
  // The numeric fields come from the YEAR= line and the text fields from the EARTHQUAKE line, so
  // an hour of 14 beside a text time of 0600 is expected with these inputs. They are filled only
  // because the zone reads GMT.
  EXPECT_EQ(h.IYEAR, 1971);
  EXPECT_EQ(h.JDAY, 40);
  EXPECT_EQ(h.IHOUR, 14);
  EXPECT_EQ(h.IMINUT, 0);
  EXPECT_EQ(h.ISECND, 41);
  EXPECT_EQ(h.FBANDS[0], kRealNull);
  EXPECT_EQ(r.out.console, console({"        Input file format appears to be from NEMB (Tavon Brox style).",
                                    "        The input time series contains    1234 samples of uncorrected",
                                    "           acceleration given as time-acceleration pairs.",
                                    "        Input units = cm/sec/sec; output units = cm/sec/sec; conversion",
                                    "           factor =  1.0000.", "        Station = PACOIMA DAM                   ",
                                    "        Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                                    "           EQ month =   2, day=  09, year=  1971, time=    0600, time zone=GMT"}));
}

TEST(Hdsty6, ReadsTheVolume2Header) {
  Read r = sty6(style6_v2(), 2);
  ASSERT_FALSE(r.out.ended) << r.out.console;
  EXPECT_EQ(r.nsamp, 2000);
  EXPECT_EQ(r.dtype, 1);
  // The interval is the reciprocal of the rate in columns 14-16. The expected value is the same
  // float division, so exact comparison holds.
  EXPECT_EQ(r.dt, 1.0f / 100.0f);
  EXPECT_EQ(r.nlines, 7);
  const HdrCom& h = hdrcom();
  EXPECT_EQ(h.FBANDS[0], 5.0f);
  // The corner is kept as it is and the roll-off is stored negated, 4 becoming -4; the other two
  // bands are not touched.
  EXPECT_EQ(h.FBANDS[1], -4.0f);
  EXPECT_EQ(h.FBANDS[2], kRealNull);
  EXPECT_EQ(r.out.console, console({"        Input file format appears to be from NEMB (Tavon Brox style).",
                                    "        The input time series contains    2000 samples of corrected,",
                                    "           evenly-sampled acceleration.  Units=CM/SEC/SEC",
                                    "        Sampling rate =   100.00     samples per second.",
                                    "        Station = PACOIMA DAM                   ",
                                    "        Butterworth filter corner =  5.00, roll-off parameter = 4",
                                    "        Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                                    "           EQ month =   2, day=  09, year=  1971, time=    0600, time zone=GMT"}));
}

TEST(Hdsty6, FilterLineGivesTheDataType) {
  struct Case {
    const char* tail;
    int dtype;
  };
  for (const Case& c : {Case{" ORDER=4 TYPE=AC", 1}, Case{" ORDER=4 TYPE=VL", 2}, Case{" ORDER=4 TYPE=DP", 3}}) {
    Read r = sty6(style6_v2(c.tail), 2);
    ASSERT_FALSE(r.out.ended) << c.tail << r.out.console;
    EXPECT_EQ(r.dtype, c.dtype) << c.tail;
  }
  Read r = sty6(style6_v2(" ORDER=4 TYPE=VL"), 2);
  // The newline is part of the search text so that CM/SEC/SEC cannot pass for CM/SEC.
  EXPECT_NE(r.out.console.find("evenly-sampled velocity.  Units=CM/SEC\n"), std::string::npos);
}

// For volume 2 dtype starts at -1, and an unknown tail leaves it there. HDSTY6 tests it only after
// the summary, so the summary is printed with "unknown" and an empty unit before the run ends.
TEST(Hdsty6, UnknownDataTypeEndsAfterTheSummary) {
  Read r = sty6(style6_v2(" ORDER=4 TYPE=XX"), 2);
  ASSERT_TRUE(r.out.ended);
  EXPECT_EQ(r.out.status, 2);
  const std::string& c = r.out.console;
  EXPECT_NE(c.find("          evenly-sampled unknown.  Units=\n"), std::string::npos) << c;
  // The line quoted is the last one read, number 7 with the count of points, although the type
  // stands on the filter line, number 6.
  EXPECT_NE(c.find("*** Sorry, but KRM cannot interpret the type of data\n"
                   "    from input line number       7.  The line is:\n"),
            std::string::npos)
      << c;
  EXPECT_EQ(c.substr(c.size() - 14), "Return code 2\n");
}

TEST(Hdsty6, LayoutBreaksAreConfused) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int volume;
    int line;
  };
  std::vector<std::string> no_degree = style6_v1();
  // " DEG" does not match " DEGREE", so the form stays 1 from the first line while the count is
  // already 2.
  no_degree[1] = " 34 20 DEG N 118 23 DEG W";
  std::vector<std::string> swapped = style6_v1();
  std::swap(swapped[3], swapped[4]);
  std::vector<std::string> butter_v1 = style6_v2();
  std::vector<std::string> v2_filter_v1 = style6_v1();
  v2_filter_v1[4] = style6_v2()[5];
  std::vector<std::string> bad_year = style6_v1();
  // Index 8 is column 9, just past the " YEAR=19" that identifies the line. The line is still
  // recognised, and it is reading the year that fails.
  bad_year[3][8] = 'X';
  std::vector<std::string> corner12 = style6_v2();
  corner12[5] = " SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER=12.00 ORDER=4 TYPE=AC";
  std::vector<std::string> roll0 = style6_v2(" ORDER=0 TYPE=AC");
  std::vector<std::string> sps0 = style6_v2();
  // Index 13 is column 14, the start of the three-column rate.
  sps0[5].replace(13, 3, "  0");
  std::vector<std::string> noroll = style6_v2(" ORDER=");
  for (const Case& c :
       {Case{"no DEGREE line", no_degree, 1, 2}, Case{"lines swapped", swapped, 1, 4},
        Case{"BUTTERWORTH in volume 1", butter_v1, 1, 4}, Case{"volume-2 filter line in volume 1", v2_filter_v1, 1, 5},
        Case{"year not a number", bad_year, 1, 4}, Case{"corner of 12", corner12, 2, 6},
        Case{"roll-off 0", roll0, 2, 6}, Case{"samples per second 0", sps0, 2, 6},
        Case{"no roll-off digit", noroll, 2, 6}}) {
    Read r = sty6(c.lines, c.volume);
    ASSERT_TRUE(r.out.ended) << c.what;
    EXPECT_EQ(r.out.status, 2) << c.what;
    const std::string want = confused(c.line);
    // Without this check a shorter console text would make the subtraction below wrap round, and
    // substr would throw instead of failing the test with a message.
    ASSERT_GE(r.out.console.size(), want.size()) << c.what;
    EXPECT_EQ(r.out.console.substr(r.out.console.size() - want.size()), want) << c.what << "\n" << r.out.console;
  }
}

// An orientation that cannot be read is only a warning: the run goes on and the records stay null.
// A line that stops at column 64 counts as vertical without any parsing, and an azimuth of 360 is
// kept, not turned into 0.
TEST(Hdsty6, ComponentForms) {
  struct Case {
    const char* date_tail;  // after " COMPONENT="
    int ivert, ihoriz;
    const char* comptx;
    bool warned;
  };
  for (const Case& c : {Case{"", 0, 0, "UP      ", false}, Case{" S00E", 90, 180, "S00E    ", false},
                        Case{"S00E", kIntNull, kIntNull, "        ", true}, Case{" UP", 0, 0, "UP      ", false},
                        Case{" 360DEG", 90, 360, "360     ", false}}) {
    std::vector<std::string> lines = style6_v1();
    // The first 64 characters end with "COMPONENT=", so the tail supplies everything after the
    // equals sign, including the blank that separates the two.
    lines[3] = kDate6.substr(0, 64) + c.date_tail;
    Read r = sty6(lines, 1);
    ASSERT_FALSE(r.out.ended) << c.date_tail << r.out.console;
    EXPECT_EQ(hdrcom().IVERT, c.ivert) << c.date_tail;
    EXPECT_EQ(hdrcom().IHORIZ, c.ihoriz) << c.date_tail;
    EXPECT_EQ(txtcom().COMPTX, c.comptx) << c.date_tail;
    EXPECT_EQ(r.out.console.find("cannot interpret the transducer orientation") != std::string::npos, c.warned)
        << c.date_tail << r.out.console;
  }
}

// The date is found relative to P, the last column of the month name. For FEBRUARY P is 23, so the
// comma must be in column 27 and the dash in 34; for FEB P is 18 and they move to 22 and 29. If
// the month is unknown or either mark is out of place, none of the date fields is set and a
// warning is printed.
TEST(Hdsty6, EarthquakeLineForms) {
  struct Case {
    const char* line;
    const char* month;
    const char* day;
    const char* year;
    const char* time;
    const char* zone;
    bool gmt_fields;
    bool warned;
  };
  for (const Case& c : {
           Case{" EARTHQUAKE OF FEBRUARY 09, 1971 - 0600 GMT", "   2", "  09", "  1971  ", "    0600", "GMT ", true,
                false},
           Case{" EARTHQUAKE OF FEB 09, 1971 - 0600 PST", "   2", "  09", "  1971  ", "    0600", "PST ", false, false},
           Case{" EARTHQUAKE OF FEBRUARY 09 1971 - 0600 GMT", "    ", "    ", "        ", "        ", "    ", false,
                true},
           Case{" EARTHQUAKE OF SOMEDAY 09, 1971 - 0600 GMT", "    ", "    ", "        ", "        ", "    ", false,
                true},
           Case{" EARTHQUAKE OF", "    ", "    ", "        ", "        ", "    ", false, true},
           // The zone reads up to P+20, past the end of a short line.
           Case{" EARTHQUAKE OF MAY 09, 1971 - 0600", "   5", "  09", "  1971  ", "    0600", "    ", false, false},
       }) {
    std::vector<std::string> lines = style6_v1();
    lines[2] = c.line;
    Read r = sty6(lines, 1);
    ASSERT_FALSE(r.out.ended) << c.line << r.out.console;
    const TxtCom& t = txtcom();
    EXPECT_EQ(t.MONTTX, c.month) << c.line;
    EXPECT_EQ(t.DAYTX, c.day) << c.line;
    EXPECT_EQ(t.YEARTX, c.year) << c.line;
    EXPECT_EQ(t.TIMETX, c.time) << c.line;
    EXPECT_EQ(t.TZONTX, c.zone) << c.line;
    // Under any zone but GMT the numeric year and day stay null, even though the YEAR= line was
    // read without trouble.
    EXPECT_EQ(hdrcom().JDAY, c.gmt_fields ? 40 : kIntNull) << c.line;
    EXPECT_EQ(hdrcom().IYEAR, c.gmt_fields ? 1971 : kIntNull) << c.line;
    EXPECT_EQ(r.out.console.find("cannot interpret the date\n") != std::string::npos, c.warned) << c.line;
  }
}

TEST(Hdsty6, NumberOfPoints) {
  for (const char* points :
       {" NO OF (TIME,ACCEL) POINTS= 0 UNITS=CM/SEC**2", " NO OF (TIME,ACCEL) POINTS= 12.5 UNITS=CM/SEC**2",
        " NO OF (TIME,ACCEL) POINTS= UNITS=CM/SEC**2"}) {
    std::vector<std::string> lines = style6_v1();
    lines[5] = points;
    Read r = sty6(lines, 1);
    ASSERT_TRUE(r.out.ended) << points;
    // Drops the first console line, the one announcing the file format, and compares all the rest.
    EXPECT_EQ(r.out.console.substr(r.out.console.find("\n") + 1),
              console({"", " *** Sorry! But KRM cannot pick up the number of time-series values",
                       "     from line #       6.  Contents of line=", std::string(" ") + points, "     ***."}) +
                  "\nReturn code 2\n")
        << points;
  }
}

// Running out of input is no error for the reader: it returns with iend 2 and leaves the decision
// to its caller. The read that finds the end is counted too, so three lines give an nlines of 4.
TEST(Hdsty6, EndOfInputInsideTheHeader) {
  std::vector<std::string> lines = style6_v1();
  lines.resize(3);
  Read r = sty6(lines, 1);
  ASSERT_FALSE(r.out.ended);
  EXPECT_EQ(r.iend, 2);
  EXPECT_EQ(r.nlines, 4);
  EXPECT_NE(r.out.console.find("\n\n    End of input file."), std::string::npos) << r.out.console;
}

// ------------------------------------------------------------ style 4

// A line with each text placed from its column on.
std::string placed(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string s;
  for (const auto& [c, text] : parts) {
    // Padding to column c - 1 keeps the position given to replace within the string, which would
    // otherwise throw. Where a part overlaps earlier text it overwrites it, and past the end it
    // extends the string.
    if (s.size() < static_cast<std::size_t>(c - 1)) s.resize(static_cast<std::size_t>(c - 1), ' ');
    s.replace(static_cast<std::size_t>(c - 1), text.size(), text);
  }
  return s;
}

// The last three values touch: hi fills columns 64-70, lw 71-74 and hw 75-79. Each argument must
// have exactly its field's width (7, 7, 4 and 5 characters, with lo also 7), because a longer hi
// or lw would be partly overwritten by its neighbour.
std::string period_line(const std::string& lo, const std::string& hi, const std::string& lw, const std::string& hw) {
  return placed({{1, "INSTR PERIOD ="},
                 {15, " .0400 "},
                 {23, "SEC  DAMPING ="},
                 {37, "  .600"},
                 {43, "  LO ="},
                 {50, lo},
                 {57, "  HI ="},
                 {64, hi},
                 {71, lw},
                 {75, hw}});
}

// The first "/" is in column 24 and the second in 27, the spacing of three that the reader
// requires. From there the name is columns 1-20, the month 22-23, the time 31-34, and the
// orientation starts at 24 + 12 = 36.
const std::string kLine1 = "STATION TWELVE       02/09/71 0600 S16E";
const std::string kPeriod = period_line("  0.100", " 25.000", " .05", "  2.0");
const std::string kNumeric = placed({{3, "12.345"},
                                     {11, "12.345"},
                                     {19, "12.345"},
                                     {27, "12.345"},
                                     {35, "12.345"},
                                     {43, "12.345"},
                                     {51, "12.345"},
                                     {62, "12.345"}});

std::vector<std::string> style4(const std::string& points) { return {kLine1, kPeriod, kNumeric, points}; }

// Lines holding just "    3" are skipped but still counted, so four header lines and three of
// these give an nlines of 7. The divisor 1.5 becomes a factor of 1/1.5, and the transitions are
// 0.1 - 0.05, 0.1, 25 and 25 + 2.
TEST(Hdsty4, ReadsTheHeader) {
  Read r = sty4({"    3", kLine1, "    3", kPeriod, kNumeric, "    3",
                 "2000 POINTS OF V(T) IN CM/SEC/1.5 AT .02 SEC INTERVAL(ACTUALLY .0200)"});
  ASSERT_FALSE(r.out.ended) << r.out.console;
  EXPECT_EQ(r.iend, 0);
  EXPECT_EQ(r.nlines, 7);
  EXPECT_EQ(r.nsamp, 2000);
  EXPECT_EQ(r.dtype, 2);
  EXPECT_EQ(r.scale, 1.0f / 1.5f);
  EXPECT_EQ(r.dt, 0.02f);
  const HdrCom& h = hdrcom();
  const TxtCom& t = txtcom();
  EXPECT_EQ(t.STANAM, "STATION TWELVE                ");
  EXPECT_EQ(t.TZONTX, "tz? ");
  EXPECT_EQ(t.MONTTX, "  02");
  EXPECT_EQ(t.DAYTX, "  09");
  EXPECT_EQ(t.YEARTX, "  1971  ");
  EXPECT_EQ(t.TIMETX, "    0600");
  EXPECT_EQ(t.COMPTX, "S16E    ");
  EXPECT_EQ(h.IVERT, 90);
  EXPECT_EQ(h.IHORIZ, 164);
  EXPECT_EQ(h.TPERIO, 0.04f);
  EXPECT_EQ(h.TDAMP, 0.6f);
  EXPECT_EQ(h.FBANDS[0], 0.05f);
  EXPECT_EQ(h.FBANDS[1], 0.1f);
  EXPECT_EQ(h.FBANDS[2], 25.0f);
  EXPECT_EQ(h.FBANDS[3], 27.0f);
  // This layout fills the date only as text, with the zone marked "tz?", so the numeric date
  // records remain null.
  EXPECT_EQ(h.JDAY, kIntNull);
  EXPECT_EQ(h.IYEAR, kIntNull);
  EXPECT_EQ(
      r.out.console,
      console({"        Input file format appears to be from NEMB (Lunn Dabro style).",
               "        The input time series contains    2000 samples of corrected,",
               "           evenly-sampled velocity.", "        Conversion factor =  0.66667    , converts to CM/SEC.",
               "        Sampling interval =  0.20000E-01 second.", "        Station = STATION TWELVE                ",
               "        Filter transitions =  0.50000E-01  0.10000       25.000       27.000    ",
               "        Transducer period & damping =  0.40000E-01  0.60000    ",
               "        Transducer orientation = S16E (=> vertical= 90; horiz =164).",
               "        EQ month =  02, day=  09, year=  1971, time=    0600, time zone=tz?"}));
}

// The unit text belonging to the data type is passed over before a divisor is looked for, so the
// slashes inside CM/SEC/SEC are not taken for one. The divisor may be an integer (980) or a real
// (1.5); without one the factor stays 1.
TEST(Hdsty4, PointsLineForms) {
  struct Case {
    const char* line;
    int dtype;
    float scale;
    float dt;
  };
  for (const Case& c : {Case{"2000 POINTS OF A(T) IN CM/SEC/SEC AT .020 SEC INTERVAL(ACTUALLY .02)", 1, 1.0f, 0.02f},
                        Case{"2000 POINTS OF A(T) IN CM/SEC/SEC/980 AT .010 SEC", 1, 1.0f / 980.0f, 0.01f},
                        Case{"2000 POINTS OF V(T) IN CM/SEC/1.5 AT .02 SEC", 2, 1.0f / 1.5f, 0.02f},
                        Case{"2000 POINTS OF D(T) IN CM AT 0.5 SEC", 3, 1.0f, 0.5f},
                        Case{"2000 POINTS OF D(T) IN CM/2 AT 0.5 SEC", 3, 0.5f, 0.5f}}) {
    Read r = sty4(style4(c.line));
    ASSERT_FALSE(r.out.ended) << c.line << r.out.console;
    EXPECT_EQ(r.nsamp, 2000) << c.line;
    EXPECT_EQ(r.dtype, c.dtype) << c.line;
    EXPECT_EQ(r.scale, c.scale) << c.line;
    EXPECT_EQ(r.dt, c.dt) << c.line;
  }
}

// A wrong unit is reported as a bad sampling interval, because the reader finds the interval by
// way of the unit text. A divisor of X or 0 ends the same way: it is not accepted, the position
// stays on the slash, and " AT " is not found there. The interval must be written as a real
// strictly between 0 and 1, which rules out both 1.0 and 2.
TEST(Hdsty4, PointsLineFailures) {
  struct Case {
    const char* line;
    const char* item;
  };
  for (const Case& c : {Case{"   0 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC", "number of samples"},
                        Case{"20.5 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC", "number of samples"},
                        Case{"2000 POINTS OF X(T) IN CM/SEC/SEC AT .02 SEC", "data type"},
                        Case{"2000 POINTS OF A(T) IN G AT .02 SEC", "sampling interval"},
                        Case{"2000 POINTS OF V(T) IN CM/SEC 1.0", "sampling interval"},
                        Case{"2000 POINTS OF V(T) IN CM/SEC .02", "sampling interval"},
                        Case{"2000 POINTS OF V(T) IN CM/SEC AT 1.0 SEC", "sampling interval"},
                        Case{"2000 POINTS OF V(T) IN CM/SEC AT 2 SEC", "sampling interval"},
                        Case{"2000 POINTS OF V(T) IN CM/SEC/X AT .02 SEC", "sampling interval"},
                        Case{"2000 POINTS OF D(T) IN CM/0 AT .02 SEC", "sampling interval"}}) {
    Read r = sty4(style4(c.line));
    ASSERT_TRUE(r.out.ended) << c.line;
    EXPECT_EQ(r.out.status, 2);
    EXPECT_EQ(
        r.out.console.substr(r.out.console.find("\n") + 1),
        console({"", std::string(" *** Sorry, but KRM cannot interpret the ") + c.item,
                 "     from input line number       4.  The line is:", std::string(" ") + c.line, "     ***", ""}) +
            "\nReturn code 2\n")
        << c.line;
  }
}

// A missing or badly spaced date costs only a warning, and the first 30 columns then serve as the
// station name. In "STATION 02/9/71" the slashes are in columns 11 and 13, two apart instead of
// three.
TEST(Hdsty4, LineOneWithoutADate) {
  struct Case {
    const char* line1;
    const char* stanam;
    const char* warning;
  };
  for (const Case& c : {Case{"STATION TWELVE", "STATION TWELVE", "EQ time and transducer orientation"},
                        Case{"STATION 02/9/71", "STATION 02/9/71", "EQ time and transducer orientation"},
                        // The first "/" in columns 1-4: the name and month columns lie before column 1.
                        Case{"2/09/71 0600 S16E", "", nullptr},
                        Case{"STATION TWELVE       02/09/71 0600 SIDEWAYS", "STATION TWELVE", "transducer orientation"},
                        // No orientation after the date: its last column is read instead.
                        Case{"STATION TWELVE       02/09/71", "STATION TWELVE", nullptr}}) {
    std::vector<std::string> lines = style4("2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC");
    lines[0] = c.line1;
    Read r = sty4(lines);
    ASSERT_FALSE(r.out.ended) << c.line1 << r.out.console;
    std::string stanam = c.stanam;
    stanam.resize(30, ' ');
    EXPECT_EQ(txtcom().STANAM, stanam) << c.line1;
    const bool warned = r.out.console.find(" cannot interpret the ") != std::string::npos;
    EXPECT_EQ(warned, c.warning != nullptr) << c.line1 << r.out.console;
    if (c.warning) {
      EXPECT_NE(r.out.console.find(std::string("cannot interpret the ") + c.warning + "\n"), std::string::npos)
          << c.line1;
    }
  }
  // With the first "/" in column 2 the month is taken from columns 0-1, where column 0 reads as
  // blank, giving "   2". The remaining fields keep their distance from the slash: year 6-7, time
  // 9-12, orientation from 14.
  std::vector<std::string> lines = style4("2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC");
  lines[0] = "2/09/71 0600 S16E";
  Read r = sty4(lines);
  EXPECT_EQ(txtcom().MONTTX, "   2");
  EXPECT_EQ(txtcom().DAYTX, "  09");
  EXPECT_EQ(txtcom().YEARTX, "  1971  ");
  EXPECT_EQ(txtcom().TIMETX, "    0600");
  EXPECT_EQ(hdrcom().IHORIZ, 164);
}

// The bands are set all together or not at all. Both widths must be positive, hi must exceed lo,
// and lo may equal lw, giving a lowest edge of 0, but not be less: 0.04 with a width of 0.05 would
// put that edge below zero.
TEST(Hdsty4, FilterBandsNeedAConsistentSet) {
  struct Case {
    const char* lo;
    const char* hi;
    const char* lw;
    const char* hw;
    bool set;
  };
  for (const Case& c :
       {Case{"  0.100", "   25.0", " .05", "  2.0", true}, Case{"  0.000", "   25.0", " .05", "  2.0", false},
        Case{"  0.100", "  0.100", " .05", "  2.0", false}, Case{"  0.100", "   25.0", " .00", "  2.0", false},
        Case{"  0.100", "   25.0", " .05", "  0.0", false}, Case{"  0.040", "   25.0", " .05", "  2.0", false},
        Case{"  0.050", "   25.0", " .05", "  2.0", true}}) {
    const std::string period = period_line(c.lo, c.hi, c.lw, c.hw);
    std::vector<std::string> lines = style4("2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC");
    lines[1] = period;
    Read r = sty4(lines);
    ASSERT_FALSE(r.out.ended) << period << r.out.console;
    EXPECT_EQ(hdrcom().FBANDS[0] != kRealNull, c.set) << period;
    EXPECT_EQ(hdrcom().FBANDS[3] != kRealNull, c.set) << period;
  }
  std::vector<std::string> lines = style4("2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC");
  // Readable but inconsistent values merely leave the bands null; a field that is no number, here
  // the period in columns 15-21, ends the run.
  lines[1] = "INSTR PERIOD = .04X0 SEC";
  Read r = sty4(lines);
  ASSERT_TRUE(r.out.ended);
  EXPECT_EQ(r.out.console.substr(r.out.console.size() - confused(2).size()), confused(2));
}

// Unlike style 6, an unknown line after the first is passed over, since the state reached earlier
// stays positive. The summary then leaves out the filter and transducer lines.
TEST(Hdsty4, WithoutTransducerLine) {
  Read r = sty4({kLine1, "SOME OTHER LINE", "NOT NUMERIC", "2000 POINTS OF D(T) IN CM AT .02 SEC"});
  ASSERT_FALSE(r.out.ended) << r.out.console;
  EXPECT_EQ(r.out.console.find("Filter transitions"), std::string::npos);
  EXPECT_EQ(r.dtype, 3);
  EXPECT_NE(r.out.console.find("converts to CM.\n"), std::string::npos);
}

// A first line without a date returns before the orientation is parsed, so the null seen in IVERT
// is the one HDSTY4 stores on entry.
TEST(Hdsty4, ResetsOrientationAndEndsAtEndOfInput) {
  kt::fresh();
  install_profile(kConverterProfile);
  Read r = sty4({"STATION TWELVE", kPeriod});
  EXPECT_FALSE(r.out.ended);
  EXPECT_EQ(r.iend, 2);
  EXPECT_EQ(r.nlines, 3);
  EXPECT_EQ(hdrcom().IVERT, kIntNull);
  EXPECT_NE(r.out.console.find("\n\n    End of input file."), std::string::npos);
}

}  // namespace
