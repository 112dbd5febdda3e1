// The scanner as the converter's library profile has it: revised ATSCAN,
// revised ATITEM and the revised RDREAL behind them.
#include <string>
#include <vector>

#include "lib/atitem.hpp"
#include "lib/atscan.hpp"
#include "lib/atscan_testing.hpp"
#include "lib/lunsubs.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// The scanner on a given line, with no default for "@" file names.
struct Scan : kt::OwnScanner {
  Scan() {
    // Tests that fill the line themselves keep this mode; those that take the command line set -3
    // afterwards.
    mode = -2;
    atdef_text.assign(133, ' ');
  }

  // Kinds and texts up to and including the first kind 0.
  std::vector<std::pair<int, std::string>> all() {
    std::vector<std::pair<int, std::string>> out;
    // The bound stops a scan that never yields kind 0; the list then lacks its closing {0, ""} and
    // the comparison fails.
    for (int n = 0; n < 50; ++n) {
      scan();
      out.emplace_back(kitem, std::string(item()));
      if (kitem == 0) break;
    }
    return out;
  }
};

using Items = std::vector<std::pair<int, std::string>>;

TEST(ScanSeam, RevisedRulesAllTheWayDown) {
  kt::fresh();
  install_profile(kConverterProfile);
  Scan s;
  // Five characters replace five, so the line keeps its length. The lone "." and "+" are no
  // numbers to the revised RDREAL and come back as texts, kind 3.
  s.line.replace(0, 5, ". + 5");
  // kt::run catches an abnormal end, which then shows in o.ended together with the console text.
  auto o = kt::run([&] { EXPECT_EQ(s.all(), (Items{{3, "."}, {3, "+"}, {1, "5"}, {0, ""}})); });
  EXPECT_FALSE(o.ended) << o.console;
}

// From program start, with the converter's library profile.
class ScanRevised : public kt::FreshTest {
 protected:
  void SetUp() override {
    kt::FreshTest::SetUp();
    install_profile(kConverterProfile);
  }
};

TEST_F(ScanRevised, LowerCaseVContinuesFromStandardInput) {
  plat::set_command_line_text("a v");
  plat::feed_input("b\n");
  Scan s;
  s.mode = -3;
  // Keeps items in lower case; the ampersand part below leaves this setting alone and gets "A" and
  // "B".
  s.lupper = false;
  auto o = kt::run([&] { EXPECT_EQ(s.all(), (Items{{3, "a"}, {3, "b"}, {0, ""}})); });
  EXPECT_FALSE(o.ended) << o.console;

  // Neither an upper-case "V" nor a doubled "vv" continues the line: each is an ordinary item, and
  // the waiting "b" is not scanned.
  for (const char* last : {"V", "vv"}) {
    kt::fresh();
    install_profile(kConverterProfile);
    plat::set_command_line_text(std::string("a ") + last);
    plat::feed_input("b\n");
    Scan t;
    t.mode = -3;
    t.lupper = false;
    auto r = kt::run([&] { EXPECT_EQ(t.all(), (Items{{3, "a"}, {3, last}, {0, ""}})); });
    EXPECT_FALSE(r.ended) << r.console;
  }
  // The ampersand still continues.
  kt::fresh();
  install_profile(kConverterProfile);
  plat::set_command_line_text("a &");
  plat::feed_input("b\n");
  Scan u;
  u.mode = -3;
  auto r = kt::run([&] { EXPECT_EQ(u.all(), (Items{{3, "A"}, {3, "B"}, {0, ""}})); });
  EXPECT_FALSE(r.ended) << r.console;
}

TEST_F(ScanRevised, BracketsMayBeSpecialCommasAlwaysSeparate) {
  Scan s;
  // A special character's kind is its place in specs, negated: "[" gives -1 and "]" gives -2. The
  // comma is not listed, yet it parts "A" from "B" and yields no item. The empty pair in "DISK:[]"
  // stays inside its item.
  s.specs = "[]=";
  s.line.replace(0, 16, "X:[A,B]Y DISK:[]");
  auto o = kt::run([&] {
    EXPECT_EQ(s.all(), (Items{{3, "X:"}, {-1, "["}, {3, "A"}, {3, "B"}, {-2, "]"}, {3, "Y"}, {3, "DISK:[]"}, {0, ""}}));
  });
  EXPECT_FALSE(o.ended) << o.console;

  kt::fresh();
  install_profile(kConverterProfile);
  Scan t;
  t.specs = ":=";
  t.line.replace(0, 1, "A");
  // The items are not compared, because the scan is expected to end the run with these specs.
  auto r = kt::run([&] { t.all(); });
  EXPECT_TRUE(r.ended);
  EXPECT_NE(r.console.find("unable to generate trace-back"), std::string::npos);
}

TEST_F(ScanRevised, NumbersThroughTheRevisedDecoder) {
  Scan s;
  s.specs = " ";
  // "5." is kind 2 and keeps its point in the item text, "12" is kind 1, and the lone "." and "-"
  // stay texts.
  s.line.replace(0, 11, ". 5. x 12 -");
  auto o = kt::run([&] { EXPECT_EQ(s.all(), (Items{{3, "."}, {2, "5."}, {3, "X"}, {1, "12"}, {3, "-"}, {0, ""}})); });
  EXPECT_FALSE(o.ended) << o.console;
}

}  // namespace
