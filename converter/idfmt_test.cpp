// Input-format recognition.
#include "converter/idfmt.hpp"

#include <string>
#include <vector>

#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

struct Found {
  int volume = 0;
  float style = 0.0f;
  int nline = 0;
  std::string line;
  std::string next;  // the line the next read returns
};

Found idfmt(const std::vector<std::string>& lines) {
  kt::fresh();
  install_profile(kConverterProfile);
  kt::TempDir dir;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  dir.write("IN.V1", text);
  plat::OpenRequest req;
  req.readonly = true;
  EXPECT_EQ(plat::open(3, "IN.V1", req), 0);
  Found f;
  // Filled with x so that a LINE which IDFMT left alone cannot pass for the blank one expected
  // after a rewind.
  f.line = std::string(130, 'x');
  IDFMT(3, f.line, f.nline, f.volume, f.style);
  std::string next(130, ' ');
  // Trailing blanks go, so "y" padded to 130 columns comes back as "y". On a blank record
  // find_last_not_of gives npos, npos + 1 wraps to 0 and next is empty, just as when the read
  // fails.
  if (plat::read_record(3, next) == 0) f.next = next.substr(0, next.find_last_not_of(' ') + 1);
  plat::close(3);
  return f;
}

// Adds n blanks and then cuts to n, so shorter and longer text both come out n characters wide;
// pad("") is the blank LINE a rewind leaves.
std::string pad(const std::string& s, std::size_t n = 130) { return (s + std::string(n, ' ')).substr(0, n); }

// This date line stands fourth in the volume 1 chain but fifth in the volume 2 chain, where the
// filter line comes before it.
const std::string kDate6 = " YEAR=1971 JULIAN DAY= 40 HOUR= 6 MINUTE= 0 SECOND= 0 COMPONENT= N";

TEST(Idfmt, Rows) {
  const std::vector<std::string> style6v1 = {"A",
                                             "B",
                                             " EARTHQUAKE OF X",
                                             kDate6,
                                             " DATA TYPE=IR, PROCESSING LEVEL= SCALE, UNEVENLY SAMPLED DATA",
                                             " NO OF (TIME,ACCEL) POINTS= 100"};
  const std::vector<std::string> style6v2 = {"A",
                                             "B",
                                             " EARTHQUAKE OF X",
                                             " BUTTERWORTH AT 25 HZ",
                                             kDate6,
                                             " SAMPLES/SEC=100 FILTER TYPE=BUTTERWORTH  CORNER= 0.1",
                                             " NO OF POINTS=  2000, UNITS=CM/SEC**2, CM/SEC, AND CM"};
  const std::vector<std::string> style5 = {"a",
                                           "b",
                                           "c",
                                           "d",
                                           "COMP N00E",
                                           "SAN FERNANDO EARTHQUAKE OF FEB 9",
                                           "EPICENTER 34.4N",
                                           "INSTR PERIOD = .04",
                                           "NO. OF POINTS = 200",
                                           "UNITS ARE SEC AND G/10",
                                           "RMS ACCLN OF COMPLETE RECORD = .1"};
  const std::vector<std::string> style4 = {"    3", "b", "c", "d",
                                           " 2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC INTERVAL(ACTUALLY .0200)"};
  const std::vector<std::string> style4b = {"    3     x", "b", "c",
                                            " 2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC INTERVAL(ACTUALLY .0200)"};
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    int volume;
    float style;
    // The one-line input CORRECTED ACCELEROGRAMS expects 2 here: the read that meets the end is
    // counted too, while LINE keeps the last text read.
    int nline;
    std::string line, next;
  } cases[] = {
      {"uncorrected", {"x", "uncorrected accelerogram data"}, 1, 0.0f, 2, pad("UNCORRECTED ACCELEROGRAM DATA"), ""},
      {"corrected at end", {"CORRECTED ACCELEROGRAM", "y"}, 2, 0.0f, 1, pad("CORRECTED ACCELEROGRAM"), "y"},
      {"corrected then letter", {"CORRECTED ACCELEROGRAMS"}, 0, 0.0f, 2, pad("CORRECTED ACCELEROGRAMS"), ""},
      {"dromlik", {"* DROMLIK FILE: A.B"}, 1, 7.0f, 1, pad("* DROMLIK FILE: A.B"), ""},
      {"tresko", {"q", "x * TRESKO FILE: A"}, 1, 7.0f, 2, pad("X * TRESKO FILE: A"), ""},
      {"style 6 vol 1", style6v1, 1, 6.0f, 0, pad(""), "A"},
      {"style 6 vol 2", style6v2, 2, 6.0f, 0, pad(""), "A"},
      {"style 5", style5, 1, 5.0f, 0, pad(""), "a"},
      {"style 4 with lead", style4, 2, 4.0f, 0, pad(""), "    3"},
      {"style 4 without lead", style4b, 2, 4.0f, 0, pad(""), "    3     x"},
      {"style 6 with volume text",
       {"A", "B", " EARTHQUAKE OF X UNCORRECTED ACCELEROGRAM DATA"},
       1,
       0.0f,
       3,
       pad(" EARTHQUAKE OF X UNCORRECTED ACCELEROGRAM DATA"),
       ""},
  };
  for (const Case& c : cases) {
    Found f = idfmt(c.lines);
    EXPECT_EQ(f.volume, c.volume) << c.name;
    EXPECT_EQ(f.style, c.style) << c.name;
    EXPECT_EQ(f.nline, c.nline) << c.name;
    EXPECT_EQ(f.line, c.line) << c.name;
    EXPECT_EQ(f.next, c.next) << c.name;
  }
}

TEST(Idfmt, BrokenChainsAndLimits) {
  // Style 5 with one line moved: not recognised within 11 lines.
  Found f =
      idfmt({"a", "b", "c", "COMP N00E", "SAN FERNANDO EARTHQUAKE OF FEB 9", "EPICENTER 34.4N", "INSTR PERIOD = .04",
             "NO. OF POINTS = 200", "UNITS ARE SEC AND G/10", "RMS ACCLN OF COMPLETE RECORD = .1", "k", "l"});
  EXPECT_EQ(f.volume, 0);
  EXPECT_EQ(f.nline, 11);
  EXPECT_EQ(f.next, "l");
  // The twelfth line is never read.
  std::vector<std::string> late(11, "nothing");
  late.push_back("UNCORRECTED ACCELEROGRAM DATA");
  f = idfmt(late);
  EXPECT_EQ(f.volume, 0);
  EXPECT_EQ(f.next, "UNCORRECTED ACCELEROGRAM DATA");
  // An empty input: volume 0 at the first read.
  f = idfmt({});
  EXPECT_EQ(f.volume, 0);
  // The style-4 test on line 4 when line 1 only starts like the lead line.
  f = idfmt({"    3     x", "b", "c", "d", " 2000 POINTS OF A(T) IN CM/SEC/SEC AT .02 SEC INTERVAL(ACTUALLY .0200)"});
  EXPECT_EQ(f.volume, 0);
  // A long line is cut at column 130.
  f = idfmt({std::string(120, ' ') + "UNCORRECTED ACCELEROGRAM DATA"});
  // The 29-character text starts in column 121, so only its first 10 characters, UNCORRECTE, come
  // before the cut.
  EXPECT_EQ(f.volume, 0);
}

}  // namespace
