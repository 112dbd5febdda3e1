// SMC header records, the header reset and the instrument codes.
#include "converter/wrsmch.hpp"

#include <string>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Pins the date to 5 January 1995, so that the last comment record reads "05jan95" on whatever day
// the tests run.
void fixed_clock() {
  plat::set_clock([] {
    plat::DateTime t;
    t.year = 1995;
    t.month = 1;
    t.day = 5;
    return t;
  });
}

// The records WRSMCH writes for the current header records.
std::string written(int dtype, int nvals, float dt, int volume, float style, const std::string& ordinal) {
  kt::TempDir dir;
  plat::OpenRequest req;
  req.disp = plat::Disp::Unknown;
  req.truncate = true;
  EXPECT_EQ(plat::open(4, "OUT.US1", req), 0);
  WRSMCH(kt::krm_context(), 4, kIntNull, kRealNull, dtype, nvals, dt, volume, style, ordinal,
         "DATA/IN.V1" + std::string(118, ' '), "KRM", "18apr95");
  plat::close(4);
  return dir.read("OUT.US1");
}

// Returns any record, text or numbers, without its newline. RECORD counts from 1 and must exist in
// SMC: the loop steps over RECORD - 1 newlines, then the text up to the next one is taken.
std::string ints_of(const std::string& smc, int record) {
  std::size_t p = 0;
  for (int k = 1; k < record; ++k) p = smc.find('\n', p) + 1;
  return smc.substr(p, smc.find('\n', p) - p);
}

// Starts each test with a fixed clock and null headers, so a test sets only the fields it is about
// and the other slots print as nulls.
class Wrsmch : public kt::FreshTest {
 protected:
  void SetUp() override {
    kt::FreshTest::SetUp();
    install_profile(kConverterProfile);
    fixed_clock();
    SMCNUL(kt::krm_context(), kIntNull, kRealNull);
  }
  // Takes the fixed clock out again so that it does not outlast the test.
  void TearDown() override { plat::set_clock({}); }
};

// With nothing filled in, the only integers that are not null are the constant 4 in IHDR[15] and
// the 17 passed as NVALS. The null time step must come out as a null rate, not as its reciprocal.
TEST_F(Wrsmch, EmptyHeaderGolden) {
  const std::string nullints = "    -32768    -32768    -32768    -32768    -32768    -32768    -32768    -32768";
  // The real null prints with a leading zero before the point, so 1.7E+38 appears as
  // 0.1700000E+39.
  const std::string nullreals = "  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39  0.1700000E+39";
  std::string want = "1 UNCORRECTED ACCELEROGRAM\n*\n*\n" + std::string(26, ' ') + "unknown EQ\n" +
                     "Moment Mag=          Ms=          Ml=         \n" + "station = " + std::string(30, ' ') +
                     " component=        \n" + "epicentral dist = " + std::string(14, ' ') +
                     " pk acc = " + std::string(8, ' ') + "\n" +
                     "inst type=           data source =                               \n*\n*\n*\n" + nullints +
                     "\n    -32768    -32768    -32768    -32768    -32768    -32768    -32768         4\n" +
                     "        17    -32768    -32768    -32768    -32768    -32768    -32768    -32768\n" + nullints +
                     "\n" + nullints + "\n" + nullints + "\n";
  for (int r = 0; r < 10; ++r) want += nullreals + "\n";
  want +=
      "| This is the 2nd time series from the unknown-format,\n"
      "|   vol 1 file named: DATA/IN.V1,\n"
      "|   which was reformatted to SMC format via the KRM (18apr95 version)\n"
      "|   program on 05jan95.\n";
  // The ordinal comes with trailing blanks, and the expected text has only one blank after "2nd".
  EXPECT_EQ(written(0, 17, kRealNull, 1, 0.0f, "2nd  "), want);
}

// Records 12 to 17 hold eight integers each and records 18 to 27 five reals each. IHDR[i] is
// therefore in record 12 + i / 8 and RHDR[i] in record 18 + i / 5, which tells where to look for a
// field below.
TEST_F(Wrsmch, FieldsReachTheirSlots) {
  HdrCom& h = hdrcom();
  TxtCom& t = txtcom();
  h.IYEAR = 1992;
  h.JDAY = 180;
  h.IHOUR = 15;
  h.IMINUT = 5;
  h.ISECND = 30;
  h.IFRSEC = 30;
  h.ISERNO = 1690;
  h.IVERT = 90;
  h.IHORIZ = 90;
  h.ISTANO = 13160;
  h.STALAT = 33.634f;
  h.STALON = 117.902f;
  h.EQLAT = 34.201f;
  h.EQLON = 116.826f;
  h.EQDEPT = 7.0f;
  h.TPERIO = 0.0388f;
  h.TDAMP = 0.561f;
  h.TSENS = 1.77f;
  h.EQMAG = 6.1f;
  // Slot 8 is RHDR[7], the third value of record 19.
  h.MAGSLT = 8;
  h.EPIDST = 28.0f;
  h.FBANDS[0] = 0.07f;
  t.INSTYP = "SMA-1     ";
  t.STACOD = "USC# 017  ";
  t.AGENCY = "CSMIP" + std::string(25, ' ');
  t.TZONTX = "GMT ";
  t.YEARTX = "  1992  ";
  t.MONTTX = "   6";
  t.DAYTX = "  28";
  t.TIMETX = "    1505";
  t.EQNAME = "BIG BEAR EARTHQUAKE           ";
  const std::string smc = written(0, 24160, 0.01f, 1, 3.0f, "first");
  // The station code keeps its padding, unlike the "*" that stands for a blank one.
  EXPECT_EQ(ints_of(smc, 3), "USC# 017  ");
  // The earthquake name is trimmed on the right, so this record ends with its last letter.
  EXPECT_EQ(ints_of(smc, 4), "GMT  1992   6  28    1505 BIG BEAR EARTHQUAKE");
  EXPECT_EQ(ints_of(smc, 8), "inst type=SMA-1      data source = CSMIP                         ");
  EXPECT_EQ(ints_of(smc, 12), "    -32768      1992       180        15         5        30        30      1690");
  // The 101 is the code INSTCD finds for the padded "SMA-1     ".
  EXPECT_EQ(ints_of(smc, 13), "    -32768    -32768    -32768    -32768        90        90       101         4");
  EXPECT_EQ(ints_of(smc, 14), "     24160    -32768    -32768    -32768    -32768    -32768    -32768    -32768");
  // ISTANO goes to IHDR[29], the sixth value here, since the record starts at IHDR[24].
  EXPECT_EQ(ints_of(smc, 15), "    -32768    -32768    -32768    -32768    -32768     13160    -32768    -32768");
  // The second value is the sampling rate, 1 / 0.01 = 100.
  EXPECT_EQ(ints_of(smc, 18), "  0.1700000E+39  0.1000000E+03  0.3420100E+02  0.1168260E+03  0.7000000E+01");
  EXPECT_EQ(ints_of(smc, 19), "  0.1700000E+39  0.1700000E+39  0.6100000E+01  0.1700000E+39  0.1700000E+39");
  EXPECT_EQ(ints_of(smc, 20), "  0.3363400E+02  0.1179020E+03  0.1700000E+39  0.1700000E+39  0.1700000E+39");
  EXPECT_EQ(ints_of(smc, 21), "  0.1700000E+39  0.2800000E+02  0.1700000E+39  0.1700000E+39  0.1700000E+39");
  // The second value is the reciprocal of the period, 1 / 0.0388 = 25.7732; damping and
  // sensitivity follow unchanged.
  EXPECT_EQ(ints_of(smc, 22), "  0.1700000E+39  0.2577320E+02  0.5610000E+00  0.1770000E+01  0.1700000E+39");
  EXPECT_EQ(ints_of(smc, 24), "  0.1700000E+39  0.1700000E+39  0.7000000E-01  0.1700000E+39  0.1700000E+39");
  // Style 3 has no label of its own, so the agency names the format.
  EXPECT_EQ(ints_of(smc, 28), "| This is the first time series from the CSMIP-format,");
}

// The cases take DTYPE through both signs and past both ends of its range, and STYLE through the
// labels that replace the agency's. In "CSMIP?-format?" the first mark belongs to the agency field
// and the second comes from the negative style.
TEST_F(Wrsmch, TypeCodesAndSourceLabels) {
  struct Case {
    int dtype;
    float style;
    std::string agency;
    std::string first, comment;
  } cases[] = {
      {0, 0.0f, "", "1 UNCORRECTED ACCELEROGRAM", "unknown-format"},
      {1, 3.0f, "CSMIP", "2 CORRECTED ACCELEROGRAM", "CSMIP-format"},
      {2, -3.0f, "CSMIP?", "3 VELOCITY", "CSMIP?-format?"},
      {3, 1.0f, "INEL", "4 DISPLACEMENT", "USC? INEL? -format"},
      {-1, -6.0f, "NEMB", "1 UNCORRECTED ACCELEROGRAM", "NEMB-format (Tavon Brox style)?"},
      {kIntNull, 4.0f, "", "4 DISPLACEMENT", "NEMB-format (Lunn Dabro style)"},
      {7, 5.0f, "", "4 DISPLACEMENT", "NEMB-format (Emric Quasta style?)"},
      {-2, 7.0f, "", "3 VELOCITY", "Kinnemetrics PELX-format"},
  };
  for (const Case& c : cases) {
    // WRSMCH does not clear slots it has no value for, so each case starts from nulls again.
    SMCNUL(kt::krm_context(), kIntNull, kRealNull);
    // Pads the agency to the 30 characters of its field; an empty one becomes all blanks and gives
    // "unknown-format".
    txtcom().AGENCY = (c.agency + std::string(30, ' ')).substr(0, 30);
    const std::string smc = written(c.dtype, 1, 0.01f, 2, c.style, "3rd  ");
    EXPECT_EQ(ints_of(smc, 1), c.first) << c.dtype;
    EXPECT_EQ(ints_of(smc, 28), "| This is the 3rd time series from the " + c.comment + ",") << c.comment;
  }
}

// slot2 and slot22 count from 1 and are RHDR[1] and RHDR[21]. Each is the second value of its
// record, hence the 15 characters from offset 15.
TEST_F(Wrsmch, SamplingRateAndNaturalFrequency) {
  struct Case {
    float dt, period;
    std::string slot2, slot22;
  } cases[] = {
      {0.01f, 0.0f, "  0.1000000E+03", "  0.1700000E+39"},
      {0.0f, 1.0E+21f, "  0.1700000E+39", "  0.1700000E+39"},
      {-0.5f, 0.5f, "  0.1700000E+39", "  0.2000000E+01"},
      {kRealNull, 1.0E-21f, "  0.1700000E+39", "  0.1700000E+39"},
  };
  for (const Case& c : cases) {
    SMCNUL(kt::krm_context(), kIntNull, kRealNull);
    hdrcom().TPERIO = c.period;
    const std::string smc = written(0, 1, c.dt, 1, 0.0f, "first");
    EXPECT_EQ(ints_of(smc, 18).substr(15, 15), c.slot2) << c.dt;
    EXPECT_EQ(ints_of(smc, 22).substr(15, 15), c.slot22) << c.period;
  }
  // Slot 22 and the instrument slot keep what they held when not set anew.
  SMCNUL(kt::krm_context(), kIntNull, kRealNull);
  // The first header stores 1 / 0.5 = 2 and code 115. The second has a null period and a
  // lower-case type that INSTCD does not find, and with no SMCNUL between them both values must
  // still be there.
  hdrcom().TPERIO = 0.5f;
  txtcom().INSTYP = "MO-2      ";
  written(0, 1, 0.01f, 1, 0.0f, "first");
  hdrcom().TPERIO = kRealNull;
  txtcom().INSTYP = "sma-1     ";
  const std::string smc = written(0, 1, 0.01f, 1, 0.0f, "2nd");
  EXPECT_EQ(ints_of(smc, 22).substr(15, 15), "  0.2000000E+01");
  // Offset 60 is the seventh ten-character value of record 13, IHDR[14].
  EXPECT_EQ(ints_of(smc, 13).substr(60, 10), "       115");
}

// Two filled fields out of six already give the normal date layout, with blanks in the columns of
// the others.
TEST_F(Wrsmch, DateRecordAndLongNames) {
  txtcom().TZONTX = "PST ";
  txtcom().DAYTX = "   9";
  EXPECT_EQ(ints_of(written(0, 1, 0.01f, 1, 0.0f, "first"), 4), "PST             9         ");
  // Ten characters over the limit of 110, so the file name must be cut in the comment record.
  const std::string longname = std::string(120, 'A');
  kt::TempDir dir;
  plat::OpenRequest req;
  req.disp = plat::Disp::Unknown;
  EXPECT_EQ(plat::open(4, "X.SMC", req), 0);
  // Called directly because written() always passes its own short file name.
  WRSMCH(kt::krm_context(), 4, kIntNull, kRealNull, 0, 1, 0.01f, 1, 0.0f, "100-t", longname, "KRM", "18apr95");
  plat::close(4);
  const std::string smc = dir.read("X.SMC");
  EXPECT_EQ(ints_of(smc, 29), "|   vol 1 file named: " + std::string(110, 'A') + ",");
  EXPECT_EQ(ints_of(smc, 28), "| This is the 100-t time series from the unknown-format,");
}

// Trailing blanks may be there or not, but case, leading blanks and extra characters count. "C&GS
// Stand" is what a 10-character field keeps of "C&GS Standard", and it finds nothing.
TEST(Instcd, TableAndMisses) {
  struct Case {
    std::string name;
    int code;
  } cases[] = {
      {"SMA-1     ", 101}, {"MO-2", 115},      {"BIDRA     ", 122}, {"SMA-2/3   ", 108}, {"FBA-13    ", 119},
      {"sma-1     ", -1},  {"  SMA-1   ", -1}, {"          ", -1},  {"C&GS Stand", -1},  {"SMA-1X    ", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(INSTCD(c.name), c.code) << c.name;
}

// Sets the last element of IHDR, RHDR and FBANDS, so a reset loop that stops short would show.
// RECDUR goes back to zero and not to the real null, and LINTXT must survive.
TEST(Smcnul, ResetsEveryRecordButTheScratchLine) {
  // This test does not use the fixture and has to set up the run state and profile itself.
  kt::fresh();
  install_profile(kConverterProfile);
  hdrcom().JDAY = 5;
  hdrcom().RECDUR = 3.0f;
  hdrcom().UNITOK[1] = true;
  hdrcom().FBANDS[3] = 1.0f;
  txtcom().TZONTX = "GMT ";
  smccom().IHDR[47] = 1;
  smccom().RHDR[49] = 1.0f;
  lincom().LINTXT[0] = 'X';
  SMCNUL(kt::krm_context(), kIntNull, kRealNull);
  EXPECT_EQ(hdrcom().JDAY, kIntNull);
  EXPECT_EQ(hdrcom().RECDUR, 0.0f);
  EXPECT_FALSE(hdrcom().UNITOK[1]);
  EXPECT_EQ(hdrcom().FBANDS[3], kRealNull);
  EXPECT_EQ(txtcom().TZONTX, "    ");
  EXPECT_EQ(smccom().IHDR[47], kIntNull);
  EXPECT_EQ(smccom().RHDR[49], kRealNull);
  EXPECT_EQ(lincom().LINTXT[0], 'X');
}

}  // namespace
