// The free-text header parser: line recognition, style refinement, dates,
// fields and the summary.
#include "converter/txthdr.hpp"

#include <string>
#include <vector>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The result of one parse. iend and nsamp start at -1, a value the parser is not documented to
// return, so a check for 0 shows that it really set them. scale starts at 1, so 98.0665 can only
// come from a units line.
struct Parsed {
  kt::Outcome o;
  float style = 0.0f;
  int nline = 0, iend = -1, nsamp = -1;
  float scale = 1.0f;
  std::string line;
};

// Appends n blanks and cuts at n, so a short text is filled out and a long one loses its tail. The
// text records have fixed widths and are compared blanks included: "CSMIP" in a field of 30 is
// five letters and 25 blanks.
std::string pad(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// Parses the header LINES (the first already read, as recognition leaves
// it) with the records reset; FRESH false keeps the parser's state of the
// run (a later header).
Parsed parse(const std::vector<std::string>& lines, float style = 0.0f, int volume = 1, bool fresh = true) {
  // When this is skipped, what earlier headers left in the parser stays in force, so the result of
  // such a call depends on the parse calls made before it.
  if (fresh) {
    kt::fresh();
    install_profile(kConverterProfile);
  }
  plat::capture_console(true);
  // Done for later headers too, so a value left by the previous case cannot satisfy a check on the
  // records.
  SMCNUL(kt::krm_context(), kIntNull, kRealNull);
  kt::TempDir dir;
  std::string text;
  for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
  dir.write("IN.V1", text);
  plat::OpenRequest req;
  req.readonly = true;
  EXPECT_EQ(plat::open(3, "IN.V1", req), 0);
  Parsed p;
  p.style = style;
  p.nline = 1;
  p.line = pad(lines.empty() ? "" : lines[0], 130);
  // Only the line in hand is raised to capitals here; the others reach the parser as they stand in
  // the file. A first line "junk" is seen as "JUNK".
  for (char& c : p.line)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  // The refusal reports end the run and do not return, so the call goes through kt::run, which
  // hands the ending back as an outcome with status and console text. The arguments are captured
  // by reference and keep whatever the parser had stored by then.
  p.o = kt::run([&] {
    TXTHDR(kt::krm_context(), 3, 6, 0, "KRM", volume, kIntNull, kRealNull, p.line, p.style, p.nline, p.iend, p.nsamp,
           p.scale);
  });
  // Reached after a refused header as well, which leaves unit 3 free for the next parse.
  plat::close(3);
  (void)plat::console_text();
  return p;
}

// The line that ends the header in most cases below. nline must then equal its position in the
// list.
const std::string kRms = "RMS ACCEL OF COMPLETE RECORD =  .006 G.";
// Mostly used behind two blanks. In the first column, with no label after it, a first header
// refines style 0 to -3; indented, it leaves the style as passed.
const std::string kVolText = "UNCORRECTED ACCELEROGRAM DATA";

// The rows fix precedence as well as labels. EERL wins over CDMG on the same line, and a label
// after the text wins over the text's position: "CDMG" behind text in column 1 gives 3, not -3.
// CDMG in front of the text does not count and leaves 0.
TEST(Txthdr, FirstLineRefinement) {
  struct Case {
    std::string first;
    float style;
  } cases[] = {
      {"FILE 12   UNCORRECTED ACCELEROGRAM DATA", -2.0f},    {"  UNCORRECTED ACCELEROGRAM DATA EERL ", 1.0f},
      {"  UNCORRECTED ACCELEROGRAM DATA CDMG  EERL ", 1.0f}, {"  UNCORRECTED ACCELEROGRAM DATA  CDMG ", 3.0f},
      {" CDMG  UNCORRECTED ACCELEROGRAM DATA", 0.0f},        {"UNCORRECTED ACCELEROGRAM DATA", -3.0f},
      {"UNCORRECTED ACCELEROGRAM DATA  CDMG  ", 3.0f},       {"UNCORRECTED ACCELEROGRAM DATA QDR ", 4.0f},
      {"FILE UNCORRECTED ACCELEROGRAM DATA", -2.0f},
  };
  for (const Case& c : cases) {
    // A header of three lines, the second an arbitrary name, so a clean end leaves nline at 3.
    Parsed p = parse({c.first, "NAME", kRms});
    EXPECT_FALSE(p.o.ended) << c.first << p.o.console;
    EXPECT_EQ(p.style, c.style) << c.first;
    EXPECT_EQ(p.iend, 0);
    EXPECT_EQ(p.nline, 3);
  }
  // On a later header of the run only " CDMG " and "FILE " refine.
  parse({"UNCORRECTED ACCELEROGRAM DATA", kRms});
  // The same labels gave 1 and 4, and the bare text -3, on a first header. The fresh parse just
  // above uses up that first header, so these calls must follow it and pass false.
  EXPECT_EQ(parse({"UNCORRECTED ACCELEROGRAM DATA EERL ", kRms}, 0.0f, 1, false).style, 0.0f);
  EXPECT_EQ(parse({"UNCORRECTED ACCELEROGRAM DATA QDR ", kRms}, 0.0f, 1, false).style, 0.0f);
  EXPECT_EQ(parse({"UNCORRECTED ACCELEROGRAM DATA", kRms}, 0.0f, 1, false).style, 0.0f);
  EXPECT_EQ(parse({"UNCORRECTED ACCELEROGRAM DATA CDMG ", kRms}, 0.0f, 1, false).style, 3.0f);
  EXPECT_EQ(parse({"FILE  UNCORRECTED ACCELEROGRAM DATA", kRms}, 0.0f, 1, false).style, -2.0f);
}

// "JUNK" lacks the volume text, so the next line is read in its place. Under volume 1 "CORRECTED"
// does not do for "UNCORRECTED", and the run ends with the count already at 2, the line named in
// the report.
TEST(Txthdr, FirstLineWithoutTheVolumeText) {
  // The first line read after a line without the volume text.
  Parsed p = parse({"junk", "CORRECTED ACCELEROGRAM DATA", kRms});
  EXPECT_TRUE(p.o.ended);
  EXPECT_EQ(p.o.status, 2);
  EXPECT_EQ(p.o.console,
            "\n*** Sorry, but KRM cannot interpret the input file format.\n"
            "    Confused at line #       2.  Ending run. ***\n\nReturn code 2\n");
}

// The texts carry the exact record widths: 4 for month, day and zone, 8 for year and time. Digits
// stay as written and are set to the right, so "9" gives "   9" and "09" gives "  09". A blank
// text means nothing was found; "tz? " stands where a month was found but no zone.
struct DateCase {
  std::string line3;
  float style;
  std::string month, day, year, time, zone;
  // Numeric counterparts of the texts. In these cases they are filled only when the zone is GMT; a
  // local time such as PST leaves all four null.
  int jday, iyear, ihour, iminut;
  std::string console;  // a part the console must show
};

// Day of the year, worked: February 9 is 31 + 9 = 40; March 1 is 60 in 1971 but 31 + 29 + 1 = 61
// in leap year 1972. Two-digit years fall in either century: 71 gives 1971, 29 gives 2029. For
// style 3 a readable origin time in brackets replaces the local one, so 08:05 PDT becomes 1505
// GMT; the same kind of line under style 0 keeps 0805 PDT.
TEST(Txthdr, DateLineForms) {
  const int n = kIntNull;
  const DateCase cases[] = {
      {"FEBRUARY 9, 1971, 06:00 PST", 0, "   2", "   9", "  1971  ", "    0600", "PST ", n, n, n, n, ""},
      {"FEB 09, 1971 - 0600 GMT", 0, "   2", "  09", "  1971  ", "    0600", "GMT ", 40, 1971, 6, 0, ""},
      {"FEB 09, 1971 - 0600 PST", 0, "   2", "  09", "  1971  ", "    0600", "PST ", n, n, n, n, ""},
      {"FEB 09, 1971 -  0600 PST", 0, "   2", "  09", "        ", "        ", "tz? ", n, n, n, n, ""},
      {"FEB 09, 1971 -0600 PST", 0, "   2", "  09", "  1971  ", "    0600", "PST ", n, n, n, n, ""},
      {"FEB 09, 1971 06:00 PST", 0, "   2", "  09", "  1971  ", "    0600", "PST ", n, n, n, n, ""},
      {" 03/01/710600", 0, "  03", "  01", "  1971  ", "    0600", "tz? ", n, n, n, n, ""},
      {" 03/01/290600", 0, "  03", "  01", "  2029  ", "    0600", "tz? ", n, n, n, n, ""},
      {"MARCH 1, 1971, 12:00 GMT", 0, "   3", "   1", "  1971  ", "    1200", "GMT ", 60, 1971, 12, 0, ""},
      {"MARCH 1, 1972, 12:00 GMT", 0, "   3", "   1", "  1972  ", "    1200", "GMT ", 61, 1972, 12, 0, ""},
      {"MARCH 1, 1971, 00:45 GMT", 0, "   3", "   1", "  1971  ", "    0045", "GMT ", 60, 1971, n, n, ""},
      {"MARCH 1, 1971, 24:00 GMT", 0, "   3", "   1", "  1971  ", "    2400", "GMT ", 60, 1971, 24, 0, ""},
      {"DECEMBER 31, 1972, 10:00 GMT", 0, "  12", "  31", "  1972  ", "    1000", "GMT ", n, 1972, 10, 0, ""},
      {"MARCH 32, 1971, 10:00 GMT", 0, "   3", "    ", "        ", "        ", "tz? ", n, n, n, n, ""},
      {"MARCH 1, 1971", 0, "   3", "   1", "  1971  ", "        ", "tz? ", n, n, n, n, ""},
      {"SOMEWHERE 1971", 0, "    ", "    ", "        ", "        ", "    ", n, n, n, n,
       "cannot interpret the date\n    from input line number       3."},
      {"", 0, "    ", "    ", "        ", "        ", "    ", n, n, n, n,
       "EQ month = , day= , year= , time=, time zone= \n"},
      {"JUNE 28, 1992 08:05 PDT                 (ORIGIN(USGS): 06/28/92, 15:05:30.5 UTC)", 3.0f, "  06", "  28",
       "  1992  ", "    1505", "GMT ", 180, 1992, 15, 5, ""},
      {"JUNE 28, 2005 08:05 PDT      (ORIGIN(USGS): 06/28/05, 15:05:30.5 GMT)", 3.0f, "  06", "  28", "  2005  ",
       "    1505", "GMT ", 179, 2005, 15, 5, ""},
      {"JUNE 28, 1992 08:05 PDT                 (ORIGIN(USGS): 06/28/92, 15:05:00.5 UTC)", 3.0f, "   6", "  28",
       "  1992  ", "    0805", "PDT ", n, n, n, n, "OOps. j,k, line(j:k)= 54 77 : 06/28/92, 15:05:00.5 U\n"},
      {"JUNE 28, 1992 08:05 PDT  (ORIGIN USGS  06/28/92, 15:05:30.5 UTC)", 3.0f, "   6", "  28", "  1992  ", "    0805",
       "PDT ", n, n, n, n, ""},
      {"JUNE 28, 1992 08:05 PDT  (ORIGIN(USGS) 06/28/92, 15:05:30.5 UTC)", 3.0f, "   6", "  28", "  1992  ", "    0805",
       "PDT ", n, n, n, n, "OOps. j,k, line(j:k)= 0 61 \n"},
      {"JUNE 28, 1992 08:05 PDT  (ORIGIN(USGS): 06/28/92, 15:05:30.5 UTC)", 0.0f, "   6", "  28", "  1992  ",
       "    0805", "PDT ", n, n, n, n, ""},
  };
  for (const DateCase& c : cases) {
    // The style is not passed to parse but reached through the first line: the CDMG label refines
    // 0 to 3, while the indented text alone keeps 0.
    const std::string first = c.style == 3.0f ? "  UNCORRECTED ACCELEROGRAM DATA  CDMG " : "  " + kVolText;
    Parsed p = parse({first, "NAME", c.line3, kRms});
    // These refer to the shared records the parser fills, so they must be read before the next
    // parse resets them.
    const TxtCom& t = txtcom();
    const HdrCom& h = hdrcom();
    EXPECT_FALSE(p.o.ended) << c.line3;
    EXPECT_EQ(t.MONTTX, c.month) << c.line3;
    EXPECT_EQ(t.DAYTX, c.day) << c.line3;
    EXPECT_EQ(t.YEARTX, c.year) << c.line3;
    EXPECT_EQ(t.TIMETX, c.time) << c.line3;
    EXPECT_EQ(t.TZONTX, c.zone) << c.line3;
    EXPECT_EQ(h.JDAY, c.jday) << c.line3;
    EXPECT_EQ(h.IYEAR, c.iyear) << c.line3;
    EXPECT_EQ(h.IHOUR, c.ihour) << c.line3;
    EXPECT_EQ(h.IMINUT, c.iminut) << c.line3;
    // An empty entry makes no demand on the console; it does not mean that the console must be
    // empty.
    if (!c.console.empty()) {
      EXPECT_NE(p.o.console.find(c.console), std::string::npos) << c.line3 << p.o.console;
    }
  }
  // The origin time's seconds and their tenth.
  parse({"  UNCORRECTED ACCELEROGRAM DATA  CDMG ", "NAME", cases[17].line3, kRms});
  // cases[17] is the 1992 row with origin time 15:05:30.5 UTC. The index is positional, so a row
  // added above it would make this parse a different line.
  EXPECT_EQ(hdrcom().ISECND, 30);
  EXPECT_EQ(hdrcom().IFRSEC, 30);
}

// Signs: north and west are positive, south and east negative, so 34.0S 18.5E is stored as -34 and
// -18.5. Instrument type and serial number are taken under style 3 but not style 1, as the two
// rows for station 13160 show. "USC#" settles the doubtful style -2 as 2. Without "NO." the line
// draws a warning; with "NO." but no number it is passed over silently, coordinates included.
TEST(Txthdr, StationLines) {
  const float nr = kRealNull;
  const int ni = kIntNull;
  struct Case {
    std::string line;
    float style;
    int istano, iserno;
    float lat, lon;
    std::string stacod, instyp, agency;
    float style_after;
    bool warned;
  } cases[] = {
      {"STATION NO. 245, 34.066N, 118.171W", 3.0f, 245, ni, 34.066f, 118.171f, "", "", "", 3.0f, false},
      {"STATION NO.,245 34.066N 118.171W", 3.0f, 245, ni, 34.066f, 118.171f, "", "", "", 3.0f, false},
      {"STATION 245", 3.0f, ni, ni, nr, nr, "", "", "", 3.0f, true},
      {"STATION NO. 13160   33.634N, 117.902W     SMA-1  S/N 1690", 3.0f, 13160, 1690, 33.634f, 117.902f, "", "SMA-1",
       "", 3.0f, false},
      {"STATION NO. 13160   33.634N, 117.902W     SMA-1  S/N 1690", 1.0f, 13160, ni, 33.634f, 117.902f, "", "", "",
       1.0f, false},
      {"STATION NO. 5  34.0S  18.5E     SMA-1  S/N 16", 3.0f, 5, 16, -34.0f, -18.5f, "", "SMA-1", "", 3.0f, false},
      {"STATION USC# 017 34.066N, 118.171W", -2.0f, 17, ni, 34.066f, 118.171f, "USC# 017", "", "", 2.0f, false},
      {"STATION INEL 12 43.5N 112.9W", 0.0f, 12, ni, 43.5f, 112.9f, "INEL 12", "", "INEL", 0.0f, false},
      {"STATION NO. X 34.066N, 118.171W", 3.0f, ni, ni, nr, nr, "", "", "", 3.0f, false},
  };
  for (const Case& c : cases) {
    // The station line is put fifth, behind blank lines. The indented first line carries no label,
    // so the style passed in is still in force when the station line is reached.
    Parsed p = parse({"  UNCORRECTED ACCELEROGRAM DATA", "NAME", "", "", c.line, kRms}, c.style);
    const HdrCom& h = hdrcom();
    const TxtCom& t = txtcom();
    EXPECT_FALSE(p.o.ended) << c.line;
    EXPECT_EQ(h.ISTANO, c.istano) << c.line;
    EXPECT_EQ(h.ISERNO, c.iserno) << c.line;
    EXPECT_EQ(h.STALAT, c.lat) << c.line;
    EXPECT_EQ(h.STALON, c.lon) << c.line;
    EXPECT_EQ(t.STACOD, pad(c.stacod, 10)) << c.line;
    EXPECT_EQ(t.INSTYP, pad(c.instyp, 10)) << c.line;
    // Checked only where a row names an agency, because the summary can set one from the style, as
    // it does CSMIP for style 3.
    if (!c.agency.empty()) {
      EXPECT_EQ(t.AGENCY, pad(c.agency, 30)) << c.line;
    }
    EXPECT_EQ(p.style, c.style_after) << c.line;
    // Compares presence with the flag, so an unexpected warning fails as surely as a missing one.
    EXPECT_EQ(p.o.console.find("cannot interpret the station number") != std::string::npos, c.warned) << c.line;
  }
}

TEST(Txthdr, KeywordLines) {
  Parsed p = parse(
      {"  UNCORRECTED ACCELEROGRAM DATA", "BIG BEAR EARTHQUAKE", "", "", "", "NEWPORT BEACH - IRVINE AVE. FIRE STATION",
       "COMP S16E", "HYPOCENTER(CIT/USGS): 34.201N,116.826W, H=7KM.     ML=6.6(NEIC), MW=6.4(CIT)",
       "INSTR PERIOD =  .0388 SEC,  DAMPING =  .561,  SENSITIVITY = 1.77 CM/G.",
       "NO. OF POINTS =  12080  RECORD LENGTH = 59.998 SEC", "UNITS OF UNCOR ACCEL ARE SEC AND G/10.", kRms});
  const HdrCom& h = hdrcom();
  const TxtCom& t = txtcom();
  EXPECT_FALSE(p.o.ended) << p.o.console;
  EXPECT_EQ(t.EQNAME, pad("BIG BEAR EARTHQUAKE", 30));
  // Cut at the field width of 30 characters, in the middle of "FIRE".
  EXPECT_EQ(t.STANAM, "NEWPORT BEACH - IRVINE AVE. FI");
  EXPECT_EQ(h.IVERT, 90);
  // S16E is 16 degrees from south towards east: 180 - 16 = 164. The 90 in IVERT marks a horizontal
  // component; an upward one has 0.
  EXPECT_EQ(h.IHORIZ, 164);
  EXPECT_EQ(t.COMPTX, "S16E    ");
  EXPECT_EQ(h.EQLAT, 34.201f);
  EXPECT_EQ(h.EQLON, 116.826f);
  EXPECT_EQ(h.EQDEPT, 7.0f);
  // The line gives two magnitudes, ML=6.6 and MW=6.4; the first is the one kept.
  EXPECT_EQ(h.EQMAG, 6.6f);
  EXPECT_EQ(h.MAGSLT, 8);
  EXPECT_EQ(h.TPERIO, 0.0388f);
  EXPECT_EQ(h.TDAMP, 0.561f);
  EXPECT_EQ(h.TSENS, 1.77f);
  EXPECT_EQ(p.nsamp, 12080);
  EXPECT_EQ(h.RECDUR, 0.0f);  // the duration stands beyond column 20
  // One g is 980.665 cm/sec/sec, so a value in g/10 is multiplied by 98.0665.
  EXPECT_EQ(p.scale, 98.0665f);
  EXPECT_EQ(p.nline, 12);

  // Fixed transducer fields with implied decimals; a sensitivity of 0 is none.
  std::string constants(64, ' ');
  // Each replacement is as long as the stretch it covers, so the line stays 64 wide and the later
  // fields keep their columns.
  constants.replace(0, 14, "INSTR PERIOD =");
  // No decimal point is written, so the field supplies it: 388 with four implied decimals is
  // 0.0388, and 561 below with three is 0.561.
  constants.replace(14, 7, "    388");
  constants.replace(37, 6, "   561");
  constants.replace(59, 5, "    0");
  parse({"  " + kVolText, "NAME", "", constants, kRms});
  EXPECT_EQ(hdrcom().TPERIO, 0.0388f);
  EXPECT_EQ(hdrcom().TDAMP, 0.561f);
  EXPECT_EQ(hdrcom().TSENS, kRealNull);

  // An integer magnitude is not taken; an epicentre line.
  parse({"  " + kVolText, "NAME", "", "HYPOCENTER: 34.0N 118.0W ML=6", "EPICENTER - 34.5N, 118.5W", kRms});
  EXPECT_EQ(hdrcom().EQMAG, kRealNull);
  // The epicentre line comes after the hypocentre line and overwrites its 34.0 and 118.0.
  EXPECT_EQ(hdrcom().EQLAT, 34.5f);
  EXPECT_EQ(hdrcom().EQLON, 118.5f);

  // An earthquake line: the date after it.
  parse({"  " + kVolText, "", "", "", "", "", "", "EARTHQUAKE OF 9 FEB 1971 0600 PST", kRms});
  // Nothing stands before "EARTHQUAKE OF", so the name stays blank.
  EXPECT_EQ(txtcom().EQNAME, pad("", 30));
  // Here the day comes before the month name, and the texts are placed differently from those of a
  // date line: "  9 " rather than "   9".
  EXPECT_EQ(txtcom().DAYTX, "  9 ");
  EXPECT_EQ(txtcom().MONTTX, "  2 ");
  EXPECT_EQ(txtcom().YEARTX, "  1971  ");
  EXPECT_EQ(txtcom().TIMETX, "    0600");
  EXPECT_EQ(txtcom().TZONTX, "PST ");
  // The tabular layout's sixth line: the name before it.
  parse({"", "PACOIMA DAM", "", "", "", "", "SAN FERNANDO EARTHQUAKE OF 9 FEB 1971 0600 PST", kRms}, 5.0f);
  // The name is what precedes "EARTHQUAKE OF", without that word.
  EXPECT_EQ(txtcom().EQNAME, pad("SAN FERNANDO ", 30));
  EXPECT_EQ(txtcom().STANAM, pad("PACOIMA DAM", 30));
  EXPECT_EQ(txtcom().YEARTX, "  1971  ");
}

// The offending line is always the fourth, which is the number each report must show. The refusals
// are units that are not known, a negative number of points, and a damping value with a letter
// among its digits.
TEST(Txthdr, RefusedLines) {
  struct Case {
    std::string line;
    int status;
    std::string console;
  } cases[] = {
      {"UNITS ARE CM/SEC/SEC", 2,
       "\n*** Sorry! But KRM does not (yet) know how to interpret the units given\n    on line #       4.  Contents of "
       "line=\nUNITS ARE CM/SEC/SEC\n    ***.\nReturn code 2\n"},
      {"NO. OF POINTS =  -5", 2,
       "\n*** Sorry! But KRM cannot pick up the number of time-series values\n    from line #       4.  Contents of "
       "line=\nNO. OF POINTS =  -5\n    ***.\nReturn code 2\n"},
      {"INSTR PERIOD = .0388 SEC,  DAMPING =  .5X1,  SENSITIVITY = 1.77 CM/G.", 2,
       "\n*** Sorry, but KRM cannot interpret the input file format.\n    Confused at line #       4.  Ending run. "
       "***\n\nReturn code 2\n"},
  };
  for (const Case& c : cases) {
    Parsed p = parse({"  " + kVolText, "NAME", "FEB 09, 1971 06:00 PST", c.line, kRms});
    EXPECT_TRUE(p.o.ended) << c.line;
    EXPECT_EQ(p.o.status, c.status) << c.line;
    // The whole console is compared, so nothing, not even part of a summary, may be written before
    // the report.
    EXPECT_EQ(p.o.console, c.console);
  }
  for (const std::string units : {"UNITS ARE SEC AND G/10", "UNITS ARE SECONDS AND G/10"}) {
    Parsed p = parse({"  " + kVolText, "NAME", "", units, kRms});
    EXPECT_EQ(p.scale, 98.0665f) << units;
  }
}

// Running out of input does not end the run: the caller learns of it from iend 2. The failed read
// is counted too, so three lines leave nline at 4. The last check makes sure that no summary is
// printed for an incomplete header.
TEST(Txthdr, EndOfInputInsideTheHeader) {
  Parsed p = parse({"  " + kVolText, "NAME", "STATION 245"});
  EXPECT_FALSE(p.o.ended);
  EXPECT_EQ(p.iend, 2);
  EXPECT_EQ(p.nline, 4);
  EXPECT_NE(p.o.console.find("\n    End of input file."), std::string::npos);
  EXPECT_EQ(p.o.console.find("Input file format"), std::string::npos);
}

// A complete header, starting from style 0; the CDMG label in the first line makes it 3. The third
// line's origin time gives 1505 GMT, and the eighth line, which repeats the local date and 08:05
// PDT, must not overwrite it.
TEST(Txthdr, CsmipSummary) {
  Parsed p =
      parse({"UNCORRECTED ACCELEROGRAM DATA              PROCESSED: 07/16/98, CDMG 13160", "BIG BEAR EARTHQUAKE",
             "JUNE 28, 1992 08:05 PDT                 (ORIGIN(USGS): 06/28/92, 15:05:30.5 UTC)", "13160-S1690-92184.03",
             "STATION NO. 13160   33.634N, 117.902W     SMA-1  S/N 1690", "NEWPORT BEACH - IRVINE AVE. FIRE STATION",
             "CHAN  1:  90 DEG", "BIG BEAR EARTHQUAKE     JUNE 28, 1992 08:05 PDT",
             "HYPOCENTER(CIT/USGS): 34.201N,116.826W, H=7KM.     MS=6.6(NEIC), MW=6.4(CIT)",
             "INSTR PERIOD =  .0388 SEC,  DAMPING =  .561,  SENSITIVITY = 1.77 CM/G.",
             "NO. OF POINTS =  12080  RECORD LENGTH = 59.998 SEC",
             "UNITS OF UNCOR ACCEL ARE SEC AND G/10.     MAX  =  -.055 G, AT  15.992 SEC.",
             "RMS ACCEL OF COMPLETE RECORD =  .006 G."});
  EXPECT_EQ(p.style, 3.0f);
  EXPECT_EQ(txtcom().AGENCY, pad("CSMIP", 30));
  // Compared to the last blank, because padding and number layout are part of the result. The
  // transducer values show five significant digits, with an exponent for 0.0388 but not for 0.561
  // or 1.77.
  EXPECT_EQ(p.o.console,
            "       Input file format appears to be from CSMIP\n"
            "       Info retrieved from input text header lines:\n"
            "          EQ name = BIG BEAR EARTHQUAKE           \n"
            "          EQ month =  06, day=  28, year=  1992, time=1505, time zone=GMT\n"
            "          EQ latitude and longitude=   34.201,   116.826\n"
            "          Station latitude and longitude=   33.634,   117.902\n"
            "          Station = NEWPORT BEACH - IRVINE AVE. FI\n"
            "          Station number = 13160\n"
            "          Instrument type= SMA-1, serial number=    1690\n"
            "          Transducer orientation = 90 (=> vertical= 90; horiz = 90).\n"
            "          Transducer period, damping, & sensitivity = \n"
            "               0.38800E-01  0.56100       1.7700    \n"
            "          The input time series contains   12080 samples of uncorrected\n"
            "             acceleration given as time-acceleration pairs.\n"
            "          Input units = g/10; output units = cm/sec/sec; conversion\n"
            "             factor = 98.0665.");
}

TEST(Txthdr, AgencyLabelsAndTheDigitizerLayout) {
  // agency is the text stored in the record, label the one printed in the summary; they differ for
  // styles such as -7. Style 0 stores a blank agency and prints a placeholder, whose question
  // marks are escaped so that they cannot form a trigraph.
  struct Case {
    float style;
    std::string agency, label;
  } cases[] = {
      {-2.0f, "USC?", "USC?"},
      {-7.0f, "NEMB/PELX?", "NEMB (PELX digitizer)"},
      {1.0f, "CIT/EERL", "CIT/EERL"},
      {5.0f, "NEMB", "NEMB (Emric Quasta style?)"},
      {4.0f, "NEMB", "NEMB (Lunn Dabro style)"},
      {0.0f, "", "<?\?\?>"},
  };
  for (const Case& c : cases) {
    // A tabular-layout first line (style 5) is the station name.
    Parsed p = parse({"* DROMLIK FILE: X", "RMS ACC"}, c.style);
    EXPECT_EQ(txtcom().AGENCY, pad(c.agency, 30)) << c.style;
    EXPECT_NE(p.o.console.find("appears to be from " + c.label + "\n"), std::string::npos) << p.o.console;
  }
  // The digitizer layout: the channel line, and a blank thirteenth line ends the header.
  std::vector<std::string> lines = {"* DROMLIK FILE: A.B", "x", "x", "x", "UP      STN 77 34.0N 118.0W FBA-13 S/N 42"};
  for (int i = 6; i <= 12; ++i) lines.push_back("x");
  lines.push_back("");
  lines.push_back("never read");
  Parsed p = parse(lines, 7.0f);
  EXPECT_EQ(p.iend, 0);
  EXPECT_EQ(p.nline, 13);
  EXPECT_EQ(hdrcom().ISTANO, 77);
  EXPECT_EQ(hdrcom().EQLAT, 34.0f);
  EXPECT_EQ(hdrcom().EQLON, 118.0f);
  EXPECT_EQ(hdrcom().STALAT, kRealNull);
  EXPECT_EQ(txtcom().INSTYP, "FBA-13    ");
  EXPECT_EQ(hdrcom().ISERNO, 42);
  // "UP" is a vertical component, hence 0, where the horizontal S16E gave 90.
  EXPECT_EQ(hdrcom().IVERT, 0);
  EXPECT_EQ(txtcom().COMPTX, "UP      ");
  EXPECT_NE(p.o.console.find("evenly-sampled acceleration."), std::string::npos);
}

}  // namespace
