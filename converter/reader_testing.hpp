// Tests of the header readers: an input file made of lines, open on the
// converter's input unit 3, with the header records reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/krmrec.hpp"
#include "converter/krmrec_testing.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace kt {

// Writes LINES (each ended by EOL) as NAME in DIR and opens it on unit 3.
inline void open_reader_input(const TempDir& dir, const std::vector<std::string>& lines, const char* eol = "\n",
                              const std::string& name = "IN.DAT") {
  std::string text;
  for (const std::string& l : lines) text += l + eol;
  dir.write(name, text);
  plat::OpenRequest req;
  req.readonly = true;
  EXPECT_EQ(plat::open(3, name, req), 0);
  SMCNUL(kt::krm_context(), kIntNull, kRealNull);
}

}  // namespace kt
