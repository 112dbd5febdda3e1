/*
 * Checks RDSEPL and RDV2HD by running them on sample text and comparing the values returned, the
 * header records and the console output. The RDSEPL tests pass one line straight to the reader;
 * the RDV2HD tests write a file, read its first line themselves and let the reader take the rest
 * from unit 3. The RDV2HD cases start from the same text header and block and replace, drop or add
 * lines. Each run begins with kt::fresh and the converter's profile, and kt::run reports whether
 * the run ended along with what it printed.
 */
#include "converter/rdv2hd.hpp"

#include <gtest/gtest.h>

#include <string>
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

// The length is compared first because the unsigned subtraction would wrap around for a string
// shorter than its tail.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ------------------------------------------------------------ RDSEPL

struct Sep {
  // The start value -9 is no data type, so a run that never sets the type shows up. NSAMP and DT
  // have no start value because they are inputs too: the test supplies what the series before left
  // behind.
  int nsamp, dtype = -9;
  float dt;
  std::string units = std::string(10, ' ');
  kt::Outcome out;
};

// Line number 57 and the name KRM are arbitrary, but the expected messages in the failure tests
// repeat them.
Sep sepl(const std::string& text, int nsamp, float dt, const char* mode = "first") {
  kt::fresh();
  install_profile(kConverterProfile);
  Sep s;
  s.nsamp = nsamp;
  s.dt = dt;
  std::string line = text;
  // Padded to 130 columns, the width that TXTHDR gives its lines, so a unit at the end of the text
  // is followed by a blank.
  line.resize(130, ' ');
  s.out = kt::run([&] {
    RDSEPL(kt::krm_context(), mode, 6, "KRM", 57, line, s.units, kIntNull, kRealNull, s.nsamp, s.dtype, s.dt);
  });
  return s;
}

// Gives a count, a kind, an interval and a closed unit, so each part of RDSEPL has something to
// find.
const std::string kVel = " 2000 POINTS OF VEL DATA EQUALLY SPACED AT .010 SEC, IN UNITS OF CM/SEC";

// The incoming 2000 and 0.01 match the line, so the report has its four plain lines and no
// disagreement message.
TEST(Rdsepl, SeparatingLineAgreeingWithTheSeriesBefore) {
  Sep s = sepl(kVel, 2000, 0.01f);
  ASSERT_FALSE(s.out.ended) << s.out.console;
  EXPECT_EQ(s.nsamp, 2000);
  EXPECT_EQ(s.dtype, 2);
  EXPECT_EQ(s.dt, 0.01f);
  EXPECT_EQ(s.units, "CM/SEC    ");
  EXPECT_TRUE(hdrcom().UNITOK[1]);
  EXPECT_EQ(s.out.console,
            kt::records({"        Reading the time-series separating line.  Info retrieved:",
                         "           Number of Samples =    2000", "           Time series =velocity, units =CM/SEC",
                         "           Sampling interval =  0.10000E-01"}));
}

// The intervals .02 and .01 differ by far more than the 1E-4 allowed. The plain "Sampling
// interval" line is missing from the expected text because RDSEPL prints it when the intervals
// agree. Mode "last" changes the wording of the first line.
TEST(Rdsepl, DisagreeingCountsAndIntervalsUseTheLine) {
  Sep s = sepl(kVel, 2500, 0.02f, "last");
  ASSERT_FALSE(s.out.ended) << s.out.console;
  EXPECT_EQ(s.nsamp, 2000);
  EXPECT_EQ(s.dt, 0.01f);
  EXPECT_EQ(
      s.out.console,
      kt::records({"        Reading the last header line.  Info retrieved:", "           Number of Samples =    2000",
                   "", " *** Sorry! But KRM picked up two different values for the number of",
                   "     time-series values:    2500 and    2000.  Using    2000", "",
                   "           Time series =velocity, units =CM/SEC", "",
                   " *** Sorry! But KRM picked up two different values for the sampling",
                   "     interval:  0.20000E-01 and  0.10000E-01.  Using  0.10000E-01", ""}));
}

TEST(Rdsepl, CountAndIntervalTakenWhenUnset) {
  struct Case {
    int nsamp;
    float dt;
  };
  // Three ways of having no earlier series: the nulls, zeros, and values outside the accepted
  // range. 1.0E-21 lies below the 1.0E-20 under which RDSEPL treats an interval as unset.
  for (const Case& c : {Case{kIntNull, kRealNull}, Case{0, 0.0f}, Case{-5, 1.0E-21f}}) {
    Sep s = sepl(kVel, c.nsamp, c.dt);
    ASSERT_FALSE(s.out.ended) << c.nsamp;
    EXPECT_EQ(s.nsamp, 2000);
    EXPECT_EQ(s.dt, 0.01f);
    EXPECT_EQ(s.out.console.find("two different"), std::string::npos) << s.out.console;
  }
}

TEST(Rdsepl, UnitForms) {
  struct Case {
    const char* line;
    int dtype;
    const char* shown;  // the unit text of the report
    const char* units;  // the units argument afterwards
    // Stands for a unit of this kind that an earlier line had already established.
    bool unitok_before;
    bool complains;
  };
  // The accepted units end at a bracket, a hyphen or a blank. "CM/SECS" and "CM/SEC," run on into
  // another character, so they are shown but UNITS stays blank. The cases that differ just in the
  // earlier flag show that it silences the complaint without filling UNITS.
  for (const Case& c : {
           Case{" 3251 POINTS OF ACCEL DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: CM/SEC/SEC)", 1, "CM/SEC/SEC",
                "CM/SEC/SEC", false, false},
           Case{" 3251 POINTS OF DISPL DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: CM)", 3, "CM", "CM", false, false},
           Case{" 3251 POINTS OF DIS DATA EQUALLY SPACED AT  .020 SEC. CM- DETRENDED", 3, "CM  DETRENDED", "CM", false,
                false},
           Case{" 3251 POINTS OF VEL DATA EQUALLY SPACED AT  .020 SEC, IN CM/SECS", 2, "CM/SECS", "", false, true},
           Case{" 3251 POINTS OF VEL DATA EQUALLY SPACED AT  .020 SEC, IN CM/SECS", 2, "CM/SECS", "", true, false},
           Case{" 3251 POINTS OF VEL DATA EQUALLY SPACED AT  .020 SEC, IN CM/SEC, CORRECTED", 2, "CM/SEC, CORRECTED",
                "", false, true},
           Case{" 3251 POINTS OF ACC DATA EQUALLY SPACED AT  .020 SEC", 1, " ", "", false, true},
           Case{" 3251 POINTS OF ACC DATA EQUALLY SPACED AT  .020 SEC", 1, " ", "", true, false},
       }) {
    kt::fresh();
    install_profile(kConverterProfile);
    Sep s;
    s.nsamp = 3251;
    s.dt = 0.02f;
    std::string line = c.line;
    line.resize(130, ' ');
    // Set before the run because RDSEPL turns the flag on but never off, so its earlier value
    // decides whether missing units are reported.
    hdrcom().UNITOK[c.dtype - 1] = c.unitok_before;
    s.out = kt::run([&] {
      RDSEPL(kt::krm_context(), "first", 6, "KRM", 12, line, s.units, kIntNull, kRealNull, s.nsamp, s.dtype, s.dt);
    });
    ASSERT_FALSE(s.out.ended) << c.line;
    EXPECT_EQ(s.dtype, c.dtype) << c.line;
    std::string units = c.units;
    // UNITS keeps its 10 columns, so the expected text is padded to the same length.
    units.resize(10, ' ');
    EXPECT_EQ(s.units, units) << c.line;
    const std::string names[] = {"acceleration", "velocity", "displacement"};
    // The line end in the searched text pins where the unit text stops; without it "CM" would also
    // be found in "CM  DETRENDED".
    EXPECT_NE(s.out.console.find("Time series =" + names[c.dtype - 1] + ", units =" + c.shown + "\n"),
              std::string::npos)
        << c.line << "\n"
        << s.out.console;
    EXPECT_EQ(s.out.console.find("cannot interpret the units\n") != std::string::npos, c.complains) << c.line << "\n"
                                                                                                    << s.out.console;
  }
}

TEST(Rdsepl, Failures) {
  struct Case {
    const char* line;
    int nsamp;
    float dt;
    const char* item;
  };
  // A count of 20.5 and an interval of 1 fail on their number type, since the count must be an
  // integer and the interval a real. The interval -.01 is a real but not positive. In each case
  // the value coming in is unset or unusable too, so nothing can stand in for the missing item.
  for (const Case& c :
       {Case{"      POINTS OF ACC DATA EQUALLY SPACED AT .010 SEC", 0, 0.01f, "number of samples"},
        Case{" 20.5 POINTS OF ACC DATA EQUALLY SPACED AT .010 SEC", kIntNull, 0.01f, "number of samples"},
        Case{" 2000 POINTS OF RAW DATA EQUALLY SPACED AT .010 SEC", 0, 0.01f, "type of data"},
        Case{" 2000 POINTS OF ACC DATA, CM/SEC/SEC", 0, kRealNull, "sampling interval"},
        Case{" 2000 POINTS OF ACC DATA EQUALLY SPACED AT 1 SEC, CM/SEC/SEC", 0, 0.0f, "sampling interval"},
        Case{" 2000 POINTS OF ACC DATA EQUALLY SPACED AT -.01 SEC, CM/SEC/SEC", 0, -1.0f, "sampling interval"}}) {
    Sep s = sepl(c.line, c.nsamp, c.dt);
    ASSERT_TRUE(s.out.ended) << c.line;
    // WOE(-2) shows up as status 2.
    EXPECT_EQ(s.out.status, 2);
    std::string line = c.line;
    // The message repeats the line without its padding. Only the tail of the console is compared,
    // because earlier parts of the report differ from case to case.
    EXPECT_TRUE(ends_with(
        s.out.console, kt::records({"", std::string(" *** Sorry, but KRM cannot interpret the ") + c.item,
                                    "     from input line number      57.  The line is:", " " + line, "     ***", ""}) +
                           "\nReturn code 2\n"))
        << c.line << "\n"
        << s.out.console;
  }
  // The count and the interval of the series before stand when the line
  // gives none.
  Sep s = sepl("      POINTS OF ACC DATA, CM/SEC/SEC", 1500, 0.005f);
  ASSERT_FALSE(s.out.ended) << s.out.console;
  EXPECT_EQ(s.nsamp, 1500);
  EXPECT_EQ(s.dt, 0.005f);
  // Both report lines belong to values read from this line, so values carried over from before are
  // not printed.
  EXPECT_EQ(s.out.console.find("Number of Samples"), std::string::npos);
  EXPECT_EQ(s.out.console.find("Sampling interval"), std::string::npos);
}

// The comma after POINTS breaks the wording. RDSEPL stops before its first report line, and WOE(0)
// also gives status 2.
TEST(Rdsepl, LineWithoutPointsOfIsAProgramError) {
  Sep s = sepl(" 2000 POINTS, ACC DATA", 2000, 0.01f);
  ASSERT_TRUE(s.out.ended);
  EXPECT_EQ(s.out.status, 2);
  EXPECT_EQ(s.out.console.find("Reading the"), std::string::npos);
  EXPECT_NE(s.out.console.find("*** WOE: abnormal end."), std::string::npos) << s.out.console;
}

// ------------------------------------------------------------ RDV2HD

const std::vector<std::string> kTextHeader = {
    "CORRECTED ACCELEROGRAM   24278-S0001-71040.01       CHAN  1:  S16E",
    "UNCORRECTED ACCELEROGRAM DATA              PROCESSED:  6/06/83, CDMG QC83A456",
    "SAN FERNANDO EARTHQUAKE",
    "FEBRUARY 9, 1971, 06:00 PST",
    "24278-S0001-71040.01",
    "STATION NO. 24278   34.066N, 118.171W",
    "PACOIMA DAM",
    "RMS ACCEL OF (UNCOR) RECORD  =  .030 G."};

// Twelve header lines and one line of values. The closing line has index 11, the earliest place
// where RDV2HD accepts it, and the values after it show that reading stops there. Other tests
// replace lines by index, so the order matters.
const std::vector<std::string> kBlock = {
    "ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT .07 - .10 AND 23.0 - 25.0 HZ.",
    "  2000 POINTS OF INSTRUMENT- AND BASELINE-CORRECTED ACCEL, VELOC AND DISPL DATA",
    "AT EQUALLY-SPACED INTERVALS OF    .010  SEC.",
    "PEAK ACCELERATION =  -267.957    CM/SEC/SEC  AT   10.940   SEC.",
    "PEAK   VELOCITY   =   -28.253      CM/SEC    AT   11.100   SEC.",
    "PEAK DISPLACEMENT =     5.449        CM      AT    7.660   SEC.",
    "MAGNITUDE = 6.4   EPICENTRAL DISTANCE = 28.0 KM",
    "INITIAL VELOCITY  =     -.052   CM/SEC;   INITIAL DISPLACEMENT =    -.110   CM",
    "",
    "    1    1    1    3    3    0    1    1    0    0    0    0    0    0    0    0",
    "      .041      .630    65.000      .030      .100     1.870     -.275    10.947",
    " 2000 POINTS OF ACCEL DATA EQUALLY SPACED AT  .010 SEC.  (UNITS: CM/SEC/SEC)",
    "    -3.038     -.787     2.288     4.106     4.898     3.777      .630    -1.080"};

struct Full {
  // NLINES starts at 1 for the line read before the call. IEND, NSAMP, DTYPE, DT and SCALE start
  // at values that no good run returns, so one left unset is noticed.
  int nlines = 1, iend = -1, nsamp = -1, dtype = -9;
  float dt = -1.0f, scale = -1.0f, style = 0.0f;
  std::string line;
  kt::Outcome out;
};

// RDV2HD on LINES, the first of which recognition has read already.
Full v2hd(const std::vector<std::string>& lines) {
  kt::fresh();
  install_profile(kConverterProfile);
  kt::TempDir dir;
  // The lines end in CR LF, so these tests also cover reading such records.
  kt::open_reader_input(dir, lines, "\r\n", "IN.V2");
  Full f;
  f.line.assign(130, ' ');
  // RDV2HD expects the first line in its argument; without this read it would start on a blank
  // line.
  EXPECT_EQ(plat::read_record(3, f.line), 0);
  f.out = kt::run([&] {
    RDV2HD(kt::krm_context(), 3, 6, 0, "KRM", kIntNull, kRealNull, f.line, f.style, f.nlines, f.iend, f.nsamp, f.dtype,
           f.dt, f.scale);
  });
  // Frees unit 3 for the next call, since several tests call this in a loop.
  plat::close(3);
  return f;
}

// A is taken by value, so the shared sample constants stay unchanged.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Rdv2hd, ReadsTheFullHeader) {
  Full f = v2hd(with(kTextHeader, kBlock));
  ASSERT_FALSE(f.out.ended) << f.out.console;
  EXPECT_EQ(f.iend, 0);
  // Eight lines of text header and twelve of the block; the line of values has not been read.
  EXPECT_EQ(f.nlines, 20);
  EXPECT_EQ(f.nsamp, 2000);
  EXPECT_EQ(f.dtype, 1);
  EXPECT_EQ(f.dt, 0.01f);
  EXPECT_EQ(f.scale, 1.0f);
  EXPECT_EQ(f.line.substr(0, 20), " 2000 POINTS OF ACCE");
  const HdrCom& h = hdrcom();
  EXPECT_EQ(h.FBANDS[0], 0.07f);
  EXPECT_EQ(h.FBANDS[1], 0.10f);
  EXPECT_EQ(h.FBANDS[2], 23.0f);
  EXPECT_EQ(h.FBANDS[3], 25.0f);
  // The three flags come from the three peak lines, although the last line speaks of acceleration
  // alone.
  EXPECT_TRUE(h.UNITOK[0]);
  EXPECT_TRUE(h.UNITOK[1]);
  EXPECT_TRUE(h.UNITOK[2]);
  EXPECT_EQ(h.EQMAG, 6.4f);
  EXPECT_EQ(h.MAGSLT, 9);
  EXPECT_EQ(h.EPIDST, 28.0f);
  // The text as written in the line, padded to the field's eight columns.
  EXPECT_EQ(txtcom().DISTTX, "28.0    ");
  // TXTHDR prints its own summary first, so just the end of the console is compared.
  EXPECT_TRUE(ends_with(
      f.out.console,
      kt::records({"           Sampling interval =  0.10000E-01",
                   "           Magnitude =   6.4000      (magnitude type was not indicated)",
                   "           Epicentral distance =   28.000    ", "           Units = CM/SEC/SEC",
                   "           Low cut filter transition =   0.70000E-01 to  0.10000    ",
                   "           High cut filter transition=    23.000     to   25.000    ",
                   "        Info retrieved from input integer header lines:", "           (none)",
                   "        Info retrieved from input real header lines:", "           (none)",
                   "        Reading the last header line.  Info retrieved:", "           Number of Samples =    2000",
                   "           Time series =acceleration, units =CM/SEC/SEC",
                   "           Sampling interval =  0.10000E-01"})))
      << f.out.console;
}

TEST(Rdv2hd, FilterLines) {
  struct Case {
    const char* line;
    float bands[4];
  };
  const float n = kRealNull;
  // The cases cover both wordings, edges written with and without blanks around the hyphen,
  // integer edges, a line that stops after its wording, and one with no known wording.
  // "ACCELEROGRAMS" fails the test for a blank after the word, so its numbers are never looked at.
  for (const Case& c : {
           Case{"ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT .07 - .10 AND 23.0 - 25.0 HZ.",
                {0.07f, 0.10f, 23.0f, 25.0f}},
           Case{"ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT  .050- .100 AND 23.00-25.00 CYC/SEC",
                {0.05f, 0.1f, 23.0f, 25.0f}},
           Case{"ACCELEROGRAM BAND-PASS FILTERED BETWEEN .10 AND .20 CYC/SEC AND 23.0 - 25.0 HZ.", {0.1f, 0.2f, n, n}},
           Case{"ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT 1 - 2 AND 23 - 25 HZ.", {n, n, n, n}},
           Case{"ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT", {n, n, n, n}},
           Case{"ACCELEROGRAM .1 .2 3.0", {n, n, 0.2f, 3.0f}},
           Case{"ACCELEROGRAMS .07 .10 23.0 25.0", {n, n, n, n}},
       }) {
    std::vector<std::string> block = kBlock;
    block[0] = c.line;
    Full f = v2hd(with(kTextHeader, block));
    ASSERT_FALSE(f.out.ended) << c.line << f.out.console;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hdrcom().FBANDS[k], c.bands[k]) << c.line << " " << k;
    // A pair is reported exactly when it is kept, so the first edge of each pair tells whether its
    // message must appear.
    EXPECT_EQ(f.out.console.find("Low cut") != std::string::npos, c.bands[0] != n) << c.line;
    EXPECT_EQ(f.out.console.find("High cut") != std::string::npos, c.bands[2] != n) << c.line;
  }
}

TEST(Rdv2hd, BlockLinesByPlace) {
  struct Case {
    const char* what;
    // Index of the block line that is replaced; index 0 is the first line after the text header.
    std::size_t at;
    const char* line;
    int nsamp;
    float mag;
    float dist;
  };
  const float n = kRealNull;
  // Each case spoils one line and expects the rest to stand. The count stays 2000 because the
  // closing line supplies it. An integer magnitude or distance is refused and leaves its null.
  // "POINTS OF" in third place neither sets the count nor ends the block.
  for (const Case& c : {
           Case{"integer magnitude", 6, "MAGNITUDE = 6", 2000, n, n},
           Case{"magnitude alone", 6, "MAGNITUDE = 5.9", 2000, 5.9f, n},
           Case{"integer distance", 6, "MAGNITUDE = 6.4  EPICENTRAL DISTANCE = 28 KM", 2000, 6.4f, n},
           Case{"count not an integer", 1, "  20.5 POINTS OF CORRECTED DATA", 2000, 6.4f, 28.0f},
           Case{"count on another line", 2, "  1500 POINTS OF CORRECTED DATA", 2000, 6.4f, 28.0f},
           Case{"interval an integer", 2, "AT EQUALLY-SPACED INTERVALS OF    1  SEC.", 2000, 6.4f, 28.0f},
       }) {
    std::vector<std::string> block = kBlock;
    block[c.at] = c.line;
    Full f = v2hd(with(kTextHeader, block));
    ASSERT_FALSE(f.out.ended) << c.what << f.out.console;
    EXPECT_EQ(f.nsamp, c.nsamp) << c.what;
    EXPECT_EQ(f.dt, 0.01f) << c.what;  // the last line gives it in every case
    EXPECT_EQ(hdrcom().EQMAG, c.mag) << c.what;
    // Without a magnitude the slot keeps the null that SMCNUL gave it when the input was opened.
    EXPECT_EQ(hdrcom().MAGSLT, c.mag == n ? kIntNull : 9) << c.what;
    EXPECT_EQ(hdrcom().EPIDST, c.dist) << c.what;
    EXPECT_EQ(f.out.console.find("Magnitude =") != std::string::npos, c.mag != n) << c.what;
  }
}

TEST(Rdv2hd, UnitsOnlyFromPeakLinesWithTheirUnits) {
  std::vector<std::string> block = kBlock;
  // Three variations: acceleration in G, which matches neither unit text; velocity in CMS/SEC, the
  // second accepted spelling; and a displacement line without the blank before "=", which is not
  // recognised as a peak line.
  block[3] = "PEAK ACCELERATION =  -267.957    G           AT   10.940   SEC.";
  block[4] = "PEAK   VELOCITY   =   -28.253      CMS/SEC   AT   11.100   SEC.";
  block[5] = "PEAK DISPLACEMENT=      5.449        CM      AT    7.660   SEC.";
  // Acceleration needs CM/SEC/SEC, and no peak line has set its flag, so the units are reported as
  // unreadable.
  block[11] = " 2000 POINTS OF ACCEL DATA EQUALLY SPACED AT  .010 SEC.  (UNITS: G)";
  Full f = v2hd(with(kTextHeader, block));
  ASSERT_FALSE(f.out.ended) << f.out.console;
  EXPECT_FALSE(hdrcom().UNITOK[0]);
  EXPECT_TRUE(hdrcom().UNITOK[1]);
  EXPECT_FALSE(hdrcom().UNITOK[2]);
  EXPECT_EQ(f.out.console.find("Units = "), std::string::npos);
  EXPECT_NE(f.out.console.find("cannot interpret the units\n"), std::string::npos) << f.out.console;
}

TEST(Rdv2hd, ShortBlockIsReadPast) {
  // A block of five lines: its last line comes before the twelfth and is
  // taken as a header line.
  std::vector<std::string> block = {kBlock[0], kBlock[1], kBlock[2], kBlock[3], kBlock[11]};
  // With the five block lines this makes 105, more than the 100 that RDV2HD reads, so the run
  // stops at the limit and not at the end of the file.
  std::vector<std::string> values(100, kBlock[12]);
  Full f = v2hd(with(with(kTextHeader, block), values));
  ASSERT_TRUE(f.out.ended);
  EXPECT_EQ(f.out.status, 2);
  EXPECT_TRUE(
      ends_with(f.out.console, kt::records({"", " *** Sorry! But KRM cannot distinguish end of header lines from",
                                            "     the beginning of the time-series values.", "     Ending run. ***"}) +
                                   "\nReturn code 2\n"))
      << f.out.console;
  // Eight text header lines and the 100 lines of the limit.
  EXPECT_EQ(f.nlines, 108);

  // A later line that holds "POINTS OF " ends the block there.
  values[40] = " 2000 POINTS OF VELOC DATA EQUALLY SPACED AT  .010 SEC.  (UNITS: CM/SEC)";
  f = v2hd(with(with(kTextHeader, block), values));
  ASSERT_FALSE(f.out.ended) << f.out.console;
  EXPECT_EQ(f.dtype, 2);
  EXPECT_EQ(f.nlines, 8 + 5 + 41);
}

TEST(Rdv2hd, SearchesForTheVolume1Text) {
  // Lines before the repeated text header are passed over.
  std::vector<std::string> lines = {kTextHeader[0], "A NOTE", "ANOTHER NOTE"};
  // The notes go between the first line and the volume-1 text, where RDV2HD is still searching.
  lines = with(with(lines, std::vector<std::string>(kTextHeader.begin() + 1, kTextHeader.end())), kBlock);
  Full f = v2hd(lines);
  ASSERT_FALSE(f.out.ended) << f.out.console;
  EXPECT_EQ(f.nsamp, 2000);
  // Two more than the 20 of the plain header.
  EXPECT_EQ(f.nlines, 22);
}

TEST(Rdv2hd, EndOfInput) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int nlines;
  };
  // The read that fails is counted too: two lines give 3, and eight plus two give 11.
  for (const Case& c : {Case{"before the text", {kTextHeader[0], "A NOTE"}, 3},
                        Case{"inside the block", with(kTextHeader, {kBlock[0], kBlock[1]}), 11}}) {
    Full f = v2hd(c.lines);
    // The end of the input is returned through IEND and does not end the run, so the caller
    // decides what follows.
    ASSERT_FALSE(f.out.ended) << c.what;
    EXPECT_EQ(f.iend, 2) << c.what;
    EXPECT_EQ(f.nlines, c.nlines) << c.what;
    EXPECT_TRUE(ends_with(f.out.console, kt::records({"", "     End of input file."}))) << c.what << f.out.console;
  }
}

}  // namespace
