// Input-format recognition.
#include "converter/idfmt.hpp"

#include <cmath>

#include "converter/coltext.hpp"
#include "lib/utils.hpp"
#include "platform/platform.hpp"

using krm::cols_are;
using krm::holds;

namespace {

// Finds the volume and style of an input by testing its first lines one at a time. IDFMT resets
// the Recognition record, reads and upper-cases a line and passes it with its number to recognise,
// which either sets the volume or moves one of the chains a step on. The chains need their lines
// in fixed places and order, so the state must carry over from line to line and start afresh for
// each input.
struct Recognition {
  int event = 0;    // the two style-6 chains: 1, -1, 2, -2, 3, -3
  int tabular = 0;  // the style-5 chain: 0..6
  int offset = 0;   // 1 after the style-4 lead line or a " BUTTERWORTH AT" line 4
};

Recognition& rs() { return plat::module_record<Recognition>(); }

// The columns between the labels hold the numbers and are not compared; only the first two digits
// of the year are fixed.
bool date_line(const std::string& l) {
  return cols_are(l, 1, 8, " YEAR=19") && cols_are(l, 11, 22, " JULIAN DAY=") && cols_are(l, 26, 31, " HOUR=") &&
         cols_are(l, 34, 41, " MINUTE=") && cols_are(l, 44, 51, " SECOND=") && cols_are(l, 54, 64, " COMPONENT=");
}

// The tests of one line, in order; the first that holds acts.
void recognise(const std::string& l, int n, int& volume, float& style) {
  Recognition& r = rs();
  // This test must come before the next one, because the uncorrected text contains "CORRECTED
  // ACCELEROGRAM " as well.
  if (holds(l, "UNCORRECTED ACCELEROGRAM DATA")) {
    volume = 1;
  } else if (holds(l, "CORRECTED ACCELEROGRAM ")) {
    volume = 2;
  } else if (holds(l, "* DROMLIK FILE: ") || holds(l, "* TRESKO FILE: ")) {
    volume = 1;
    style = 7.0f;
  } else if (n == 3 && cols_are(l, 1, 15, " EARTHQUAKE OF ")) {
    r.event = 1;
  } else if (n == 4 && r.event == 1 && cols_are(l, 1, 15, " BUTTERWORTH AT")) {
    r.offset = 1;
    r.event = -1;
  } else if (n == 4 + r.offset && (r.event == 1 || r.event == -1) && date_line(l)) {
    // Doubling keeps the sign, so 1 becomes 2 and -1 becomes -2, and the two chains stay apart
    // from here.
    r.event *= 2;
  } else if (n == 5 && r.event == 2 && cols_are(l, 1, 48, " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY") &&
             cols_are(l, 49, 61, " SAMPLED DATA")) {
    r.event = 3;
  } else if (n == 6 && r.event == 3 && cols_are(l, 1, 27, " NO OF (TIME,ACCEL) POINTS=")) {
    volume = 1;
    style = 6.0f;
  } else if (n == 6 && r.event == -2 && cols_are(l, 1, 13, " SAMPLES/SEC=") &&
             cols_are(l, 17, 49, " FILTER TYPE=BUTTERWORTH  CORNER=")) {
    r.event = -3;
  } else if (n == 7 && r.event == -3 && cols_are(l, 1, 14, " NO OF POINTS=") &&
             cols_are(l, 21, 53, ", UNITS=CM/SEC**2, CM/SEC, AND CM")) {
    volume = 2;
    style = 6.0f;
  } else if (n == 5 && cols_are(l, 1, 5, "COMP ")) {
    r.tabular = 1;
  } else if (n == 6 && r.tabular == 1 && holds(l, "EARTHQUAKE OF ")) {
    r.tabular = 2;
  } else if (n == 7 && r.tabular == 2 && cols_are(l, 1, 9, "EPICENTER")) {
    r.tabular = 3;
  } else if (n == 8 && r.tabular == 3 && cols_are(l, 1, 14, "INSTR PERIOD =")) {
    r.tabular = 4;
  } else if (n == 9 && r.tabular == 4 && cols_are(l, 1, 15, "NO. OF POINTS =")) {
    r.tabular = 5;
  } else if (n == 10 && r.tabular == 5 && cols_are(l, 1, 22, "UNITS ARE SEC AND G/10")) {
    r.tabular = 6;
  } else if (n == 11 && r.tabular == 6 && cols_are(l, 1, 30, "RMS ACCLN OF COMPLETE RECORD =")) {
    volume = 1;
    style = 5.0f;
  } else if (n == 1 && cols_are(l, 1, 16, "    3")) {
    r.offset = 1;
  } else if (n == 4 + r.offset && holds(l, " POINTS OF A(T) IN CM/SEC/SEC") && holds(l, " SEC INTERVAL(ACTUALLY")) {
    volume = 2;
    style = 4.0f;
  }
}

}  // namespace

void IDFMT(int iunit, std::string& line, int& nline, int& volume, float& style) {
  rs() = Recognition{};
  line.resize(130, ' ');
  for (int k = 0; k < 11; ++k) {
    // The count is also the line number the tests use, so it must be 0 on entry. A failed read is
    // counted too.
    ++nline;
    if (plat::read_record(iunit, line) != 0) return;
    UCASE(line);
    recognise(line, nline, volume, style);
    if (volume != 0) break;
  }
  const int kstyle = static_cast<int>(std::fabs(style));
  if (kstyle == 4 || kstyle == 5 || kstyle == 6) {
    plat::rewind(iunit);
    nline = 0;
    line.assign(line.size(), ' ');
  }
}
