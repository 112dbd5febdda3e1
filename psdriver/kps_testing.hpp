// Shared by the KPS tests: Ghostscript must render every KPS file a test
// writes without a word; without gs a test skips, except under CI.
#pragma once

#include <string>

#include "tests/support/support.hpp"

#define EXPECT_GS_CLEAN(file)                                              \
  do {                                                                     \
    const kt::GsRun gs_run_ = kt::ghostscript(file);                       \
    if (!gs_run_.available) {                                              \
      if (kt::in_ci()) {                                                   \
        ADD_FAILURE() << "gs is not installed";                            \
      } else {                                                             \
        GTEST_SKIP() << "gs is not installed";                             \
      }                                                                    \
    } else {                                                               \
      EXPECT_EQ(gs_run_.status, 0) << (file) << ": " << gs_run_.output;    \
      EXPECT_EQ(gs_run_.output, "") << (file);                             \
    }                                                                      \
  } while (0)
