// The replay with the standard library profile: integers beyond 32 bits are
// read as reals there, while KPSVU's own status mapping ends the run on them.
#include <string>
#include <vector>

#include "replay/replay_testing.hpp"

namespace {

constexpr LibraryProfile kStandard{};

TEST(KpsvuStandardStatus, IntegerOutOfRangeIsAReal) {
  for (const float v : {3.0E9f, 9.9999999E19f}) {
    const std::string item = v < 1.0E10f ? "3000000000" : "99999999999999999999";
    const kt::Outcome o = rt::kpsvu_on(rt::kps_page({item + " 0 M"}), kStandard);
    EXPECT_EQ(o.console, " \n") << item;
    EXPECT_EQ(o.status, 0) << item;
    const auto plots = rt::calls_of("PLOT");
    ASSERT_FALSE(plots.empty()) << item;
    EXPECT_FLOAT_EQ(plots[0].x, v * 639.0f / 3300.0f) << item;
    EXPECT_EQ(plots[0].ipen, 3) << item;
  }
  // In the prolog: the window spans 3.3E10 dots, so the whole plot shrinks
  // into the lower left pixel.
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({"3300 2550 M"}, "/DPI 3000000000 def"), kStandard);
  EXPECT_EQ(o.status, 0);
  const auto plots = rt::calls_of("PLOT");
  ASSERT_FALSE(plots.empty());
  EXPECT_LT(plots[0].x, 0.001f);
  EXPECT_LT(plots[0].y, 0.001f);
}

TEST(KpsvuStandardStatus, TwentyOneDigitsAreText) {
  const std::string digits(21, '9');
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({digits}), kStandard);
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.console.find("*** Warning: \"" + digits + "\"\n"), std::string::npos) << o.console;
}

}  // namespace
