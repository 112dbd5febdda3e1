// The built krm on corrected files and on the fixed NEMB layouts, run as a
// user runs it: command line in, SMC files and console out, exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/txthdr.hpp"
#include "platform/edit.hpp"
#include "tests/support/platform/built_programs.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The path becomes a std::string once here, so krm can hand the same program to each run.
const std::string kKrm = kt::kKrmExe;
// KESTR_SOURCE_DIR is a macro set by the build, so the path does not depend on the directory the
// tests start in. The std::string conversion is needed because + cannot join two character
// pointers.
const std::string kTestData = std::string(KESTR_SOURCE_DIR) + "/converter/testdata";

// Runs the program with the temporary directory as its working directory. The tests can therefore
// pass bare names such as NEMB6.V2, and then look for the output in the same directory.
kt::ProgramRun krm(const kt::TempDir& dir, const std::vector<std::string>& args) {
  return kt::run_program(kKrm, args, dir.path());
}

// The terminator follows the last line too, so {"a", "b"} gives "a\nb\n" and an empty vector gives
// an empty string. The empty-file case of RunsThatStop relies on the latter.
std::string lines(const std::vector<std::string>& ls, const char* end = "\n") {
  std::string s;
  for (const std::string& l : ls) s += l + end;
  return s;
}

// Joins blocks of lines so that a fixture reads as header + values + trailer. The left operand is
// taken by value, so appending changes a copy and shared constants such as kCdmgHeader stay as
// they are.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The names of the files in DIR, sorted.
std::vector<std::string> files(const kt::TempDir& dir) { return dir.names(); }

// The SMC file TEXT with the run date of its last comment record masked.
std::string masked(std::string text) {
  // The lead must match the last record of smc_comments up to the date. If that wording changes in
  // one place only, the mask finds nothing and the comparison fails on the date.
  const std::string lead = "|   program on ";
  const std::size_t k = text.find(lead);
  // Seven characters are replaced by seven, so the rest of the text keeps its position. Text
  // without the lead comes back unchanged, and the difference then shows up in the test's
  // comparison.
  if (k != std::string::npos) text.replace(k + lead.size(), 7, "ddmmmyy");
  return text;
}

// The data records that VALUES give: 8 numbers a record, each 1PE10.4E1 of
// the 32-bit value, magnitudes below 1.0E-9 written as 0.
std::string data_records(const std::vector<float>& values) {
  // Built from numbers alone, so the tests can state the expected data part without copying
  // program output. An empty vector gives no record at all, not a blank one.
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The exponent has a single digit, so E-9 is the smallest that fits. A magnitude below 1.0E-9
    // would need two digits and overflow the ten columns.
    const float v = std::abs(values[i]) < 1.0E-9f ? 0.0f : values[i];
    // A negative number fills its field completely: -1.5 is written as -1.5000E+0, which is ten
    // characters. Neighbouring fields may therefore touch, and a reader has to split records by
    // column, not by blanks.
    s += plat::fmt_e(v, 10, 4, 1, 1);
    // The line ends after eight numbers or after the last one. Twelve values give records of 8 and
    // 4, while sixteen give two full records with no empty one after them.
    if (i % 8 == 7 || i + 1 == values.size()) s += "\n";
  }
  return s;
}

// The numbers of value lines written in fields of WIDTH columns.
std::vector<float> fields(const std::vector<std::string>& ls, std::size_t skip, std::size_t width, std::size_t count) {
  // SKIP is the number of columns before the first field and COUNT the most fields taken from one
  // line. Values keep the order of the text, line after line, and the line breaks leave no trace
  // in the result.
  std::vector<float> v;
  for (const std::string& l : ls)
    for (std::size_t c = skip; c + width <= l.size() && c < skip + count * width; c += width) {
      // The copy confines strtof to one field. Parsing in place could run on into the next number
      // where two fields touch.
      const std::string f = l.substr(c, width);
      // A blank field yields no value instead of a zero, so padding at the end of a short line
      // does not add samples.
      if (f.find_first_not_of(' ') != std::string::npos) v.push_back(std::strtof(f.c_str(), nullptr));
    }
  return v;
}

// An SMC file as the writer lays it out: text records 1-11, the integer
// and real header slots that are not null (slot 16, the 4 comment records,
// and slot 17, the number of values, are always set), the comment records
// with the run date masked, and the data records of VALUES.
struct Smc {
  // The tests fill this struct by position, as in smc_file({text, ints, reals, comments, values}),
  // so the order of the members is part of how it is used. The text must hold all 11 records,
  // since nothing pads it.
  std::vector<std::string> text;
  // Pairs of slot and value, with slots counted from 1 as in the SMC header. A slot left out keeps
  // the null value, so a test also states which items the program must not fill in.
  std::vector<std::pair<int, int>> ints;
  std::vector<std::pair<int, float>> reals;
  std::vector<std::string> comments;
  // Values as the program should store them, with any unit conversion already applied. Their
  // number also sets integer slot 17.
  std::vector<float> values;
};

// Builds the whole expected file as one string in the order text, integers, reals, comments, data.
// The result is compared with the program's masked output character by character, so blanks at
// line ends count.
std::string smc_file(const Smc& f) {
  // Integer slots start as the null value -32768. The 48 slots are written eight to a line, which
  // makes six full lines.
  std::vector<int> ih(48, -32768);
  // Real slots start as the null value 1.7E+38. The 50 slots are written five to a line, which
  // makes ten full lines.
  std::vector<float> rh(50, 1.7E+38f);
  // Slot 1 is index 0, hence the subtraction. A slot number outside 1 to 48 would write outside
  // the vector.
  for (const auto& [slot, v] : f.ints) ih[static_cast<std::size_t>(slot - 1)] = v;
  // Index 15 is slot 16 and index 16 is slot 17. Both are set after the loop, so they win over any
  // pair given for these slots. The 4 must agree with the number of records from smc_comments.
  ih[15] = 4;
  ih[16] = static_cast<int>(f.values.size());
  for (const auto& [slot, v] : f.reals) rh[static_cast<std::size_t>(slot - 1)] = v;
  std::string s = lines(f.text);
  // The line break comes after every eighth field. Since 48 is a multiple of 8, the last integer
  // line is closed and the reals start on a line of their own.
  for (std::size_t i = 0; i < ih.size(); ++i) s += plat::fmt_i(ih[i], 10) + (i % 8 == 7 ? "\n" : "");
  for (std::size_t i = 0; i < rh.size(); ++i) s += plat::fmt_e(rh[i], 15, 7) + (i % 5 == 4 ? "\n" : "");
  return s + lines(f.comments) + data_records(f.values);
}

// Text records 1-3 and 5-11 of a file whose header gives no magnitude,
// distance, instrument or agency texts.
std::vector<std::string> smc_text(const char* type, const std::string& date, const std::string& station) {
  // The date and station records are passed in whole, with their trailing blanks, because the
  // comparison is exact. TYPE begins with the digit of the series kind, such as "2 CORRECTED
  // ACCELEROGRAM" or "3 VELOCITY".
  return {type,
          "*",
          "*",
          date,
          "Moment Mag=          Ms=          Ml=         ",
          station,
          "epicentral dist =                pk acc =         ",
          "inst type=           data source =                               ",
          "*",
          "*",
          "*"};
}

std::vector<std::string> smc_comments(const char* ordinal, const char* source, const char* input) {
  // ORDINAL uses the program's own wording: "first", "2nd", "3rd". The fourth record already holds
  // ddmmmyy, the text that masked puts in place of the run date, so this side needs no masking.
  return {std::string("| This is the ") + ordinal + " time series from the " + source + ",",
          std::string("|   vol 2 file named: ") + input + ",",
          "|   which was reformatted to SMC format via the KRM (18apr95 version)", "|   program on ddmmmyy."};
}

// ------------------------------------------------------------ fixtures

// Values in columns of WIDTH with 3 decimals, PER to a line, between LEAD and TAIL.
std::vector<std::string> value_lines(const std::vector<float>& v, int width, std::size_t per,
                                     const std::string& lead = "", const std::string& tail = "") {
  // Twelve values with PER 10 give one line of ten fields and one of two. Without a tail the
  // second line simply ends after its last value, which fields accepts.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v.size(); i += per) {
    std::string l = lead;
    for (std::size_t k = i; k < std::min(v.size(), i + per); ++k) l += plat::fmt_f(v[k], width, 3);
    if (!tail.empty()) {
      // Pads a short line so that the tail stands in the same column on every line. With a
      // six-character lead and ten fields of 7, the tail begins after 76 characters even when the
      // line holds only two values.
      l.resize(lead.size() + per * static_cast<std::size_t>(width), ' ');
      l += tail;
    }
    out.push_back(l);
  }
  return out;
}

// Each value is computed from its index and not by adding to the one before, so rounding does not
// build up along the series. The first value is FIRST and the last is FIRST + STEP * (N - 1).
std::vector<float> ramp(float first, float step, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(first + step * static_cast<float>(i));
  return v;
}

// The seven lines are the same for both series except for TYPE, "AC" or "VL". The 12 in the last
// line must equal the length of the value series that follows, because the program takes its
// sample count from there.
std::vector<std::string> style6_header(const char* type) {
  return {"PACOIMA DAM",
          " 34 20 DEGREE N 118 23 DEGREE W",
          " EARTHQUAKE OF FEBRUARY 09, 1971 - 1400 GMT",
          " BUTTERWORTH AT 5 HZ",
          " YEAR=1971 JULIAN DAY= 40 HOUR=14 MINUTE=00 SECOND=41 COMPONENT= S16E",
          std::string(" SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER= 5.00 ORDER=4 TYPE=") + type,
          " NO OF POINTS=    12, UNITS=CM/SEC**2, CM/SEC, AND CM"};
}

// Runs from -1.5 to -1.5 + 11 * 0.25 = 1.25. At 100 samples per second the last value falls at
// 0.110 seconds, which is where the expected transcript puts the maximum.
const std::vector<float> kAcc6 = ramp(-1.5f, 0.25f, 12);
// Falls from 3.125 to 3.125 - 11 * 0.5 = -2.375, so here the first value is the maximum and the
// last the minimum, the reverse of kAcc6.
const std::vector<float> kVel6 = ramp(3.125f, -0.5f, 12);

std::vector<std::string> style6_file() {
  return style6_header("AC") + value_lines(kAcc6, 8, 10) + style6_header("VL") + value_lines(kVel6, 8, 10);
}

// The unit may carry a divisor: "CM/SEC/SEC/2" makes the program scale by 0.5, while "CM/SEC" and
// "CM" leave the values as they are. As in style6_header, the count of 12 must match the series.
std::vector<std::string> style4_header(const char* kind, const char* unit) {
  return {"STATION TWELVE       02/09/71 0600 S16E",
          "INSTR PERIOD = .0400  SEC  DAMPING =  .600  LO =   0.100  HI =  25.000 .05  2.0",
          "    1.0     2.0     3.0     4.0     5.0     6.0     7.0        8.0",
          std::string("   12 POINTS OF ") + kind + " IN " + unit + " AT .020 SEC INTERVAL(ACTUALLY .0200)"};
}

// Runs from 10.0 to 10.0 - 11 * 1.75 = -9.25. With the scale factor of 0.5 the transcript reports
// 5.000 and -4.625.
const std::vector<float> kAcc4 = ramp(10.0f, -1.75f, 12);
const std::vector<float> kVel4 = ramp(0.5f, 0.125f, 12);
// Steps of 0.003 have no exact binary form. The tests therefore read their expected values back
// from the written lines, as the program does, and do not use this vector directly.
const std::vector<float> kDis4 = ramp(-0.01f, 0.003f, 12);

std::vector<std::string> style4_file() {
  return std::vector<std::string>{"    3"} + style4_header("A(T)", "CM/SEC/SEC/2") +
         value_lines(kAcc4, 7, 10, "    1S", "A") +
         std::vector<std::string>{"PEAK ACCELERATION  10.000", "SAN FERNANDO EARTHQUAKE OF FEB 9, 1971"} +
         style4_header("V(T)", "CM/SEC") + value_lines(kVel4, 7, 10, "    2S", "V") + style4_header("D(T)", "CM") +
         value_lines(kDis4, 7, 10, "    3S", "D");
}

// A CDMG corrected file of one channel: the text header, the block and the
// last header line, with the series KINDS ("ACCEL", "VELOC", "DISPL").
const std::vector<std::string> kCdmgHeader = {
    "CORRECTED ACCELEROGRAM   36456-S4384-83123.01       CHAN  1:  90 DEG     FROM",
    "UNCORRECTED ACCELEROGRAM DATA              PROCESSED:  6/06/83, CDMG QC83A456",
    "COALINGA EARTHQUAKE",
    "MAY 2, 1983 16:42 PDT                   (ORIGIN(BRK): 05/02/83, 23:42:38.5 UTC)",
    "36456-S4384-83123.01               TRIGGER TIME: 05/02/83, 16:42:48.2 PDT",
    "STATION NO. 36456   35.908N, 120.458W     SMA-1  S/N 4384",
    "PARKFIELD FAULT ZONE 14",
    "CHAN  1:  90 DEG",
    "COALINGA EARTHQUAKE     MAY 2, 1983 16:42 PDT",
    "HYPOCENTER(BRK): 36.25N,120.28W, H=9KM. PRELIMINARY SOLUTION.  ML=6.5(BRK)",
    "INSTR PERIOD =  .0407 SEC,  DAMPING =  .630,  SENSITIVITY = 1.87 CM/G.",
    "                        RECORD LENGTH = 65.000 SEC.",
    "                                     UNCOR MAX  =  -.275 G, AT  10.947 SEC.",
    "RMS ACCEL OF (UNCOR) RECORD  =  .030 G."};

// Twelve lines, of which the first gives the filter limits that the test expects in real slots
// 33-36. The peaks written here do not belong to the short fixture series: the transcript reports
// extremes of the values themselves, such as 4.898 and not -267.957.
const std::vector<std::string> kCdmgBlock = {
    "ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT  .050- .100 AND 23.00-25.00 CYC/SEC",
    "    10 POINTS OF INSTRUMENT- AND BASELINE-CORRECTED ACCEL, VELOC AND DISPL DATA",
    "AT EQUALLY-SPACED INTERVALS OF    .020  SEC.",
    "PEAK ACCELERATION =  -267.957    CM/SEC/SEC  AT   10.940   SEC.",
    "PEAK   VELOCITY   =   -28.253      CM/SEC    AT   11.100   SEC.",
    "PEAK DISPLACEMENT =     5.449        CM      AT    7.660   SEC.",
    "INITIAL VELOCITY  =     -.052   CM/SEC;   INITIAL DISPLACEMENT =    -.110   CM",
    "COALINGA EARTHQUAKE     MAY 2, 1983 16:42 PDT",
    "",
    "36456-S4384-83123.01      PARKFIELD FAULT ZONE 14   CHAN  1:  90 DEG",
    "",
    "    1    1    1    3    3    0    1    1    0    0    0    0    0    0    0    0"};

// The count takes five columns, so " POINTS OF " begins at index 5. RealCdmgFile finds the series
// in the real file by that position. The default of 10 is the length of kAccCdmg and kVelCdmg and
// has to change along with them.
std::string points_line(const char* kind, const char* unit, int n = 10) {
  return plat::fmt_i(n, 5) + " POINTS OF " + kind + " DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: " + unit + ")";
}

// The largest value, 4.898, is at index 4 and the smallest, -3.038, at index 0. At .020 seconds a
// sample these give the 0.080 and 0.000 seconds in the transcript.
const std::vector<float> kAccCdmg = {-3.038f, -.787f, 2.288f, 4.106f, 4.898f, 3.777f, .630f, -1.080f, -2.112f, 0.0f};
const std::vector<float> kVelCdmg = {-.052f, -.091f, -.076f, -.012f, .078f, .165f, .209f, .205f, .173f, .095f};

// The file of one channel whose series are KINDS, each of ten values.
std::vector<std::string> cdmg_file(const std::vector<const char*>& kinds,
                                   const std::vector<std::string>& header = kCdmgHeader,
                                   const std::vector<std::string>& block = kCdmgBlock) {
  // The header and block appear once, before the first series. A later series is announced by its
  // points line alone, so the program has to carry the header information over.
  std::vector<std::string> out = header + block;
  for (const char* kind : kinds) {
    // The std::string makes the comparisons below compare text. Two const char pointers would be
    // compared by address.
    const std::string k = kind;
    out.push_back(points_line(kind, k == "ACCEL" ? "CM/SEC/SEC" : k == "VELOC" ? "CM/SEC" : "CM"));
    // A displacement series gets the velocity numbers as well. The tests that use DISPL look at
    // file names and messages, not at its values.
    out = out + value_lines(k == "ACCEL" ? kAccCdmg : kVelCdmg, 10, 8);
  }
  out.push_back("/&  ----------  END OF DATA FOR CHANNEL  1  ----------");
  return out;
}

// ------------------------------------------------------------ tests

TEST(KrmVolume2, Style6File) {
  kt::TempDir dir;
  dir.write("NEMB6.V2", lines(style6_file()));
  // The arguments are the output name, an "=" of its own and the input name. The output name ends
  // in a dot here, so the program supplies the rest, as in OUT.AS1.
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "NEMB6.V2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Comparing the whole directory also shows that no extra file was left behind. The parentheses
  // around the vector keep the preprocessor from taking the commas inside the braces as separators
  // of macro arguments.
  EXPECT_EQ(files(dir), (std::vector<std::string>{"NEMB6.V2", "OUT.AS1", "OUT.VS1"}));
  const std::string date = "GMT  1971   2  09    1400 ";
  const std::string station = "station = PACOIMA DAM                    component=S16E    ";
  // The date and time come from the YEAR line of the header: day 40 is February 9, as 31 + 9 = 40.
  // Slots 13 and 14 hold the direction: S16E is horizontal, so 90 from the vertical, and 180 - 16
  // = 164 clockwise from north.
  const std::vector<std::pair<int, int>> ints = {{2, 1971}, {3, 40}, {4, 14}, {5, 0}, {6, 41}, {13, 90}, {14, 164}};
  // Slot 2 is the sampling rate and slot 33 the filter corner. The filter order of 4 is expected
  // in slot 34 with a minus sign.
  const std::vector<std::pair<int, float>> reals = {{2, 100.0f}, {33, 5.0f}, {34, -4.0f}};
  // The expected values go through value_lines and fields, so they are the numbers as the input
  // file states them, with three decimals.
  EXPECT_EQ(masked(dir.read("OUT.AS1")), smc_file({smc_text("2 CORRECTED ACCELEROGRAM", date, station), ints, reals,
                                                   smc_comments("first", "NEMB-format (Tavon Brox style)", "NEMB6.V2"),
                                                   fields(value_lines(kAcc6, 8, 10), 0, 8, 10)}));
  EXPECT_EQ(masked(dir.read("OUT.VS1")), smc_file({smc_text("3 VELOCITY", date, station), ints, reals,
                                                   smc_comments("2nd", "NEMB-format (Tavon Brox style)", "NEMB6.V2"),
                                                   fields(value_lines(kVel6, 8, 10), 0, 8, 10)}));
  EXPECT_EQ(r.out, lines({
                       "",
                       "",
                       "    KRM, 18apr95 version.",
                       "",
                       "    Reading corrected (a.k.a. Vol 2) data from input file named:",
                       "       NEMB6.V2",
                       "",
                       "    Reading first time series from the input file.",
                       "    Reading header lines beginning at line #       1",
                       "       Input file format appears to be from NEMB (Tavon Brox style).",
                       "       The input time series contains      12 samples of corrected,",
                       "          evenly-sampled acceleration.  Units=CM/SEC/SEC",
                       "       Sampling rate =   100.00     samples per second.",
                       "       Station = PACOIMA DAM                   ",
                       "       Butterworth filter corner =  5.00, roll-off parameter = 4",
                       "       Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                       "          EQ month =   2, day=  09, year=  1971, time=    1400, time zone=GMT",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.AS1",
                       "    Reading time series values beginning at line #       8",
                       "       Number of time-series samples indicated in header  =      12",
                       "       Maximum value=     1.250 at  0.110 seconds.",
                       "       Minimum value=    -1.500 at  0.000 seconds.",
                       "       First value=      -1.500 at  0.000 seconds.",
                       "       Last value=        1.250 at  0.110 seconds.",
                       "",
                       "    Reading 2nd time series from the input file.",
                       "    Reading header lines beginning at line #       9",
                       "       Input file format appears to be from NEMB (Tavon Brox style).",
                       "       The input time series contains      12 samples of corrected,",
                       "          evenly-sampled velocity.  Units=CM/SEC",
                       "       Sampling rate =   100.00     samples per second.",
                       "       Station = PACOIMA DAM                   ",
                       "       Butterworth filter corner =  5.00, roll-off parameter = 4",
                       "       Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                       "          EQ month =   2, day=  09, year=  1971, time=    1400, time zone=GMT",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.VS1",
                       "    Reading time series values beginning at line #      17",
                       "       Number of time-series samples indicated in header  =      12",
                       "       Maximum value=     3.125 at  0.000 seconds.",
                       "       Minimum value=    -2.375 at  0.110 seconds.",
                       "       First value=       3.125 at  0.000 seconds.",
                       "       Last value=       -2.375 at  0.110 seconds.",
                       "",
                       "    Reading 3rd time series from the input file.",
                       "    Reading header lines beginning at line #      18",
                       "",
                       "    End of input file.",
                       " ",
                   }));
}

TEST(KrmVolume1, Style6File) {
  // Time-acceleration pairs, five to a line: times F8.4, values F8.2.
  std::vector<std::string> pairs;
  std::vector<float> numbers;
  // Two lines, with five pairs and two pairs, make the seven pairs that the header announces.
  for (int line = 0; line < 2; ++line) {
    std::string l;
    for (int k = 0; k < (line == 0 ? 5 : 2); ++k) {
      const int i = line * 5 + k;
      // With i = 6 this gives the time 0.0750 and the value 7.00. Four decimals hold these times
      // and two hold these values without loss, so the text keeps the numbers intended.
      l += plat::fmt_f(0.0125f * static_cast<float>(i), 8, 4) +
           plat::fmt_f(-12.5f + 3.25f * static_cast<float>(i), 8, 2);
    }
    pairs.push_back(l);
  }
  // Each pair takes two fields of 8 columns, so one line is read as up to ten numbers with time
  // and acceleration in turn. The 7 pairs become 14 numbers, and slot 17 of the expected file is
  // 14 although the console reports 7 samples.
  for (const float v : fields(pairs, 0, 8, 10)) numbers.push_back(v);
  // The COMPONENT field is left empty on purpose, as the test expects it to come out as UP with a
  // vertical angle of 0. The header names no sampling rate, since each value has its own time, and
  // the expected file has no real slot set.
  const std::vector<std::string> header = {"PACOIMA DAM",
                                           " 34 20 DEGREE N 118 23 DEGREE W",
                                           " EARTHQUAKE OF FEBRUARY 09, 1971 - 0600 PST",
                                           " YEAR=1971 JULIAN DAY= 40 HOUR=14 MINUTE=00 SECOND=41 COMPONENT=",
                                           " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA",
                                           " NO OF (TIME,ACCEL) POINTS=    7 UNITS=CM/SEC**2"};
  kt::TempDir dir;
  dir.write("NEMB6.V1", lines(header + pairs));
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "NEMB6.V1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(files(dir), (std::vector<std::string>{"NEMB6.V1", "OUT.US1"}));
  // No GMT zone: the date stays text; the component is the vertical one.
  std::vector<std::string> comments = smc_comments("first", "NEMB-format (Tavon Brox style)", "NEMB6.V1");
  // The helper writes "vol 2", so the record that names the input volume is replaced for
  // uncorrected data. The other three records are the same for both volumes.
  comments[1] = "|   vol 1 file named: NEMB6.V1,";
  EXPECT_EQ(masked(dir.read("OUT.US1")),
            smc_file({smc_text("1 UNCORRECTED ACCELEROGRAM", "PST  1971   2  09    0600 ",
                               "station = PACOIMA DAM                    component=UP      "),
                      {{13, 0}, {14, 0}},
                      {},
                      comments,
                      numbers}));
  // Only this run of lines is looked for, and it must appear unbroken and in this order. The rest
  // of the transcript is left to the volume 2 tests, and the output is printed when the search
  // fails.
  EXPECT_NE(r.out.find(lines({"       Input file format appears to be from NEMB (Tavon Brox style).",
                              "       The input time series contains       7 samples of uncorrected",
                              "          acceleration given as time-acceleration pairs.",
                              "       Input units = cm/sec/sec; output units = cm/sec/sec; conversion",
                              "          factor =  1.0000.", "       Station = PACOIMA DAM                   ",
                              "       Transducer orientation = UP (=> vertical=  0; horiz =  0).",
                              "          EQ month =   2, day=  09, year=  1971, time=    0600, time zone=PST"})),
            std::string::npos)
      << r.out;
}

TEST(KrmVolume2, Style4File) {
  kt::TempDir dir;
  dir.write("NEMB4.V2", lines(style4_file()));
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "NEMB4.V2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(files(dir), (std::vector<std::string>{"NEMB4.V2", "OUT.AS1", "OUT.DS1", "OUT.VS1"}));
  // The velocity and displacement series keep the header of the
  // acceleration series, with the name found in its trailer.
  const std::string date = "tz?  1971  02  09    0600 ";
  const std::string station = "station = STATION TWELVE                 component=S16E    ";
  // Only the direction slots are set. The date is expected in the text record alone, because the
  // input gives no time zone and the program writes "tz?" for it.
  const std::vector<std::pair<int, int>> ints = {{13, 90}, {14, 164}};
  // These follow from the second header line: 1 / .020 = 50 samples per second, 1 / .0400 = 25 for
  // the instrument, and the filter limits .05, .100, 25.000 and 25.000 + 2.0 = 27.
  const std::vector<std::pair<int, float>> reals = {{2, 50.0f}, {22, 25.0f}, {23, 0.6f}, {33, 0.05f},
                                                    {34, 0.1f}, {35, 25.0f}, {36, 27.0f}};
  std::vector<float> acc = fields(value_lines(kAcc4, 7, 10), 0, 7, 10);
  // The same scaling as the "/2" in the unit line. Multiplying by one half is exact in binary, so
  // no rounding difference can arise between this and the program's own division or
  // multiplication.
  for (float& v : acc) v *= 1.0f / 2.0f;
  EXPECT_EQ(masked(dir.read("OUT.AS1")),
            smc_file({smc_text("2 CORRECTED ACCELEROGRAM", date, station), ints, reals,
                      smc_comments("first", "NEMB-format (Lunn Dabro style)", "NEMB4.V2"), acc}));
  // The name is cut off before the word EARTHQUAKE in the trailer line. The acceleration file
  // above lacks it because its header is complete before the trailer is read.
  EXPECT_EQ(masked(dir.read("OUT.VS1")), smc_file({smc_text("3 VELOCITY", date + "SAN FERNANDO", station), ints, reals,
                                                   smc_comments("2nd", "NEMB-format (Lunn Dabro style)", "NEMB4.V2"),
                                                   fields(value_lines(kVel4, 7, 10), 0, 7, 10)}));
  EXPECT_EQ(masked(dir.read("OUT.DS1")),
            smc_file({smc_text("4 DISPLACEMENT", date + "SAN FERNANDO", station), ints, reals,
                      smc_comments("3rd", "NEMB-format (Lunn Dabro style)", "NEMB4.V2"),
                      fields(value_lines(kDis4, 7, 10), 0, 7, 10)}));
  EXPECT_EQ(r.out, lines({
                       "",
                       "",
                       "    KRM, 18apr95 version.",
                       "",
                       "    Reading corrected (a.k.a. Vol 2) data from input file named:",
                       "       NEMB4.V2",
                       "",
                       "    Reading first time series from the input file.",
                       "    Reading header lines beginning at line #       1",
                       "       Input file format appears to be from NEMB (Lunn Dabro style).",
                       "       The input time series contains      12 samples of corrected,",
                       "          evenly-sampled acceleration.",
                       "       Conversion factor =  0.50000    , converts to CM/SEC/SEC.",
                       "       Sampling interval =  0.20000E-01 second.",
                       "       Station = STATION TWELVE                ",
                       "       Filter transitions =  0.50000E-01  0.10000       25.000       27.000    ",
                       "       Transducer period & damping =  0.40000E-01  0.60000    ",
                       "       Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                       "       EQ month =  02, day=  09, year=  1971, time=    0600, time zone=tz?",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.AS1",
                       "    Reading time series values beginning at line #       6",
                       "       Number of time-series samples indicated in header  =      12",
                       "       Maximum value=     5.000 at  0.000 seconds.",
                       "       Minimum value=    -4.625 at  0.220 seconds.",
                       "       First value=       5.000 at  0.000 seconds.",
                       "       Last value=       -4.625 at  0.220 seconds.",
                       "    Reading trailer lines beginning at line #       8",
                       "",
                       "    Reading 2nd time series from the input file.",
                       "    Reading header lines beginning at line #       9",
                       "       Input file format appears to be from NEMB (Lunn Dabro style).",
                       "       The input time series contains      12 samples of corrected,",
                       "          evenly-sampled velocity.",
                       "       Conversion factor =   1.0000    , converts to CM/SEC.",
                       "       Sampling interval =  0.20000E-01 second.",
                       "       Station = STATION TWELVE                ",
                       "       Filter transitions =  0.50000E-01  0.10000       25.000       27.000    ",
                       "       Transducer period & damping =  0.40000E-01  0.60000    ",
                       "       Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                       "       EQ month =  02, day=  09, year=  1971, time=    0600, time zone=tz?",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.VS1",
                       "    Reading time series values beginning at line #      14",
                       "       Number of time-series samples indicated in header  =      12",
                       "       Maximum value=     1.875 at  0.220 seconds.",
                       "       Minimum value=     0.500 at  0.000 seconds.",
                       "       First value=       0.500 at  0.000 seconds.",
                       "       Last value=        1.875 at  0.220 seconds.",
                       "",
                       "    Reading 3rd time series from the input file.",
                       "    Reading header lines beginning at line #      15",
                       "       Input file format appears to be from NEMB (Lunn Dabro style).",
                       "       The input time series contains      12 samples of corrected,",
                       "          evenly-sampled displacement.",
                       "       Conversion factor =   1.0000    , converts to CM.",
                       "       Sampling interval =  0.20000E-01 second.",
                       "       Station = STATION TWELVE                ",
                       "       Filter transitions =  0.50000E-01  0.10000       25.000       27.000    ",
                       "       Transducer period & damping =  0.40000E-01  0.60000    ",
                       "       Transducer orientation = S16E (=> vertical= 90; horiz =164).",
                       "       EQ month =  02, day=  09, year=  1971, time=    0600, time zone=tz?",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.DS1",
                       "    Reading time series values beginning at line #      20",
                       "       Number of time-series samples indicated in header  =      12",
                       "       Maximum value=     0.023 at  0.220 seconds.",
                       "       Minimum value=    -0.010 at  0.000 seconds.",
                       "       First value=      -0.010 at  0.000 seconds.",
                       "       Last value=        0.023 at  0.220 seconds.",
                       "",
                       "    Reading 4-th time series from the input file.",
                       "    Reading header lines beginning at line #      21",
                       "       Input file format appears to be from NEMB (Lunn Dabro style).",
                       "",
                       "    End of input file.",
                       " ",
                   }));
}

TEST(KrmVolume2, CdmgAccelerationAndVelocity) {
  kt::TempDir dir;
  // This input is written with carriage return and line feed. None of the expected texts contains
  // a carriage return, so the test also checks that the program drops them from names, values and
  // echoed lines.
  dir.write("CDMG.V2", lines(cdmg_file({"ACCEL", "VELOC"}), "\r\n"));
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "CDMG.V2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(files(dir), (std::vector<std::string>{"CDMG.V2", "OUT.AS1", "OUT.VS1"}));
  // The velocity series, announced by its separating line only, keeps the
  // header of the acceleration series.
  std::vector<std::string> text = {"2 CORRECTED ACCELEROGRAM",
                                   "*",
                                   "*",
                                   "GMT  1983  05  02    2342 COALINGA EARTHQUAKE",
                                   "Moment Mag=          Ms=          Ml=         ",
                                   "station = PARKFIELD FAULT ZONE 14        component=90      ",
                                   "epicentral dist =                pk acc =         ",
                                   "inst type=SMA-1      data source = CSMIP                         ",
                                   "*",
                                   "*",
                                   "*"};
  // The time is the origin time in UTC, 23:42:38.5, and neither the local time nor the trigger
  // time. May 2 is day 31 + 28 + 31 + 30 + 2 = 122. Slot 8 is the instrument's serial number and
  // slot 30 the station number.
  const std::vector<std::pair<int, int>> ints = {{2, 1983}, {3, 122}, {4, 23},  {5, 42},   {6, 38},    {7, 30},
                                                 {8, 4384}, {13, 90}, {14, 90}, {15, 101}, {30, 36456}};
  // Slots 3-5 are the hypocenter, 8 the ML magnitude, and 11 and 12 the station coordinates, with
  // west longitude written as positive. Slot 22 is the inverse of the period and is computed here
  // in 32 bits, so that it rounds as the expected file needs.
  const std::vector<std::pair<int, float>> reals = {
      {2, 50.0f},           {3, 36.25f}, {4, 120.28f}, {5, 9.0f},   {8, 6.5f},  {11, 35.908f}, {12, 120.458f},
      {22, 1.0f / 0.0407f}, {23, 0.63f}, {24, 1.87f},  {33, 0.05f}, {34, 0.1f}, {35, 23.0f},   {36, 25.0f}};
  EXPECT_EQ(masked(dir.read("OUT.AS1")), smc_file({text, ints, reals, smc_comments("first", "CSMIP-format", "CDMG.V2"),
                                                   fields(value_lines(kAccCdmg, 10, 8), 0, 10, 8)}));
  // Record 1 is the only text that differs between the two files. Date, station and instrument
  // must come through unchanged from the acceleration header.
  text[0] = "3 VELOCITY";
  EXPECT_EQ(masked(dir.read("OUT.VS1")), smc_file({text, ints, reals, smc_comments("2nd", "CSMIP-format", "CDMG.V2"),
                                                   fields(value_lines(kVelCdmg, 10, 8), 0, 10, 8)}));
  // The transcript: the text header's summary, then what the block, the
  // last header line and the separating line give.
  EXPECT_EQ(r.out, lines({
                       "",
                       "",
                       "    KRM, 18apr95 version.",
                       "",
                       "    Reading corrected (a.k.a. Vol 2) data from input file named:",
                       "       CDMG.V2",
                       "",
                       "    Reading first time series from the input file.",
                       "    Reading header lines beginning at line #       1",
                       "",
                       "*** Sorry, but KRM cannot interpret the date",
                       "    from input line number       4.  The line is:",
                       "MAY 2, 1983 16:42 PDT                   (ORIGIN(BRK): 05/02/83, 23:42:38.5 UTC)",
                       "    ***",
                       "",
                       "       Input file format appears to be from CSMIP",
                       "       Info retrieved from input text header lines:",
                       "          EQ name = COALINGA EARTHQUAKE           ",
                       "          EQ month =  05, day=  02, year=  1983, time=2342, time zone=GMT",
                       "          EQ Magnitude=   6.5000     (ML)",
                       "          EQ latitude and longitude=   36.250,   120.280",
                       "          Station latitude and longitude=   35.908,   120.458",
                       "          Station = PARKFIELD FAULT ZONE 14       ",
                       "          Station number = 36456",
                       "          Instrument type= SMA-1, serial number=    4384",
                       "          Transducer orientation = 90 (=> vertical= 90; horiz = 90).",
                       "          Transducer period, damping, & sensitivity = ",
                       "               0.40700E-01  0.63000       1.8700    ",
                       "          Sampling interval =  0.20000E-01",
                       "          Units = CM/SEC/SEC",
                       "          Low cut filter transition =   0.50000E-01 to  0.10000    ",
                       "          High cut filter transition=    23.000     to   25.000    ",
                       "       Info retrieved from input integer header lines:",
                       "          (none)",
                       "       Info retrieved from input real header lines:",
                       "          (none)",
                       "       Reading the last header line.  Info retrieved:",
                       "          Number of Samples =      10",
                       "          Time series =acceleration, units =CM/SEC/SEC",
                       "          Sampling interval =  0.20000E-01",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.AS1",
                       "    Reading time series values beginning at line #      28",
                       "       Number of time-series samples indicated in header  =      10",
                       "       Maximum value=     4.898 at  0.080 seconds.",
                       "       Minimum value=    -3.038 at  0.000 seconds.",
                       "       First value=      -3.038 at  0.000 seconds.",
                       "       Last value=        0.000 at  0.180 seconds.",
                       "    Reading trailer lines beginning at line #      30",
                       "",
                       "    Reading 2nd time series from the input file.",
                       "    Reading header lines beginning at line #      30",
                       "       Reading the time-series separating line.  Info retrieved:",
                       "          Number of Samples =      10",
                       "          Time series =velocity, units =CM/SEC",
                       "          Sampling interval =  0.20000E-01",
                       "       Transfering info to the SMC-format output file named:",
                       "             OUT.VS1",
                       "    Reading time series values beginning at line #      31",
                       "       Number of time-series samples indicated in header  =      10",
                       "       Maximum value=     0.209 at  0.120 seconds.",
                       "       Minimum value=    -0.091 at  0.020 seconds.",
                       "       First value=      -0.052 at  0.000 seconds.",
                       "       Last value=        0.095 at  0.180 seconds.",
                       "    Reading trailer lines beginning at line #      33",
                       "",
                       "    Reading 3rd time series from the input file.",
                       "    Reading header lines beginning at line #      33",
                       "",
                       "    End of input file.",
                       " ",
                   }));
}

TEST(KrmVolume2, OutputNames) {
  // One run for each case: the output name given, the kinds of series in the input in file order,
  // and the files that must exist afterwards.
  struct Case {
    std::string stem;
    std::vector<const char*> kinds;
    std::vector<std::string> names;
  };
  // An acceleration series raises the number, while velocity and displacement use the current one.
  // From "OUT." that gives AS1, VS1, DS1, then AS2. A velocity series that comes first gets VS0.
  // From "OUT.SM1" the S gives way to the series letter, the M stays and counting goes on from 1,
  // so the first file is OUT.AM2.
  for (const Case& c : {
           Case{"OUT.", {"ACCEL", "VELOC", "DISPL", "ACCEL"}, {"OUT.AS1", "OUT.VS1", "OUT.DS1", "OUT.AS2"}},
           Case{"OUT.SM1", {"ACCEL", "VELOC", "DISPL", "ACCEL"}, {"OUT.AM2", "OUT.VM2", "OUT.DM2", "OUT.AM3"}},
           // The letter goes after the first "." of the name part.
           Case{"sub.d/OUT.", {"ACCEL", "VELOC"}, {"sub.d/OUT.AS1", "sub.d/OUT.VS1"}},
           Case{"OUT.", {"VELOC", "ACCEL", "VELOC"}, {"OUT.VS0", "OUT.AS1", "OUT.VS1"}},
       }) {
    kt::TempDir dir;
    // The directory is made for all cases, though only one writes into it. Its name contains a dot
    // to check that the program does not take that dot for the start of the extension.
    std::filesystem::create_directory(dir.file("sub.d"));
    dir.write("IN.V2", lines(cdmg_file(c.kinds)));
    kt::ProgramRun r = krm(dir, {c.stem, "=", "IN.V2"});
    EXPECT_EQ(r.status, 0) << c.stem << r.out;
    for (const std::string& name : c.names) {
      std::string upper = name;
      // The console shows the name in capitals while the file keeps the case that was typed:
      // sub.d/OUT.AS1 is announced as SUB.D/OUT.AS1. The cast to unsigned char is needed because
      // toupper is undefined for negative values other than EOF.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(dir.exists(name)) << c.stem << " " << name;
      // The line break after the name makes the match complete, so a longer name that begins the
      // same way does not pass.
      EXPECT_NE(
          r.out.find("       Transfering info to the SMC-format output file named:\n             " + upper + "\n"),
          std::string::npos)
          << c.stem << " " << upper;
    }
  }
}

// Runs that end before a file is written, or with the files of the series
// before: the file, the command line, the files left and the end of the
// console text.
TEST(KrmVolume2, RunsThatStop) {
  // Four block lines and a points line, where the usual block has twelve lines before its points
  // line. The program then cannot tell where the header ends.
  std::vector<std::string> short_block = {kCdmgBlock[0], kCdmgBlock[1], kCdmgBlock[2], kCdmgBlock[3],
                                          points_line("ACCEL", "CM/SEC/SEC")};
  // 800 values at eight to a line make the hundred lines that follow the short block.
  std::vector<std::string> hundred_values = value_lines(std::vector<float>(800, 1.5f), 10, 8);
  std::vector<std::string> units_header = kCdmgHeader;
  units_header.insert(units_header.end() - 1, "UNITS ARE CM/SEC/SEC");
  std::vector<std::string> no_degree_line = style6_file();
  // Removes the coordinate line entirely, so the first lines match none of the layouts and the
  // input is refused as unknown.
  no_degree_line.erase(no_degree_line.begin() + 1);
  std::vector<std::string> line_without_degree = style6_file();
  line_without_degree[1] = " 34 20 N 118 23 W";
  // The members stand in the order used by the braces below. A case that gives no last member
  // expects an empty standard error.
  struct Case {
    const char* what;
    std::vector<std::string> input;
    std::string stem;
    // Files expected besides the input, in sorted order. They are those of the series finished
    // before the run stopped.
    std::vector<std::string> left;
    // Only the end of the console text is compared, so a case need not repeat the transcript of
    // the parts that went well.
    std::string tail;
    std::string err = "";  // standard error: the cause of a refused input
  };
  std::vector<std::string> glued_points = cdmg_file({"ACCEL"});
  glued_points[kCdmgHeader.size() + kCdmgBlock.size()] = "   10POINTS OF ACCEL DATA EQUALLY SPACED AT  .020 SEC.";
  // The list of layouts is taken from the converter itself, so the expected messages follow when a
  // layout is added there.
  const std::string layouts(krm::layouts_read());
  const std::string refused = "\n*** Sorry, but KRM cannot make a new output file name from ";
  // Two velocity series in a row stop the run, because no acceleration comes between them to raise
  // the number and the second would again be OUT.VS0. A refused output name leaves standard error
  // empty. The other cases put the cause there when the input itself is rejected, except for the
  // block of five lines.
  for (const Case& c : {
           Case{"two velocity series",
                cdmg_file({"VELOC", "VELOC"}),
                "OUT.",
                {"OUT.VS0"},
                refused + "OUT.VS0\n    Ending run. ***\nReturn code 2\n"},
           Case{"two displacement series",
                cdmg_file({"ACCEL", "DISPL", "DISPL"}),
                "OUT.",
                {"OUT.AS1", "OUT.DS1"},
                refused + "OUT.DS1\n    Ending run. ***\nReturn code 2\n"},
           Case{"a name part of nine characters",
                cdmg_file({"ACCEL", "VELOC"}),
                "STATION12.",
                {},
                refused + "STATION12.AS0\n    Ending run. ***\nReturn code 2\n"},
           Case{"a block of five lines",
                kCdmgHeader + short_block + hundred_values,
                "OUT.",
                {},
                lines({"", "*** Sorry! But KRM cannot distinguish end of header lines from",
                       "    the beginning of the time-series values.", "    Ending run. ***", "Return code 2"})},
           Case{"units that are not g/10",
                cdmg_file({"ACCEL"}, units_header),
                "OUT.",
                {},
                lines({"", "*** Sorry! But KRM does not (yet) know how to interpret the units given",
                       "    on line #      14.  Contents of line=", "UNITS ARE CM/SEC/SEC", "    ***.",
                       "Return code 2"}),
                "krm: IN.V2: line 14: KRM converts only the units lines \"UNITS ARE SEC AND G/10\" and \"UNITS OF "
                "UNCOR ACCEL ARE SEC AND G/10\" (SECONDS for SEC allowed); " +
                    layouts + "\n"},
           Case{"no coordinate line",
                no_degree_line,
                "OUT.",
                {},
                lines({"*** Sorry, but KRM cannot interpret the format of the input file named:", "       IN.V2",
                       "Return code 2"}),
                "krm: IN.V2: its first lines fit none of " + layouts + "\n"},
           Case{"an empty file",
                {},
                "OUT.",
                {},
                lines({"*** Sorry, but KRM cannot interpret the format of the input file named:", "       IN.V2",
                       "Return code 2"}),
                "krm: IN.V2: holds no lines, so it fits none of " + layouts + "\n"},
           Case{"a coordinate line without DEGREE",
                line_without_degree,
                "OUT.",
                {},
                lines({"", "*** Sorry, but KRM cannot interpret the input file format.",
                       "    Confused at line #       2.  Ending run. ***", "", "Return code 2"}),
                "krm: IN.V2: line 2 does not fit the layout that its first lines show; " + layouts + "\n"},
           // "POINTS OF " ends the header block, " POINTS OF " begins its last line.
           Case{"a last header line without a blank before POINTS OF",
                glued_points,
                "OUT.",
                {},
                lines({"          (none)", "", "*** WOE: abnormal end.",
                       "    Sorry, but GCC PC version of WOE is unable to generate trace-back here.", "",
                       "    Ending run in subroutine WOE.", "", "Return code 2"}),
                "krm: IN.V2: line 27: the header's last line needs a blank before \"POINTS OF\"\n"},
       }) {
    kt::TempDir dir;
    dir.write("IN.V2", lines(c.input));
    kt::ProgramRun r = krm(dir, {c.stem, "=", "IN.V2"});
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    // IN.V2 sorts before names that begin with OUT, so putting it first keeps the expected list in
    // the sorted order that files returns.
    EXPECT_EQ(files(dir), std::vector<std::string>{"IN.V2"} + c.left) << c.what;
    EXPECT_TRUE(r.out.ends_with(c.tail)) << c.what << "\n" << r.out;
  }
}

TEST(KrmVolume2, RealCdmgFile) {
  kt::TempDir dir;
  const std::string input = kt::slurp(kTestData + "/ce36456p_CE36456.V2");
  // The counts and names below hold for this one file. A copy with changed line ends would have
  // another size, and ASSERT stops the test here before it reports many differences that follow
  // from that.
  ASSERT_EQ(input.size(), 309632u);
  dir.write("ce36456p_CE36456.V2", input);
  kt::ProgramRun r = krm(dir, {"OUT.", "=", "ce36456p_CE36456.V2"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  // Sorting is by character code, so the capital letters of OUT come before the lower-case input
  // name.
  EXPECT_EQ(files(dir), (std::vector<std::string>{"OUT.AS1", "OUT.AS2", "OUT.AS3", "OUT.DS1", "OUT.DS2", "OUT.DS3",
                                                  "OUT.VS1", "OUT.VS2", "OUT.VS3", "ce36456p_CE36456.V2"}));

  // Each series' values, as the input writes them, between its last header
  // line and the next line that is not a value line.
  std::vector<std::string> in;
  std::istringstream s(input);
  // Cuts the line at a carriage return if it has one. Without one, find returns npos and substr
  // keeps the whole line.
  for (std::string l; std::getline(s, l);) in.push_back(l.substr(0, l.find('\r')));
  std::vector<std::vector<std::string>> series;
  // A series starts where " POINTS OF " stands at index 5, right after a five-column count, and
  // the line also says DATA EQUALLY SPACED. The block's own "POINTS OF INSTRUMENT-" line does not
  // pass both conditions.
  for (std::size_t i = 0; i < in.size(); ++i)
    if (in[i].find(" POINTS OF ") == 5 && in[i].find("DATA EQUALLY SPACED") != std::string::npos) {
      series.emplace_back();
      // The series ends at the next line with POINTS, at a line that begins with "/" or at the end
      // of the file. For an empty line, index 0 yields the null character, so the test is well
      // defined and the line adds no values.
      for (std::size_t k = i + 1; k < in.size() && in[k].find("POINTS") == std::string::npos && in[k][0] != '/'; ++k)
        series.back().push_back(in[k]);
    }
  // The loop below indexes series 0 to 8, so a wrong number must end the test here. Nine is three
  // channels with three series each.
  ASSERT_EQ(series.size(), 9u);
  // In the order of the input: acceleration, velocity and displacement of a channel, then the next
  // channel. The lists of names and counts run parallel to the series found above.
  const char* names[] = {"OUT.AS1", "OUT.VS1", "OUT.DS1", "OUT.AS2", "OUT.VS2",
                         "OUT.DS2", "OUT.AS3", "OUT.VS3", "OUT.DS3"};
  // The first channel has one sample more than the other two, so a count carried over from one
  // channel to the next would be noticed.
  const std::size_t counts[] = {3251, 3251, 3251, 3250, 3250, 3250, 3250, 3250, 3250};
  for (std::size_t k = 0; k < 9; ++k) {
    const std::vector<float> v = fields(series[k], 0, 10, 8);
    EXPECT_EQ(v.size(), counts[k]) << names[k];
    const std::string smc = masked(dir.read(names[k]));
    // Compares from the last comment record to the end of the file. That covers all the data and
    // also shows that nothing stands between the comments and the data or after them.
    EXPECT_EQ(smc.substr(smc.find("|   program on")), "|   program on ddmmmyy.\n" + data_records(v)) << names[k];
    // Start time from the origin time: 1983, day 122, 23:42:38.5.
    std::istringstream recs(smc);
    std::string rec;
    // Twelve reads pass the 11 text records and leave the first integer record in rec, with slots
    // 1 to 8 in fields of ten columns.
    for (int n = 0; n < 12; ++n) std::getline(recs, rec);
    // Slot 1 is null, then come year, day, hour, minute and second, and the last field is the
    // serial number. The record is the same in all nine files, since the velocity and displacement
    // files keep their channel's header.
    EXPECT_EQ(rec, "    -32768      1983       122        23        42        38        30      4384") << names[k];
  }
  const std::string date_warning = "*** Sorry, but KRM cannot interpret the date\n";
  std::size_t n = 0;
  // Counts the occurrences by starting each search one character after the last hit, until nothing
  // more is found.
  for (std::size_t k = r.out.find(date_warning); k != std::string::npos; k = r.out.find(date_warning, k + 1)) ++n;
  // One warning for each of the three channels. The velocity and displacement series have no text
  // header of their own, so they must not repeat it.
  EXPECT_EQ(n, 3u) << r.out;
  // Nothing is checked here. The transcript of the real file goes to the test's own output, where
  // it can be read even after a run that passed.
  std::cout << r.out;
}

}  // namespace
