// Ghostscript on the PostScript files that tests write: its verdict, a
// rendered page, and the check that every KPS file runs without a word.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/platform/run_program.hpp"

namespace kt {

// Ghostscript's verdict on a PostScript file (gs -q -dSAFER -dBATCH
// -dNOPAUSE -sDEVICE=nullpage FILE): AVAILABLE is false when gs is not on
// PATH; OUTPUT is all it printed on stdout and stderr.
struct GsRun {
  bool available = false;
  int status = -1;
  std::string output;
};
GsRun ghostscript(const std::string& file);
// Page 1 of a PostScript file rendered by Ghostscript in grey at DPI dots
// per inch: PIXELS row by row from the top, 0 black to 255 white; empty when
// it could not be rendered (AVAILABLE false: no gs on PATH).
struct GreyPage {
  bool available = false;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};
GreyPage render_first_page(const std::string& file, int dpi);

}  // namespace kt

// Ghostscript must render FILE without a word; without gs the test skips,
// except under CI.
#define EXPECT_GS_CLEAN(file)                                           \
  do {                                                                  \
    const kt::GsRun gs_run_ = kt::ghostscript(file);                    \
    if (!gs_run_.available) {                                           \
      if (kt::in_ci()) {                                                \
        ADD_FAILURE() << "gs is not installed";                         \
      } else {                                                          \
        GTEST_SKIP() << "gs is not installed";                          \
      }                                                                 \
    } else {                                                            \
      EXPECT_EQ(gs_run_.status, 0) << (file) << ": " << gs_run_.output; \
      EXPECT_EQ(gs_run_.output, "") << (file);                          \
    }                                                                   \
  } while (0)
