// Bounded random-mutation runs of the converter on damaged inputs: every run
// ends with status 0 or 2, and every SMC file left holds as many values as
// its header announces.  Run under the sanitizers, they also find memory
// faults in recognition, the header readers and the time-series reader.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "converter/hdvol1.hpp"
#include "converter/krmain.hpp"
#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "lib/profile.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// A volume 1 file with one channel: 13 text lines, 7 integer lines, 7 real lines, two data lines
// and the end mark at which trailer() in krmain.cpp stops. mutate() damages copies of it.
std::vector<std::string> seed_lines() {
  std::vector<std::string> l = {
      "UNCORRECTED ACCELEROGRAM DATA              PROCESSED: 07/16/98, CDMG 13160",
      "BIG BEAR EARTHQUAKE",
      "JUNE 28, 1992 08:05 PDT                 (ORIGIN(USGS): 06/28/92, 15:05:30.5 UTC)",
      "13160-S1690-92184.03",
      "STATION NO. 13160   33.634N, 117.902W     SMA-1  S/N 1690",
      "NEWPORT BEACH - IRVINE AVE. FIRE STATION",
      "CHAN  1:  90 DEG",
      "EARTHQUAKE OF FEBRUARY 9,1971-0600",
      "HYPOCENTER(CIT/USGS): 34.201N,116.826W, H=7KM.     ML=6.6(NEIC), MW=6.4(CIT)",
      "INSTR PERIOD =  .0388 SEC,  DAMPING =  .561,  SENSITIVITY = 1.77 CM/G.",
      "NO. OF POINTS =     10  RECORD LENGTH = 59.998 SEC",
      "UNITS OF UNCOR ACCEL ARE SEC AND G/10.     MAX  =  -.055 G, AT  15.992 SEC.",
      "RMS ACCEL OF COMPLETE RECORD =  .006 G.",
  };
  for (int i = 0; i < 7; ++i) l.push_back("    1    1    1    3    3    0    1    1    1 2048    0    0    0    0");
  for (int i = 0; i < 7; ++i) l.push_back("      .039      .561    59.998      .006     1.000     1.770     -.055");
  // Each line holds five pairs of time and acceleration, .000 .016 then .005 .016 and so on, so
  // the two lines make the 10 points the header announces, which is 20 values in the output.
  l.push_back("   .000   .016   .005   .016   .010   .016   .015   .016   .020   .016");
  l.push_back("   .025   .016   .030   .016   .035  -.016   .040   .016   .045   .016");
  l.push_back("/&  ----------  END OF DATA FOR CHANNEL  1  ----------");
  return l;
}

// Keywords, numbers and control characters to be strung together; 99999999999 does not fit a
// 32-bit int. No piece holds a line break, so a line built from them stays one record.
const std::vector<std::string> kFragments = {
    "UNCORRECTED ACCELEROGRAM DATA",
    "CORRECTED ACCELEROGRAM ",
    "* DROMLIK FILE: ",
    " CDMG ",
    " EERL ",
    " QDR ",
    "FILE ",
    "EARTHQUAKE OF ",
    "STATION NO. ",
    "STATION USC# ",
    "STATION INEL ",
    "S/N ",
    "COMP ",
    "CHAN ",
    "EPICENTER - ",
    "HYPOCENTER: ",
    "H=",
    "KM",
    "ML=",
    "(",
    ")",
    "INSTR PERIOD = ",
    "NO. OF POINTS = ",
    "UNITS ARE SEC AND G/10",
    "RMS ACC",
    "(ORIGIN(",
    "):",
    "UTC)",
    "GMT)",
    " STN ",
    "/&",
    ",",
    ":",
    "/",
    ".",
    "-",
    " ",
    "  ",
    "N",
    "S",
    "E",
    "W",
    "DEG",
    "UP",
    "S16E",
    "FEB",
    "SEPTEMBER",
    "19",
    "1971",
    "0600",
    "99999999999",
    "-12",
    "1.5E+10",
    "0",
    "12",
    "34.5",
    "200.",
    "\t",
    "\x01",
};

std::string random_line(std::mt19937& g) {
  std::uniform_int_distribution<int> count(0, 12), pick(0, static_cast<int>(kFragments.size()) - 1);
  std::string l;
  for (int n = count(g); n > 0; --n) l += kFragments[static_cast<std::size_t>(pick(g))];
  return l;
}

// Takes the lines by value, so the caller's seed stays whole for later iterations, and puts one to
// six damages on top of one another.
std::vector<std::string> mutate(std::vector<std::string> lines, std::mt19937& g) {
  std::uniform_int_distribution<int> kind(0, 6), chr(0, 127);
  // Picks an index from 0 to n - 1; the test for 0 keeps n - 1 from wrapping to the largest
  // size_t.
  auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n == 0 ? 0 : n - 1)(g); };
  for (int m = std::uniform_int_distribution<int>(1, 6)(g); m > 0; --m) {
    // An earlier step may have removed the last line, and the reference below needs one. After the
    // final step the list may stay empty, which gives an empty input file.
    if (lines.empty()) lines.push_back("");
    std::string& l = lines[at(lines.size())];
    switch (kind(g)) {
      case 0:
        // Any code from 0 to 127 may land here, a null or a line feed included, so one line can
        // become two records in the file.
        if (!l.empty()) l[at(l.size())] = static_cast<char>(chr(g));
        break;
      case 1:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at(lines.size())));
        break;
      case 2:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at(lines.size())), random_line(g));
        break;
      case 3:
        l += std::string(at(140), 'x');
        break;
      case 4:
        // The new size runs from 0 to the old size, so this cuts lines off the end or changes
        // nothing.
        lines.resize(at(lines.size() + 1));
        break;
      case 5:
        // The + 1 lets the piece also go after the last character, and gives position 0 for an
        // empty line.
        l.insert(at(l.size() + 1), kFragments[at(kFragments.size())]);
        break;
      default:
        lines.insert(lines.end(), lines.begin(), lines.end());
        break;
    }
  }
  return lines;
}

// The number announced in slot 17 and the number of values written.
void check_smc(const std::string& smc, const std::string& what) {
  std::vector<std::string> recs;
  std::size_t p = 0;
  while (p < smc.size()) {
    std::size_t e = smc.find('\n', p);
    recs.push_back(smc.substr(p, e - p));
    p = e + 1;
  }
  // ASSERT leaves only this function: recs[13] is not read from a file that is too short, and the
  // caller goes on to its next file.
  ASSERT_GE(recs.size(), 31u) << what;
  const int announced = std::stoi(recs[13].substr(0, 10));
  long long values = 0;
  // Values start at the 32nd record and take 10 columns each, so a record of 80 characters counts
  // as 8 values and one of 20 as 2.
  for (std::size_t i = 31; i < recs.size(); ++i) values += static_cast<long long>(recs[i].size() / 10);
  EXPECT_EQ(values, announced) << what;
}

TEST(KrmFuzz, DamagedInputsEndCleanly) {
  std::mt19937 g(20261227);
  kt::TempDir dir;
  std::vector<std::string> seed = seed_lines();
  std::vector<std::string> two = seed;
  // Two channels in one file: after the first trailer the converter has to go back to a full
  // header and make a second output name.
  two.insert(two.end(), seed.begin(), seed.end());
  for (int iter = 0; iter < 300; ++iter) {
    // iter % 2 chooses the seed and iter % 3 the line ending, so six iterations in a row take both
    // seeds through both endings.
    const std::vector<std::string> lines = mutate(iter % 2 ? two : seed, g);
    std::string text;
    for (const std::string& l : lines) text += l + (iter % 3 == 0 ? "\r\n" : "\n");
    // The directory serves all iterations; an SMC file left by an earlier run would otherwise be
    // checked as this run's.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    dir.write("IN.V1", text);
    kt::fresh();
    install_profile(kConverterProfile);
    plat::set_command_args({"OUT.", "IN.V1"});
    kt::Outcome o = kt::run(KRMAIN);
    EXPECT_TRUE(o.ended) << iter;
    // KRMAIN also gives 2 when it kept one series and lost another, so the files are checked below
    // whatever the status is.
    EXPECT_TRUE(o.status == 0 || o.status == 2) << iter << o.console;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name != "IN.V1") check_smc(kt::slurp(e.path().string()), std::to_string(iter) + " " + name);
    }
    EXPECT_EQ(dir.read("IN.V1"), text) << iter;
  }
}

TEST(KrmFuzz, RandomHeaderLines) {
  std::mt19937 g(7);
  kt::TempDir dir;
  for (int iter = 0; iter < 400; ++iter) {
    std::string text;
    for (int n = std::uniform_int_distribution<int>(0, 40)(g); n > 0; --n) text += random_line(g) + "\n";
    dir.write("H.V1", text);
    kt::fresh();
    install_profile(kConverterProfile);
    SMCNUL(kt::krm_context(), kIntNull, kRealNull);
    plat::OpenRequest req;
    req.readonly = true;
    ASSERT_EQ(plat::open(3, "H.V1", req), 0);
    std::string line(130, ' ');
    line.replace(0, 29, "UNCORRECTED ACCELEROGRAM DATA");
    const float styles[] = {0.0f, 3.0f, -2.0f, 1.0f, 5.0f, 7.0f, 4.0f};
    float style = styles[iter % 7], dt = kRealNull, scale = 1.0f;
    int nline = 1, iend = 0, nsamp = 0, dtype = 0;
    kt::Outcome o = kt::run([&] {
      HDVOL1(kt::krm_context(), 3, 6, 0, "KRM", kIntNull, kRealNull, line, style, nline, iend, nsamp, dtype, dt, scale);
    });
    // HDVOL1 may also return normally; only when it ends the run itself is there a status to test.
    if (o.ended) {
      EXPECT_EQ(o.status, 2) << iter << o.console;
    }
    EXPECT_EQ(line.size(), 130u);
    plat::close(3);
  }
}

// Corrected files and the fixed NEMB layouts: a CSMIP channel of three
// series, a style-6 series and a style-4 group.
std::vector<std::vector<std::string>> corrected_seeds() {
  std::vector<std::string> csmip = {"CORRECTED ACCELEROGRAM   36456-S4384-83123.01       CHAN  1:  90 DEG     FROM",
                                    "UNCORRECTED ACCELEROGRAM DATA              PROCESSED:  6/06/83, CDMG QC83A456",
                                    "COALINGA EARTHQUAKE",
                                    "MAY 2, 1983 16:42 PDT                   (ORIGIN(BRK): 05/02/83, 23:42:38.5 UTC)",
                                    "36456-S4384-83123.01               TRIGGER TIME: 05/02/83, 16:42:48.2 PDT",
                                    "STATION NO. 36456   35.908N, 120.458W     SMA-1  S/N 4384",
                                    "PARKFIELD FAULT ZONE 14",
                                    "CHAN  1:  90 DEG",
                                    "RMS ACCEL OF (UNCOR) RECORD  =  .030 G.",
                                    "ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT  .050- .100 AND 23.00-25.00 CYC/SEC",
                                    "     9 POINTS OF INSTRUMENT- AND BASELINE-CORRECTED ACCEL, VELOC AND DISPL DATA",
                                    "AT EQUALLY-SPACED INTERVALS OF    .020  SEC.",
                                    "PEAK ACCELERATION =  -267.957    CM/SEC/SEC  AT   10.940   SEC.",
                                    "PEAK   VELOCITY   =   -28.253      CM/SEC    AT   11.100   SEC.",
                                    "PEAK DISPLACEMENT =     5.449        CM      AT    7.660   SEC.",
                                    "MAGNITUDE = 6.4   EPICENTRAL DISTANCE = 28.0 KM"};
  for (int i = 0; i < 6; ++i) csmip.push_back("    0    0    0    0    0    0    0    0    0    0    0    0    0    0");
  for (const char* kind : {"ACCEL DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: CM/SEC/SEC)",
                           "VELOC DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: CM/SEC)",
                           "DISPL DATA EQUALLY SPACED AT  .020 SEC.  (UNITS: CM)"}) {
    // trailer() takes a POINTS OF line directly after the data as another series under the same
    // header, so nothing may come between these blocks. Each has 9 points, eight values on one
    // line and one on the next.
    csmip.push_back(std::string("    9 POINTS OF ") + kind);
    csmip.push_back("    -3.038     -.787     2.288     4.106     4.898     3.777      .630    -1.080");
    csmip.push_back("    -2.112");
  }
  csmip.push_back("/&  ----------  END OF DATA FOR CHANNEL  1  ----------");
  const std::vector<std::string> style6 = {
      "PACOIMA DAM",
      " 34 20 DEGREE N 118 23 DEGREE W",
      " EARTHQUAKE OF FEBRUARY 09, 1971 - 1400 GMT",
      " BUTTERWORTH AT 5 HZ",
      " YEAR=1971 JULIAN DAY= 40 HOUR=14 MINUTE=00 SECOND=41 COMPONENT= S16E",
      " SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER= 5.00 ORDER=4 TYPE=VL",
      " NO OF POINTS=    12, UNITS=CM/SEC**2, CM/SEC, AND CM",
      "  -1.500  -1.250  -1.000  -0.750  -0.500  -0.250   0.000   0.250   0.500   0.750",
      "   1.000   1.250"};
  std::vector<std::string> style4 = {"    3"};
  for (const char* kind : {"A(T) IN CM/SEC/SEC/2", "V(T) IN CM/SEC", "D(T) IN CM"}) {
    style4.push_back("STATION TWELVE       02/09/71 0600 S16E");
    style4.push_back("INSTR PERIOD = .0400  SEC  DAMPING =  .600  LO =   0.100  HI =  25.000 .05  2.0");
    style4.push_back("    1.0     2.0     3.0     4.0     5.0     6.0     7.0        8.0");
    style4.push_back(std::string("   12 POINTS OF ") + kind + " AT .020 SEC INTERVAL(ACTUALLY .0200)");
    const std::string letter(1, kind[0]);
    style4.push_back("    1S 10.000  8.250  6.500  4.750  3.000  1.250 -0.500 -2.250 -4.000 -5.750" + letter);
    // The 56 blanks stand for the eight missing fields of 7 columns, which keeps the letter in
    // column 77 as on the full line.
    style4.push_back("    2S -7.500 -9.250" + std::string(56, ' ') + letter);
    // For corrected style 4, KRMAIN reads trailer lines only after acceleration. They end at an
    // EARTHQUAKE OF line, and SAVPRE keeps the text before those words. After V and D the next
    // group has to follow at once.
    if (letter == "A") style4.push_back("SAN FERNANDO EARTHQUAKE OF FEB 9, 1971");
  }
  return {csmip, style6, style4};
}

TEST(KrmFuzz, DamagedCorrectedInputsEndCleanly) {
  std::mt19937 g(20261228);
  kt::TempDir dir;
  const std::vector<std::vector<std::string>> seeds = corrected_seeds();
  const std::size_t converted[] = {3, 1, 3};  // the files of the undamaged seeds
  for (int iter = -3; iter < 300; ++iter) {
    const bool undamaged = iter < 0;
    // Iterations -3 to -1 take seeds 0 to 2 whole, the later ones seed iter % 3 damaged; the cast
    // of iter alone is reached only when it is not negative.
    const std::vector<std::string> lines = undamaged ? seeds[static_cast<std::size_t>(iter + 3)]
                                                     : mutate(seeds[static_cast<std::size_t>(iter) % seeds.size()], g);
    std::string text;
    for (const std::string& l : lines) text += l + (iter % 4 == 0 ? "\r\n" : "\n");
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    dir.write("IN.V2", text);
    kt::fresh();
    install_profile(kConverterProfile);
    plat::set_command_args({"OUT.", "IN.V2"});
    kt::Outcome o = kt::run(KRMAIN);
    EXPECT_TRUE(o.ended) << iter;
    EXPECT_TRUE(o.status == 0 || o.status == 2) << iter << o.console;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name != "IN.V2") check_smc(kt::slurp(e.path().string()), std::to_string(iter) + " " + name);
      if (name != "IN.V2") ++files;
    }
    // The whole seeds must convert in full; otherwise the damaged runs might all stop at
    // recognition and exercise nothing after it.
    if (undamaged) {
      EXPECT_EQ(o.status, 0) << o.console;
      EXPECT_EQ(files, converted[iter + 3]) << o.console;
    }
    EXPECT_EQ(dir.read("IN.V2"), text) << iter;
  }
}

}  // namespace
