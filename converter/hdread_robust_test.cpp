// Mutated headers through the fixed-layout, volume-2 and separating-line
// readers, in process: every one either comes back with what its caller
// needs (or with the end of the input) or ends the run with status 2.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter/hdsty.hpp"
#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "converter/rdv2hd.hpp"
#include "converter/reader_testing.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/files/robust.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The cases are dealt to the five sources in turn, so 300 gives each of them 60 mutated headers.
constexpr int kCases = 300;
// A fixed seed repeats the same headers in each run with the same standard library. All cases draw
// from one generator, so a change to the draws in mutated or some_char also alters the cases that
// follow.
constexpr unsigned kSeed = 20261227;

// Holds the lines for both forms of the style-6 reader. The test removes some of them by index for
// each form, so a line added or moved here changes what is removed.
const std::vector<std::string> kStyle6 = {"PACOIMA DAM",
                                          " 34 20 DEGREE N 118 23 DEGREE W",
                                          " EARTHQUAKE OF FEBRUARY 09, 1971 - 0600 GMT",
                                          " BUTTERWORTH AT 5 HZ",
                                          " YEAR=1971 JULIAN DAY= 40 HOUR=14 MINUTE=00 SECOND=41 COMPONENT= S16E",
                                          " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA",
                                          " SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER= 5.00 ORDER=4 TYPE=AC",
                                          " NO OF (TIME,ACCEL) POINTS= 1234 UNITS=CM/SEC**2",
                                          " NO OF POINTS=  2000, UNITS=CM/SEC**2, CM/SEC, AND CM",
                                          "   1.000   2.000"};

const std::vector<std::string> kStyle4 = {
    "    3",
    "STATION TWELVE       02/09/71 0600 S16E",
    "INSTR PERIOD = .0400  SEC  DAMPING =  .600  LO =   0.100  HI =  25.000 .05  2.0",
    "    1.0     2.0     3.0     4.0     5.0     6.0     7.0        8.0",
    "2000 POINTS OF V(T) IN CM/SEC/1.5 AT .02 SEC INTERVAL(ACTUALLY .0200)",
    "    1S  1.000  2.000"};

const std::vector<std::string> kVolume2 = {
    "CORRECTED ACCELEROGRAM   24278-S0001-71040.01       CHAN  1:  S16E",
    "UNCORRECTED ACCELEROGRAM DATA              PROCESSED:  6/06/83, CDMG QC83A456",
    "SAN FERNANDO EARTHQUAKE",
    "FEBRUARY 9, 1971, 06:00 PST",
    "STATION NO. 24278   34.066N, 118.171W",
    "RMS ACCEL OF (UNCOR) RECORD  =  .030 G.",
    "ACCELEROGRAM BANDPASS FILTERED WITH RAMPS AT .07 - .10 AND 23.0 - 25.0 HZ.",
    "  2000 POINTS OF INSTRUMENT- AND BASELINE-CORRECTED ACCEL, VELOC AND DISPL DATA",
    "AT EQUALLY-SPACED INTERVALS OF    .010  SEC.",
    "PEAK ACCELERATION =  -267.957    CM/SEC/SEC  AT   10.940   SEC.",
    "PEAK   VELOCITY   =   -28.253      CM/SEC    AT   11.100   SEC.",
    "PEAK DISPLACEMENT =     5.449        CM      AT    7.660   SEC.",
    "MAGNITUDE = 6.4   EPICENTRAL DISTANCE = 28.0 KM",
    "",
    "",
    "",
    "",
    "",
    " 2000 POINTS OF ACCEL DATA EQUALLY SPACED AT  .010 SEC.  (UNITS: CM/SEC/SEC)",
    "    -3.038     -.787     2.288     4.106     4.898     3.777      .630    -1.080"};

const std::string kAlphabet = " /.,-=()*:0123456789ACDEGHINOPSTUVX\t";

char some_char(std::mt19937& rng) {
  // Three draws go beyond the alphabet: the first gives a NUL and the other two the byte 0xE9,
  // which is outside ASCII. With 36 characters that is 3 draws in 39.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kAlphabet.size()) + 2);
  const int k = pick(rng);
  if (k == static_cast<int>(kAlphabet.size())) return '\0';
  if (k > static_cast<int>(kAlphabet.size())) return static_cast<char>(0xE9);
  return kAlphabet[static_cast<std::size_t>(k)];
}

// LINES with a few random edits: characters changed, dropped or added,
// lines cut, lengthened past 130 columns, dropped, doubled or separated by
// style-4 lead lines.
std::vector<std::string> mutated(std::vector<std::string> lines, std::mt19937& rng) {
  std::uniform_int_distribution<int> edits(1, 4);
  const int n = edits(rng);
  // An earlier edit can remove the last line; the test for empty then keeps size() - 1 from
  // wrapping around.
  for (int e = 0; e < n && !lines.empty(); ++e) {
    std::uniform_int_distribution<std::size_t> which(0, lines.size() - 1);
    std::string& l = lines[which(rng)];
    // The position may equal the length. That is valid for inserting and cutting, while changing
    // and dropping check it first.
    std::uniform_int_distribution<std::size_t> at(0, l.size());
    const std::size_t k = at(rng);
    switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
      case 0:
      case 1:
        if (k < l.size()) l[k] = some_char(rng);
        break;
      case 2:
        if (k < l.size()) l.erase(k, 1);
        break;
      case 3:
        l.insert(k, 1, some_char(rng));
        break;
      case 4:
        l.resize(k);
        break;
      case 5:
        // This gives 135 to 194 characters, beyond the 130 columns of the readers' line even at
        // the least.
        l.resize(135 + k % 60, some_char(rng));
        break;
      case 6:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(which(rng)));
        break;
      case 7: {
        const std::size_t w = which(rng);
        // insert may be given an element of the same vector. The reference l can dangle afterwards
        // and is not used again; the next edit takes a new one.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(w), lines[w]);
        break;
      }
      default:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(which(rng)), "    3");
        break;
    }
  }
  return lines;
}

struct Result {
  kt::Outcome out;
  // These start values are themselves faults, so a reader that comes back without setting them is
  // reported.
  int iend = -1, nsamp = -1, dtype = -9;
  float dt = -1.0f, scale = -1.0f;
};

enum class Reader { Style6v1, Style6v2, Style4, Volume2, Separating };

Result read(Reader which, const std::vector<std::string>& lines) {
  kt::fresh();
  install_profile(kConverterProfile);
  kt::TempDir dir;
  kt::open_reader_input(dir, lines);
  Result r;
  std::string line(130, ' ');
  int nlines = 0;
  float style = 0.0f;
  r.out = kt::run([&] {
    switch (which) {
      case Reader::Style6v1:
      case Reader::Style6v2:
        HDSTY6(kt::krm_context(), 3, 6, "KRM", which == Reader::Style6v1 ? 1 : 2, kIntNull, kRealNull, line, nlines,
               r.iend, r.nsamp, r.scale, r.dt, r.dtype);
        break;
      case Reader::Style4:
        HDSTY4(kt::krm_context(), 3, 6, "KRM", kIntNull, kRealNull, line, nlines, r.iend, r.nsamp, r.scale, r.dt,
               r.dtype);
        break;
      case Reader::Volume2:
        RDV2HD(kt::krm_context(), 3, 6, 0, "KRM", kIntNull, kRealNull, line, style, nlines, r.iend, r.nsamp, r.dtype,
               r.dt, r.scale);
        break;
      case Reader::Separating: {
        // RDSEPL gets a line rather than an input unit and has no end flag, so this branch plays
        // its caller: it sets the start values, pads or cuts each line to 130 columns and passes
        // on only those with the words of a separating line.
        std::string units(10, ' ');
        r.iend = 0;
        r.nsamp = 0;
        r.dt = kRealNull;
        for (const std::string& l : lines) {
          line.assign(130, ' ');
          line.replace(0, std::min<std::size_t>(l.size(), 130), l.substr(0, 130));
          if (line.find(" POINTS OF ") != std::string::npos)
            RDSEPL(kt::krm_context(), "first", 6, "KRM", 1, line, units, kIntNull, kRealNull, r.nsamp, r.dtype, r.dt);
        }
        if (r.nsamp == 0) r.iend = 2;  // no separating line survived
        break;
      }
    }
  });
  // The unit is closed before dir goes out of scope at the return, also after a run that ended
  // early.
  plat::close(3);
  return r;
}

// What a reader that came back left wrong for its caller ("" for nothing).
std::string faults(Reader which, const Result& r) {
  // An ended run is accepted only with status 2; what the reader had filled in by then is not
  // looked at.
  if (r.out.ended) return r.out.status == 2 ? "" : "ended with status " + std::to_string(r.out.status);
  if (r.iend == 2) return "";
  if (r.iend != 0) return "end flag " + std::to_string(r.iend);
  if (r.nsamp <= 0) return "no samples";
  switch (which) {
    case Reader::Style6v1:
      return r.dtype == 0 ? "" : "data type " + std::to_string(r.dtype);
    case Reader::Style4:
      // The negated form also reports a NaN, for which both comparisons are false. Style 4 has
      // this upper limit of 1 on top of the checks it shares with the readers below.
      if (!(r.dt > 0.0f && r.dt < 1.0f)) return "interval " + std::to_string(r.dt);
      [[fallthrough]];
    case Reader::Style6v2:
    case Reader::Volume2:
    case Reader::Separating:
      if (r.dtype < 1 || r.dtype > 3) return "data type " + std::to_string(r.dtype);
      // Style6v2 is exempt from the interval check; for the others an interval that is still null
      // is a fault.
      if (which != Reader::Style6v2 && !(r.dt > 0.0f && r.dt != kRealNull)) return "interval " + std::to_string(r.dt);
      return "";
  }
  return "";
}

TEST(HeaderReadersRobust, MutatedHeadersEndCleanly) {
  std::mt19937 rng(kSeed);
  struct Source {
    Reader reader;
    std::vector<std::string> lines;
  };
  std::vector<std::string> v1 = kStyle6, v2 = kStyle6;
  // Lines are removed from the highest index down so that the lower indices still fit. v1 loses
  // the 2000-point line, the filter line and the 5 HZ line; v2 loses the (TIME,ACCEL) line and the
  // data type line.
  v1.erase(v1.begin() + 8);
  v1.erase(v1.begin() + 6);
  v1.erase(v1.begin() + 3);
  v2.erase(v2.begin() + 7);
  v2.erase(v2.begin() + 5);
  const Source sources[] = {
      {Reader::Style6v1, v1},
      {Reader::Style6v2, v2},
      {Reader::Style4, kStyle4},
      {Reader::Volume2, kVolume2},
      {Reader::Separating, {kVolume2[18], " 2000 POINTS OF VELOC DATA EQUALLY SPACED AT  .010 SEC.  (UNITS: CM/SEC)"}}};
  for (const Source& s : sources) {
    // Every source must first pass unchanged, or a fault found later could not be laid to the
    // edits.
    const Result clean = read(s.reader, s.lines);
    ASSERT_FALSE(clean.out.ended) << clean.out.console;
    ASSERT_EQ(clean.iend, 0) << clean.out.console;
    ASSERT_EQ(faults(s.reader, clean), "");
  }
  for (int i = 0; i < kCases; ++i) {
    const Source& s = sources[static_cast<std::size_t>(i) % std::size(sources)];
    const std::vector<std::string> lines = mutated(s.lines, rng);
    const Result r = read(s.reader, lines);
    const std::string fault = faults(s.reader, r);
    if (!fault.empty()) {
      std::string text;
      for (const std::string& l : lines) text += kt::printable(l) + "\n";
      ADD_FAILURE() << "case " << i << ": " << fault << "\ninput:\n" << text << "console:\n" << r.out.console;
    }
  }
}

}  // namespace
