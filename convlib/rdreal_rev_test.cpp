// The converter's library profile has the revised RDREAL.
#include "lib/profile.hpp"
#include "lib/strings.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Runs RDREAL over short texts and checks the kind it returns and both numbers: 0 for no number, 1
// for a whole number, 2 for a real one.
TEST(RdrealRevised, SingleCharacterIsNoNumber) {
  kt::fresh();
  install_profile(kConverterProfile);
  // "-2.75" gives the integer -2, cut toward zero; "2147483648", one above the largest 32-bit int,
  // becomes kind 2 with integer 0.
  struct Case {
    std::string text;
    int kind, ival;
    float rval;
  } cases[] = {
      {".", 0, 0, 0.0f},           {"  .", 0, 0, 0.0f},
      {"+", 0, 0, 0.0f},           {"x", 0, 0, 0.0f},
      {"E", 0, 0, 0.0f},           {"-", 0, 0, 0.0f},
      {"5", 1, 5, 5.0f},           {" 5 ", 1, 5, 5.0f},
      {"5.", 2, 5, 5.0f},          {".5", 2, 0, 0.5f},
      {"+.", 2, 0, 0.0f},          {"-2.75", 2, -2, -2.75f},
      {"1.5E3", 2, 1500, 1500.0f}, {"2147483648", 2, 0, 2147483648.0f},
      {"abc", 0, 0, 0.0f},
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that both results are set to 0 even when the text is no number.
    int iv = 99;
    float rv = 99.0f;
    EXPECT_EQ(RDREAL(iv, rv, c.text), c.kind) << "[" << c.text << "]";
    EXPECT_EQ(iv, c.ival) << "[" << c.text << "]";
    EXPECT_EQ(rv, c.rval) << "[" << c.text << "]";
  }
}

}  // namespace
