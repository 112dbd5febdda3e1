#include "splitter/textutil.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// NBLAST as the definition reads: the last position that holds neither a
// blank nor a NUL, one character at a time.
int plain_nblast(const std::string& s) {
  for (std::size_t i = s.size(); i > 0; --i)
    if (s[i - 1] != ' ' && s[i - 1] != '\0') return static_cast<int>(i);
  return 0;
}

// NBLAST, which skips blanks eight at a time, against the plain scan: every
// length up to 40 with the last non-blank at every position (characters
// whose bits lie close to a blank's included), and a fixed-seed sweep of
// strings mixing blanks, NULs and such characters.
TEST(Textutil, NblastMatchesThePlainScan) {
  const char near_blank[] = {'!', '`', '@', 0x01, 0x21, static_cast<char>(0xA0), static_cast<char>(0x80), 'x'};
  for (std::size_t len = 0; len <= 40; ++len) {
    for (char fill : {' ', '\0'}) {
      std::string s(len, fill);
      for (std::size_t k = 1; k < len; k += 3) s[k] = (k % 2) ? ' ' : '\0';
      EXPECT_EQ(px::NBLAST(s), plain_nblast(s)) << len;
      for (std::size_t at = 0; at < len; ++at)
        for (char c : near_blank) {
          std::string t = s;
          t[at] = c;
          ASSERT_EQ(px::NBLAST(t), static_cast<int>(at + 1)) << len << " " << at << " " << int(c);
        }
    }
  }
  std::mt19937 rng(20250103);
  const char pool[] = {' ', ' ', ' ', ' ', '\0', '\0', 'A', '!', static_cast<char>(0xA0), 0x01};
  for (int i = 0; i < 20000; ++i) {
    std::string s(rng() % 150, ' ');
    for (char& c : s) c = pool[rng() % sizeof pool];
    // Mostly blank tails, as padded lines have.
    const std::size_t tail = s.empty() ? 0 : rng() % s.size();
    for (std::size_t k = s.size() - tail; k < s.size(); ++k) s[k] = (rng() % 8) ? ' ' : '\0';
    ASSERT_EQ(px::NBLAST(s), plain_nblast(s)) << i;
  }
  EXPECT_EQ(px::NBLAST(std::string(132, ' ')), 0);
  EXPECT_EQ(px::NBLAST("x" + std::string(131, ' ')), 1);
}

}  // namespace
