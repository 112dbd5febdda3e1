/*
 * Checks markers by comparing the pen calls they cause, recorded as "x y pen" strings, with
 * expected lists. A helper sets up a fresh run and a recording driver, opens the plot, and returns
 * what SYMSTK alone produced. One test pins each shape's exact strokes and the wrapping of marker
 * numbers; the other covers repeated copies, the limits on the fill count and the centre mark.
 */
#include "plot/symstk.hpp"

#include <string>
#include <vector>

#include "plot/pltbeg.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

using Plots = std::vector<std::string>;

// Strokes of marker ISYM of size 4 (half-size 2) about (100, 100).
Plots strokes(int isym, int nfill = 1, float size = 4.0f) {
  // The order matters: the driver must be in place before PLTBEG opens the plot, and the record is
  // cleared after it so that strokes of the opening cannot mix with the marker's.
  kt::fresh();
  rec::install();
  PLTBEG(true, 0, 6, 0, 0, "");
  rec::clear();
  SYMSTK(100, 100, size, isym, nfill);
  return rec::plots();
}

TEST(Symstk, TheFourteenShapes) {
  // Indexed by shape number. With half-size 2 about (100, 100), a vertex (-1, 0.5) appears as "98
  // 101". Shapes 0, 1, 2 and 5 close with the centre line "100 102 3", "100 100 2".
  const std::vector<Plots> shapes = {
      {"98 98 3", "102 98 2", "102 102 2", "98 102 2", "98 98 2", "100 102 3", "100 100 2"},
      {"99 102 3", "101 102 2", "102 101 2", "102 99 2", "101 98 2", "99 98 2", "98 99 2", "98 101 2", "99 102 2",
       "100 102 3", "100 100 2"},
      {"100 102 3", "98 99 2", "102 99 2", "100 102 2", "100 102 3", "100 100 2"},
      {"102 100 3", "98 100 2", "100 102 3", "100 98 2"},
      {"98 98 3", "102 102 2", "98 102 3", "102 98 2"},
      {"98 100 3", "100 102 2", "102 100 2", "100 98 2", "98 100 2", "100 102 3", "100 100 2"},
      {"102 100 3", "98 100 2", "100 102 3", "100 98 2", "98 100 3", "100 102 2", "102 100 2"},
      {"98 98 3", "102 102 2", "98 102 3", "102 98 2", "98 102 3", "102 102 2"},
      {"98 102 3", "102 102 2", "98 98 3", "102 98 2", "98 98 3", "102 102 2"},
      {"98 102 3", "100 100 2", "102 102 2", "100 100 3", "100 98 2"},
      {"100 100 3", "102 102 2", "98 98 3", "99 99 2", "101 99 2", "102 98 2", "101 99 3", "101 101 2", "99 101 2",
       "98 102 2", "99 101 3", "99 99 2"},
      {"98 98 3", "102 102 2", "98 102 3", "102 98 2", "102 100 3", "98 100 2", "100 102 3", "100 98 2"},
      {"98 98 3", "102 102 2", "98 102 3", "102 98 2", "98 102 3", "102 102 2", "98 98 3", "102 98 2"},
      {"100 102 3", "100 98 2"},
  };
  for (int k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(strokes(k), shapes[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(strokes(14), shapes[0]);
  // 27 is 14 + 13, the last shape; together with 14 it covers both ends of the second round.
  EXPECT_EQ(strokes(27), shapes[13]);
  EXPECT_EQ(strokes(-1), Plots{});
  EXPECT_EQ(strokes(-14), shapes[0]);  // the remainder of -14 is 0
  EXPECT_EQ(strokes(-15), Plots{});
}

TEST(Symstk, RepeatsAndTheCentreMark) {
  // Three squares of half-sizes 3, 2 and 1, then a dot at the centre.
  EXPECT_EQ(strokes(0, 3, 6.0f), (Plots{"97 97 3", "103 97 2", "103 103 2", "97 103 2", "97 97 2", "98 98 3",
                                        "102 98 2", "102 102 2", "98 102 2", "98 98 2", "99 99 3", "101 99 2",
                                        "101 101 2", "99 101 2", "99 99 2", "100 100 3", "100 100 2"}));
  // Open shapes are drawn once whatever the count.
  for (int k : {3, 4, 8, 9, 11, 13}) {
    SCOPED_TRACE(k);
    // Compares two runs with each other, so it shows that the count has no effect; the strokes
    // themselves are pinned by the test above.
    EXPECT_EQ(strokes(k, 5), strokes(k, 1));
  }
  // Counts: 0 or less is 1, above 20 is 3, 20 is 20.
  EXPECT_EQ(strokes(5, 0), strokes(5, 1));
  EXPECT_EQ(strokes(5, -4), strokes(5, 1));
  // A diamond takes 5 pen calls and its mark 2: three copies make 17 and twenty make 102.
  EXPECT_EQ(strokes(5, 21).size(), 3u * 5u + 2u);
  EXPECT_EQ(strokes(5, 20).size(), 20u * 5u + 2u);
  EXPECT_EQ(strokes(6, 20).size(), 20u * 7u);  // no centre mark
}

}  // namespace
