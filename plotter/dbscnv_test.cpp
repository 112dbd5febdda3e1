/*
 * Checks the reading of DBS files and the conversion factors worked out from them. DBSRDH is first
 * run directly on small written files; then whole conversions are run and their printed reports
 * compared with the expected records; last come the entries that take a period or a header block.
 * One sample file serves most tests, so a changed number in it moves expectations in several of
 * them. The tests call kt::fresh and then libini before a unit is asked for, and convert repeats
 * both so that successive conversions in one test do not share state.
 */
#include "plotter/dbscnv.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "platform/edit.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Passed as RMARK. DBSGET compares with it by plain equality, so a constant set to exactly this
// value counts as lacking in the header, while 0.0 counts as given.
constexpr float M = 1.7E+38f;  // the real undefined marker

// Runs LIBINI for its effect on the library; the five values it hands back are dropped.
void libini() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
}

// A DBS file of three periods (from days 100, 200 and 250, closed at 300)
// with coil constants 0.5, 0.6, 0.7 for the three component groups.
std::string dbs_file(char type = 'F') {
  // DBSRDH reads by column, so the blanks matter. Counts per volt sit in columns 4 to 9 with one
  // implied decimal: 2048 without a point becomes 204.8.
  std::string s;
  s += std::string(1, type) + "   2048  \n";
  s += "A100B100C100\n";
  s += "100 00 00\n";
  // Six columns for each of three coil constants, then for each of three gains; natural frequency
  // is in columns 45 to 48 and damping in 49 to 52. The 50 has no point and reads as 5.0.
  s += "   0.5   0.6   0.7  64.0 128.0 256.0   0.0 0  50 0.6\n";
  s += "200 00 00\n";
  // Coils 0.5, 0.6, 0.7 and gains 32, 64, 128. The line stops short of column 52; the blank
  // padding of the record completes the damping field, which reads as 0.6.
  s += "     5     6     7   320   640  1280   0.0 0 2.0 6\n";  // implied tenths, blanks inside ignored
  s += "250 12 00\n";
  s += "   1.5   1.6   1.7   1.0   2.0   3.0   0.0 0 5.0 0.7\n";
  s += "300 00 00\n";
  return s;
}

// The starting ISTAT of 99 is none of DBSRDH's results, so a status left unset cannot pass for a
// real one.
struct Found {
  int istat = 99, itype = 0;
  float coil = 0, gain = 0, cpv = 0, nfreq = 0, damp = 0;
};

// Runs DBSRDH on TEXT as a file of its own. The unit is closed before it is released, and KEEP
// leaves the file in place.
Found lookup(const kt::TempDir& dir, const std::string& text, float tevt, int kcomp) {
  dir.write("S.DBS", text);
  int iu = 0;
  GETLUN(iu);
  int ios = 0;
  OPNFIL(iu, "S.DBS", "SFF", "OLD", "RO", 1, ios);
  EXPECT_EQ(ios, 0);
  Found f;
  DBSRDH(iu, f.istat, tevt, kcomp, f.itype, f.coil, f.gain, f.cpv, f.nfreq, f.damp);
  CLSDEL(iu, "KEEP");
  RELLUN(iu);
  return f;
}

// The group is (component - 1) mod 3 + 1, so 5 gives 2 and 9 gives 3. A period holds from its own
// time up to, but not including, the next one: 250.4 is still in the second period because the
// third starts at 250 12:00, which is 250.5. The row for day 350 expects the last period's
// constants along with status 2, since DBSRDH stores each data line before it knows whether the
// period reaches the event.
TEST(Dbsrdh, PeriodsAndComponentGroups) {
  struct Case {
    float tevt;
    int kcomp;
    int istat;
    float coil, gain, nfreq, damp;
  } cases[] = {
      {150.0f, 1, 0, 0.5f, 64.0f, 5.0f, 0.6f},   // first period, group 1
      {150.0f, 0, 0, 0.5f, 64.0f, 5.0f, 0.6f},   // component 0 counts as 1
      {150.0f, 5, 0, 0.6f, 128.0f, 5.0f, 0.6f},  // group 2
      {150.0f, 9, 0, 0.7f, 256.0f, 5.0f, 0.6f},  // group 3
      {200.0f, 2, 0, 0.6f, 64.0f, 2.0f, 0.6f},   // a period starts at its own time
      {250.4f, 3, 0, 0.7f, 128.0f, 2.0f, 0.6f},  // before 250 12:00
      {250.5f, 3, 0, 1.7f, 3.0f, 5.0f, 0.7f},
      {50.0f, 1, 1, 0, 0, 0, 0},               // before the start
      {350.0f, 1, 2, 1.5f, 1.0f, 5.0f, 0.7f},  // after the end
      {150.0f, 10, -1, 0, 0, 0, 0},            // no such component
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tevt) + " " + std::to_string(c.kcomp));
    kt::TempDir dir;
    kt::fresh();
    libini();
    const Found f = lookup(dir, dbs_file(), c.tevt, c.kcomp);
    EXPECT_EQ(f.istat, c.istat);
    // On -1 the outputs may be partly set: component 10 is refused after type and counts per volt
    // have been stored.
    if (c.istat == -1) continue;
    EXPECT_EQ(f.itype, 1);
    EXPECT_FLOAT_EQ(f.cpv, 204.8f);
    // Before the first period only the type line has supplied values; DBSRDH returns without
    // reading a data line, so the other constants are untouched.
    if (c.istat == 1) continue;
    EXPECT_FLOAT_EQ(f.coil, c.coil);
    EXPECT_FLOAT_EQ(f.gain, c.gain);
    EXPECT_FLOAT_EQ(f.nfreq, c.nfreq);
    EXPECT_FLOAT_EQ(f.damp, c.damp);
  }
}

TEST(Dbsrdh, UnreadableFiles) {
  struct Case {
    const char* name;
    std::string text;
    int istat;
  } cases[] = {
      {"type letter", "X   2048\nA100\n100 00 00\n", -1},
      {"counts per volt", "F   20x8\nA100\n100 00 00\n", -1},
      {"second line missing", "F   2048\n", -1},
      {"first time", "F   2048\nA100\n1x0 00 00\n", -1},
      {"a data line", "F   2048\nA100\n100 00 00\n   0.5   0.6   0.7  x4.0\n300 00 00\n", -1},
      {"ends after a time line", "F   2048\nA100\n100 00 00\n", 2},
      {"ends after a data line", "F   2048\nA100\n100 00 00\n   0.5\n", 2},
      {"V file", "V   2048\nA100\n100 00 00\n   0.5\n300 00 00\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    kt::fresh();
    libini();
    const Found f = lookup(dir, c.text, 150.0f, 1);
    EXPECT_EQ(f.istat, c.istat);
    if (std::string(c.name) == "V file") {
      EXPECT_EQ(f.itype, 2);
    }
  }
}

// What one conversion leaves behind; the name is stored without its trailing blanks.
struct Report {
  std::string console;
  std::string name;
  float factor = 0.0f;
  int itype = 0;
};

// Runs DBSCNV with the report on unit 6, whose output the harness returns as console text. The
// name is padded to 132 because the DBS name is written back at the same length, and the run ends
// if it does not fit.
Report convert(const std::string& data_name, float coil, float gain, float cpv, int itype = 0, int nind = 4) {
  kt::fresh();
  libini();
  Report r;
  std::string name = data_name;
  name.resize(132, ' ');
  r.itype = itype;
  kt::Outcome o = kt::run([&] { DBSCNV(nind, 6, M, coil, gain, cpv, name, r.itype, r.factor); });
  EXPECT_FALSE(o.ended) << o.console;
  r.console = o.console;
  r.name = name.substr(0, name.find_last_not_of(' ') + 1);
  return r;
}

// The 19 leading blanks are the report's 15 plus an indentation of 4, so these two strings fit
// only runs with NIND 4.
const std::string kDbFormula = "                   = 1.0/(coil constant * 10.0**(gain/20.) * counts per volt)";
const std::string kPlainFormula = "                   = 1.0/(coil constant * gain * counts per volt)";

// The closing records of a report at indentation 4. The number goes through the same plat::fmt_e
// call as in the report, so this compares the factor and not the layout of its digits.
std::string factor_report(float factor, const std::string& formula) {
  return kt::records({"     Conversion factor for converting digital recorded instrument",
                      "        counts to cm/sec/sec", "                   =" + plat::fmt_e(factor, 12, 5, 2, 1),
                      formula});
}

// 20 decibels are a factor of 10, so 2.5 * 10 * 400 = 10000 and the factor is 0.0001. Natural
// frequency and damping are undefined too, but DBSCNV does not ask for them, so they force no
// lookup.
TEST(Dbscnv, AllFromTheHeader) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  const Report r = convert("12315302.XYZ", 2.5f, 20.0f, 400.0f);
  EXPECT_FLOAT_EQ(r.factor, 0.0001f);
  EXPECT_EQ(r.name, "12315302.XYZ");  // no DBS file consulted
  EXPECT_EQ(r.console, kt::records({"     coil constant =  2.5000     (from data file header block) ",
                                    "     gain          =  20.000     (from data file header block) ",
                                    "     counts/volt   =  400.00     (from data file header block) "}) +
                           "\n" + factor_report(0.0001f, kDbFormula));
}

// One missing constant is enough to consult the file, yet only that one is taken from it. The data
// file's extension becomes the DBS file's name within the same folder.
TEST(Dbscnv, FromTheDbsFile) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  std::filesystem::create_directory(dir.file("DAT"));
  dir.write("DAT/XYZ.DBS", dbs_file());
  const Report r = convert("DAT\\12315302.XYZ", M, 20.0f, 400.0f);
  EXPECT_EQ(r.name, "DAT\\XYZ.DBS");
  EXPECT_EQ(r.itype, 1);
  // Day 123 lies in the first period; component 2 is group 2: coil 0.6.
  // The gain comes from the header, so it counts in decibels.
  EXPECT_FLOAT_EQ(r.factor, 1.0f / (0.6f * 10.0f * 400.0f));
  EXPECT_EQ(r.console, kt::records({"            and   DAT\\XYZ.DBS",
                                    "     coil constant = 0.60000     (from DBS file)               ",
                                    "     gain          =  20.000     (from data file header block) ",
                                    "     counts/volt   =  400.00     (from data file header block) "}) +
                           "\n" + factor_report(r.factor, kDbFormula));
}

TEST(Dbscnv, DefaultsAndTheirReports) {
  const std::string defaults = kt::records({"     coil constant = 0.68000E-02 ( *** default value *** )     ",
                                            "     gain          =  128.00     ( *** default value *** )     ",
                                            "     counts/volt   =  204.80     ( *** default value *** )     "});
  // Type 0 takes the same defaults as type 1. The default gain is a plain factor, not decibels,
  // hence the other formula.
  const float plain = 1.0f / (0.0068f * 128.0f * 204.8f);
  struct Case {
    const char* name;
    std::string data, dbs;  // the DBS file written as XYZ.DBS ("" none)
    std::string dbs_name;
    // The times come from the name: 05015302 is day 50, 15:30, or 50 + 0.625 + 0.0208 = 50.646. A
    // name without an event time leaves this empty: the DBS name is still put into NAME, but no
    // file is opened and no lookup lines are printed.
    std::string head;  // the records before the list
  } cases[] = {
      {"missing DBS file", "12315302.XYZ", "", "XYZ.DBS",
       kt::records({"            and   XYZ.DBS", " ***        but could not open XYZ.DBS.  (Is it missing?) ***"})},
      {"unreadable DBS file", "12315302.XYZ", "Q\n", "XYZ.DBS",
       kt::records({"            and   XYZ.DBS", " ***        but cannot read XYZ.DBS! ***"})},
      {"before the start", "05015302.XYZ", dbs_file(), "XYZ.DBS",
       kt::records({"            and   XYZ.DBS", " ***        but EQ time ( 50.646) is before the start",
                    "            of the DBS information. ***"})},
      {"after the end", "35015302.XYZ", dbs_file(), "XYZ.DBS",
       kt::records({"            and   XYZ.DBS", " ***        but EQ time (350.646) is after the end",
                    "            of the DBS information. ***"})},
      {"no event time in the name", "ABCDEFG2.XYZ", dbs_file(), "XYZ.DBS", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    kt::fresh();
    libini();
    if (!c.dbs.empty()) dir.write("XYZ.DBS", c.dbs);
    const Report r = convert(c.data, M, M, M);
    EXPECT_EQ(r.name, c.dbs_name);
    EXPECT_FLOAT_EQ(r.factor, plain);
    EXPECT_EQ(r.console, (c.head.empty() ? "" : c.head + "\n") + defaults + "\n" + factor_report(plain, kPlainFormula));
  }
}

// The source words are part of what is searched for, since 0.5 is both the file's group 1 coil
// constant and the type 2 default; the number alone would not tell them apart.
TEST(Dbscnv, NameForms) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  dir.write("ABC.DBS", dbs_file('V'));
  // Nine characters: the eighth is dropped, the component is then 1.
  Report r = convert("123153001.ABC", M, M, M);
  EXPECT_EQ(r.name, "ABC.DBS");
  EXPECT_EQ(r.itype, 2);
  EXPECT_NE(r.console.find("coil constant = 0.50000     (from DBS file)"), std::string::npos) << r.console;
  // Component 2: group 2.
  r = convert("12315302.ABC", M, M, M);
  EXPECT_NE(r.console.find("coil constant = 0.60000     (from DBS file)"), std::string::npos) << r.console;
  // A letter in the component's place counts as component 0 (group 1).
  r = convert("1231530X.ABC", M, M, M);
  EXPECT_NE(r.console.find("coil constant = 0.50000     (from DBS file)"), std::string::npos) << r.console;
  // Type 2 defaults for a missing file.
  r = convert("12315302.NOP", M, M, M, 2);
  EXPECT_NE(r.console.find("coil constant = 0.50000     ( *** default value *** )"), std::string::npos);
  // No extension: the DBS name cannot be built.
  std::string name = "12315302";
  name.resize(132, ' ');
  int itype = 0;
  float factor = 0;
  // Called directly, because convert expects a run that does not end, and here the empty DBS name
  // ends it through WOE(0).
  EXPECT_TRUE(kt::run([&] { DBSCNV(4, 6, M, M, M, M, name, itype, factor); }).ended);
}

// A negative NIND silences everything. Zero still prints the list of constants, indented by 1, but
// neither the lookup lines nor the factor, which need NIND above 0. DBSGET holds the indentation
// itself within 1 to 20.
TEST(Dbscnv, IndentationSwitchesTheReports) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  EXPECT_EQ(convert("12315302.XYZ", 2.5f, 20.0f, 400.0f, 0, -4).console, "");
  EXPECT_EQ(convert("12315302.XYZ", M, 20.0f, 400.0f, 0, 0).console,
            kt::records({"  coil constant = 0.68000E-02 ( *** default value *** )     ",
                         "  gain          =  20.000     (from data file header block) ",
                         "  counts/volt   =  400.00     (from data file header block) "}));
  const Report r = convert("12315302.XYZ", 2.5f, 20.0f, 400.0f, 0, 30);
  EXPECT_EQ(r.console.substr(0, 41), "                    coil constant =  2.50");
}

// A coil constant of 0.0 is a given value, not a missing one. The product is then 0, and the
// factor becomes 1 instead of a division by zero.
TEST(Dbscnv, ZeroProductGivesFactorOne) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  EXPECT_EQ(convert("12315302.XYZ", 0.0f, 20.0f, 400.0f).factor, 1.0f);
}

TEST(Dbsat, PeriodAndRecordPosition) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  dir.write("XYZ.DBS", dbs_file());
  // A period of 0 counts as unknown, so the natural frequency is looked up and comes back as its
  // reciprocal, 1 / 5.0 = 0.2.
  float coil = M, gain = M, cpv = M, period = 0.0f, damp = M;
  std::string name = "15015302.XYZ";
  name.resize(132, ' ');
  int itype = 0, irec = 3, ipos = 200;
  int iu = 0;
  GETLUN(iu);
  float f = 0;
  // The negative LUNMSG keeps the whole report from being written. Record 3, position 200 lies in
  // the second half of its 256 values: the record becomes 2 * 2 + 1 + 1 = 6 and the position 200 -
  // 128 = 72.
  kt::Outcome o = kt::run(
      [&] { f = DBSAT(-6, iu, -32768, M, coil, gain, cpv, period, true, damp, true, name, itype, irec, ipos); });
  EXPECT_FALSE(o.ended);
  EXPECT_FLOAT_EQ(coil, 0.6f);
  EXPECT_FLOAT_EQ(gain, 128.0f);
  EXPECT_FLOAT_EQ(period, 0.2f);  // natural frequency 5.0
  EXPECT_FLOAT_EQ(damp, 0.6f);
  EXPECT_FLOAT_EQ(f, 1.0f / (0.6f * 128.0f * 204.8f));
  EXPECT_EQ(irec, 6);
  EXPECT_EQ(ipos, 72);
  irec = 3;
  // The marker stands for position 256, the last value of the second half, hence 128 in record 6.
  ipos = -32768;
  DBSREC(-32768, irec, ipos);
  EXPECT_EQ(irec, 6);
  EXPECT_EQ(ipos, 128);
  irec = 1;
  ipos = 1;
  DBSREC(-32768, irec, ipos);
  EXPECT_EQ(irec, 1);
  EXPECT_EQ(ipos, 1);
}

TEST(Dbshdr, ConstantsFromAHeaderBlock) {
  kt::TempDir dir;
  kt::fresh();
  libini();
  // Word 2 has to hold the marker, because DBSHDR takes RMARK from the block itself.
  std::vector<float> rhdr(128, M);
  rhdr[50] = 2.5f;    // word 51
  rhdr[51] = 20.0f;   // word 52
  rhdr[45] = 400.0f;  // word 46
  rhdr[48] = 5.0f;    // word 49
  rhdr[49] = 0.7f;    // word 50
  std::string name = "12315302.XYZ";
  name.resize(132, ' ');
  int itype = 0, isrcg = 0;
  float cnst[5] = {};
  float f = 0;
  // Unit 1 is passed without being opened: all five constants are in the block, so no DBS file is
  // consulted.
  kt::Outcome o = kt::run([&] { f = DBSHD4(6, 1, name, itype, rhdr.data(), true, true, cnst, isrcg); });
  EXPECT_FALSE(o.ended);
  EXPECT_FLOAT_EQ(f, 0.0001f);
  EXPECT_EQ(isrcg, 1);
  // The results come gain first, then coil constant, unlike the order in the header block.
  EXPECT_EQ(cnst[0], 20.0f);
  EXPECT_EQ(cnst[1], 2.5f);
  EXPECT_EQ(cnst[2], 400.0f);
  EXPECT_EQ(cnst[3], 5.0f);
  EXPECT_EQ(cnst[4], 0.7f);
  EXPECT_NE(o.console.find("    nfrequency    =  5.0000     (from data file header block) \n"
                           "    damping       = 0.70000     (from data file header block) "),
            std::string::npos)
      << o.console;
}

}  // namespace
