/*
 * Exercises the substring store through its public calls and compares handles, character
 * positions, fetched texts and console output with values worked out by hand. The tests run on
 * state kept by the library, so SSINIT (through setup or LIBINI) has to come before the first
 * store, and kt::fresh followed by setup gives a new start in the middle of a test. Positions are
 * read back through sspos and sschar, which shows the layout as well as the strings. Calls
 * expected to end the run go through kt::run, which hands back whether it ended, with the status
 * and the console text.
 */
#include "lib/sssubs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

struct Pos {
  int beg, end, next, lastcl;
};
// The next free position and the limit belong to the whole area, so pos(0) serves when no single
// string matters.
Pos pos(int h) {
  Pos p;
  sspos(h, p.beg, p.end, p.next, p.lastcl);
  return p;
}

// With the default mode 0 a store that fails unexpectedly ends the run instead of quietly
// returning handle 1.
void setup(int mode = 0) {
  int maxss, lastcl;
  SSINIT(6, mode, maxss, lastcl);
}

const char* kWoe0 =
    "\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
    "\n    Ending run in subroutine WOE.\n\nReturn code 2\n";

using Sssubs = kt::FreshTest;

TEST_F(Sssubs, LibiniSetsUpAHundredHandlesAndSixteenKCharacters) {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  EXPECT_EQ(maxss, 100);
  EXPECT_EQ(maxch, 16384);
  Pos p = pos(1);
  EXPECT_EQ(p.beg, 1);
  EXPECT_EQ(p.end, 1);
  EXPECT_EQ(p.next, 5);
  EXPECT_EQ(p.lastcl, 16384);
  EXPECT_EQ(sschar(1), '*');
  EXPECT_EQ(sschar(2), '%');
  // Set-up leaves Q in the unused positions, so a Q found later marks a place no store has
  // written.
  EXPECT_EQ(sschar(3), 'Q');
  EXPECT_EQ(sschar(16384), 'Q');
  EXPECT_EQ(SSGETF(1, 3), "*  ");
}

// The next start is the first 4k+1 position behind the separator: "AB" takes 5 to 6 with its
// separator at 7, so 8 is skipped and the next string starts at 9.
TEST_F(Sssubs, StringsStartAtFourKPlusOneWithTheSeparatorBehind) {
  setup();
  int h2 = IS2IN("AB");
  EXPECT_EQ(h2, 2);
  Pos p = pos(2);
  EXPECT_EQ(p.beg, 5);
  EXPECT_EQ(p.end, 6);
  EXPECT_EQ(sschar(7), '%');
  EXPECT_EQ(sschar(8), 'Q');
  EXPECT_EQ(p.next, 9);
  int h3;
  S2IN(h3, "ABCD");
  EXPECT_EQ(h3, 3);
  p = pos(3);
  EXPECT_EQ(p.beg, 9);
  EXPECT_EQ(p.end, 12);
  EXPECT_EQ(sschar(13), '%');
  EXPECT_EQ(p.next, 17);
  // A string of length 4k-1 ends with its separator just before the next slot.
  int h4 = IS2IN("XYZ");
  EXPECT_EQ(pos(h4).beg, 17);
  EXPECT_EQ(pos(h4).next, 21);
}

TEST_F(Sssubs, TrailingBlanksAreKeptAndFetchPadsOrCuts) {
  setup();
  int h = IS2IN("X         ");
  Pos p = pos(h);
  EXPECT_EQ(p.end - p.beg + 1, 10);
  std::string t(20, '#');
  SSGET(h, t);
  EXPECT_EQ(t, "X" + std::string(19, ' '));
  std::string one(1, '#');
  SSGET(h, one);
  EXPECT_EQ(one, "X");
  int h2 = IS2IN("HELLO");
  EXPECT_EQ(SSGETF(h2, 3), "HEL");
  EXPECT_EQ(SSGETF(h2, 7), "HELLO  ");
}

TEST_F(Sssubs, DeletedHandleIsReusedAtTheCurrentNext) {
  setup();
  int a = IS2IN("AB");
  int b = IS2IN("ABCD");
  SSDEL(a);
  EXPECT_EQ(a, 0);
  // The handle is reused but the hole at 5 is not: "ABCD" ends at 12 with its separator at 13, so
  // the new string goes to 17.
  int c = IS2IN("NEW");
  EXPECT_EQ(c, 2);
  EXPECT_EQ(pos(c).beg, 17);
  EXPECT_EQ(SSGETF(b, 4), "ABCD");
  EXPECT_EQ(SSGETF(c, 3), "NEW");
}

TEST_F(Sssubs, UpperCasingEntriesChangeOnlyTheStoredCopy) {
  setup();
  std::string text = "abc";
  int h = IS2INU(text);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(SSGETF(h, 3), "ABC");
  EXPECT_EQ(SSGETF(IS2INF(true, "Peak x"), 6), "PEAK X");
  EXPECT_EQ(SSGETF(IS2INF(false, "Peak x"), 6), "Peak x");
}

TEST_F(Sssubs, OutOfHandlesUnderEachErrorMode) {
  const std::string expected =
      kt::records({"", "", " *** Program ERROR in S2IN/SSSUBS:  Need more than 100 substrings in /SSICOM/. ",
                   "     Cannot store: ONE MORE ***", ""});
  for (int mode : {0, 1, -1, 3}) {
    SCOPED_TRACE(mode);
    kt::fresh();
    setup(mode);
    // Handle 1 is taken by "*", so 99 stores use up the rest.
    for (int i = 2; i <= 100; ++i) ASSERT_EQ(IS2IN("S" + std::to_string(i)), i);
    // The start value -7 is no handle, so a 1 afterwards must come from the failed store.
    int h = -7;
    auto o = kt::run([&] { h = IS2IN("ONE MORE  "); });
    if (mode == 0) {
      EXPECT_TRUE(o.ended);
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.console, expected + "\n" + kWoe0);
    } else if (mode == 3) {
      EXPECT_TRUE(o.ended);
      // Only the store's own messages are compared here; what WOE(3) prints after them is left
      // open.
      EXPECT_EQ(o.console.substr(0, expected.size() + 1), expected + "\n");
    } else {
      EXPECT_FALSE(o.ended);
      EXPECT_EQ(h, 1);
      EXPECT_EQ(o.console, mode == 1 ? expected : "");
    }
  }
}

TEST_F(Sssubs, OutOfRoomReportsLastclAndCutsTheStringAt107) {
  setup(1);
  std::string big(16384, 'A');
  // Varied letters at the front tie the quoted text to the first 107 characters, which a run of
  // one letter could not show.
  for (int i = 0; i < 200; ++i) big[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
  int h = IS2IN(big);
  EXPECT_EQ(h, 1);
  const std::string expected = kt::records(
      {"", "", " *** Program ERROR in S2IN/SSSUBS: ", "     Need more than16384 characters as LASTCL in /SSCCOM/.",
       "     Cannot store: " + big.substr(0, 107) + " ***", ""});
  EXPECT_EQ(plat::console_text(), expected);
  // The largest string that fits: NEXT + L must not pass LASTCL.
  kt::fresh();
  setup();
  // With NEXT at 5, 5 + 16379 is exactly 16384: the text ends at 16383 and the separator takes the
  // last position.
  int fit = IS2IN(std::string(16384 - 5, 'F'));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(sschar(16384), '%');
}

TEST_F(Sssubs, CompactionKeepsOrderAndHandlesAndMakesRoom) {
  setup();
  std::vector<int> h;
  for (int i = 0; i < 4; ++i) h.push_back(IS2IN(std::string(4000, static_cast<char>('A' + i)) + "end"));
  // 5 + 4 * 4004 = 16021: a 400-character string does not fit behind.
  EXPECT_EQ(pos(h[3]).beg, 12017);
  // SSDEL zeroes its argument, so copies are passed and h keeps the handle numbers for the checks
  // below.
  int a = h[0], c = h[2];
  SSDEL(a);
  SSDEL(c);
  // 16021 + 400 is beyond 16384, so this store has to compact before it can place the string.
  int n = IS2IN(std::string(400, 'N'));
  EXPECT_EQ(n, 2);  // the lowest free handle
  // Compacted: B moved to 5, D behind it, the new string behind D.
  EXPECT_EQ(pos(h[1]).beg, 5);
  EXPECT_EQ(pos(h[1]).end, 4007);
  EXPECT_EQ(sschar(4008), '%');
  EXPECT_EQ(pos(h[3]).beg, 4009);
  EXPECT_EQ(pos(n).beg, 8013);
  EXPECT_EQ(SSGETF(h[1], 4003), std::string(4000, 'B') + "end");
  EXPECT_EQ(SSGETF(h[3], 4003), std::string(4000, 'D') + "end");
  EXPECT_EQ(SSGETF(n, 400), std::string(400, 'N'));
  EXPECT_EQ(SSGETF(1, 1), "*");
}

// The ten digits move from 9..18 down to 5..14, so source and target share 9..14; copying from the
// high end would overwrite characters not yet moved.
TEST_F(Sssubs, SspackOverlappingMoveAndLast) {
  setup();
  int a = IS2IN("AB");
  int b = IS2IN("0123456789");
  int c = IS2IN("XY");
  SSDEL(a);
  int last = 0;
  SSPACK(last);
  EXPECT_EQ(pos(b).beg, 5);
  EXPECT_EQ(SSGETF(b, 10), "0123456789");
  EXPECT_EQ(sschar(15), '%');
  EXPECT_EQ(pos(c).beg, 17);
  EXPECT_EQ(SSGETF(c, 2), "XY");
  // "XY" lands on 17..18 with its separator at 19, and 20 is the filler before the next start at
  // 21.
  EXPECT_EQ(last, 20);
  EXPECT_EQ(pos(0).next, 21);
  // An empty store packs to LAST 4.
  kt::fresh();
  setup();
  SSPACK(last);
  EXPECT_EQ(last, 4);
}

TEST_F(Sssubs, SsdelRules) {
  setup();
  int one = 1;
  SSDEL(one);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(SSGETF(1, 1), "*");
  int zero = 0;
  SSDEL(zero);
  EXPECT_EQ(zero, 0);
  int h = IS2IN("A");
  int copy = h;
  SSDEL(h);
  SSDEL(copy);  // already free: nothing, the variable keeps its value
  EXPECT_EQ(copy, 2);
  for (int bad : {101, -1}) {
    int n = bad;
    auto o = kt::run([&] { SSDEL(n); });
    EXPECT_TRUE(o.ended) << bad;
    EXPECT_EQ(o.status, 2);
  }
  // The highest handle is in range but free, so deleting it does nothing, unlike 101 above.
  int hundred = 100;
  EXPECT_FALSE(kt::run([&] { SSDEL(hundred); }).ended);
}

TEST_F(Sssubs, SsgetOfABadHandleEndsTheRun) {
  // 0, negative, beyond 100, freed (3) and never stored (50).
  for (int bad : {0, -3, 101, 3, 50}) {
    kt::fresh();
    setup();
    IS2IN("A");
    int freed = IS2IN("B");
    SSDEL(freed);
    std::string t(4, ' ');
    auto o = kt::run([&] { SSGET(bad, t); });
    EXPECT_TRUE(o.ended) << bad;
    EXPECT_EQ(o.console, kWoe0) << bad;
  }
}

TEST_F(Sssubs, SseqComparesLiveStrings) {
  setup();
  int a = IS2IN("SAME");
  int b = IS2IN("SAME");
  // The trailing blank counts towards the length, so this differs from "SAME".
  int c = IS2IN("SAME ");
  int d = IS2IN("SAMX");
  EXPECT_TRUE(SSEQ(a, b));
  EXPECT_FALSE(SSEQ(a, c));
  EXPECT_FALSE(SSEQ(a, d));
  EXPECT_TRUE(SSEQ(1, 1));
  EXPECT_FALSE(SSEQ(0, 0));
  EXPECT_FALSE(SSEQ(101, 101));
  // Fills the remaining handles so that 100, the upper bound, holds a string when compared.
  for (int i = 6; i <= 100; ++i) IS2IN("Z");
  EXPECT_TRUE(SSEQ(100, 100));
  // SSDEL sets b to 0, so the old number is kept to test a freed handle rather than handle 0.
  const int freed = b;
  SSDEL(b);
  EXPECT_FALSE(SSEQ(a, freed));
  EXPECT_FALSE(SSEQ(freed, freed));
}

TEST_F(Sssubs, LoweredLastclLimitsStoringUntilRestored) {
  setup(1);
  int a = IS2IN("KEEP");
  // Borrowing 1801 characters takes 14584..16384 and leaves 14583 as the limit.
  int first = sslower(1801);
  EXPECT_EQ(first, 14584);
  EXPECT_EQ(pos(0).lastcl, 14583);
  // Fits below the unlowered limit but not below the lowered one.
  int h = IS2IN(std::string(15000, 'L'));
  EXPECT_EQ(h, 1);
  EXPECT_NE(plat::console_text().find("    Need more than14583 characters as LASTCL in /SSCCOM/."), std::string::npos);
  int b = IS2IN(std::string(100, 'S'));
  EXPECT_LT(pos(b).end, 14584);
  ssrestore();
  EXPECT_EQ(pos(0).lastcl, 16384);
  int last;
  SSPACK(last);
  // The result is 4 because the refused store used no handle: "KEEP" has 2 and the 100-character
  // string has 3.
  EXPECT_EQ(IS2IN(std::string(15000, 'L')), 4);
  EXPECT_EQ(SSGETF(a, 4), "KEEP");
}

TEST_F(Sssubs, LoweringMisuseEndsTheRun) {
  setup();
  EXPECT_TRUE(kt::run([] { ssrestore(); }).ended);  // nothing lowered
  kt::fresh();
  setup();
  sslower(10);
  EXPECT_TRUE(kt::run([] { sslower(10); }).ended);  // lowered twice
  kt::fresh();
  setup();
  int big = IS2IN(std::string(10000, 'B'));
  // The limit would drop to 9384, while the stored string reaches to 10004.
  EXPECT_TRUE(kt::run([] { sslower(7000); }).ended);  // would cut a stored string
  // A freed string's room is packed away first.
  kt::fresh();
  setup();
  big = IS2IN(std::string(10000, 'B'));
  int keep = IS2IN("KEEP");
  SSDEL(big);
  // "KEEP" sits at 10009, above the new limit of 9384, so the call succeeds only because it
  // compacts first and brings the string down to 5.
  auto o = kt::run([] { sslower(7000); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(pos(keep).beg, 5);
  EXPECT_EQ(SSGETF(keep, 4), "KEEP");
}

// setup is left out on purpose, so the very first store meets a store that was not set up.
TEST_F(Sssubs, StoringBeforeSetUpEndsTheRun) {
  auto o = kt::run([] { IS2IN("A"); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, kt::kWoeZero);
}

}  // namespace
