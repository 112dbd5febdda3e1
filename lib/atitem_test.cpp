// The item scanner: separators, empty items, specials, brackets, numbers,
// skips and line positions, for the standard and the converter's rules.
#include "lib/atitem.hpp"

#include <string>
#include <vector>

#include "tests/support/platform/run_state.hpp"

namespace {

struct Got {
  // In the cases below, 0 is the end of the line, 1 an integer, 2 a real, 3 text and 4 an empty
  // item. A negative kind is a place in the special characters: with "=()" a ")" gives -3.
  int kind;
  std::string text;  // LINE(IBEG:IEND), "" when IBEG is 0
  // In the cases, 0 means that more follows on the line and 2 that nothing does; 1 marks an item
  // alone on a line scanned from column 1. So "   ABC" gives 1 from column 1 but 2 from column 2.
  int lpos;
  // 1-based column where the next call goes on: in "A,,B" it is 2 after "A", 4 after the empty
  // item and 5, one past the end, after "B".
  int pos;
  bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
  return os << "{" << g.kind << ", \"" << g.text << "\", " << g.lpos << ", " << g.pos << "}";
}

struct Case {
  std::string line;
  int start;
  std::string specs;
  bool brackt;
  int iskip;
  std::vector<Got> want;  // up to and including the first kind 0
};

// Scans LINE from START by repeated calls until kind 0.
std::vector<Got> scan(const Case& c, ScanVariant v) {
  std::vector<Got> out;
  int pos = c.start;
  int last = static_cast<int>(c.line.size());
  // PSEP and POS stay outside the loop because each call goes on from what the one before left in
  // them. The scanner in lib/atscan.cpp also sets a comma for each line it reads.
  char psep = ',';
  int iskip = c.iskip;
  // The bound turns a scan that never reaches kind 0 into a failed comparison instead of an
  // endless loop.
  for (int n = 0; n < 40; ++n) {
    // LPOS and KIND start at values that no case expects, so a call that leaves either unset shows
    // up as a mismatch.
    int lpos = -9, ibeg = 0, iend = 0, kind = -99, ival = 0;
    float rval = 0.0f;
    bool skipok = false;
    atitem_impl(c.line, pos, last, psep, iskip, "*/", c.specs, c.brackt, lpos, ibeg, iend, kind, ival, rval, skipok, v);
    // The skip request holds for the first call alone; left set, it would skip again before the
    // second item.
    iskip = 0;
    // IBEG and IEND are 1-based and inclusive: "2.5" in "A=B,(1 2.5)" stands in columns 8 to 10,
    // which becomes substr(7, 3).
    std::string text =
        ibeg > 0 ? c.line.substr(static_cast<std::size_t>(ibeg - 1), static_cast<std::size_t>(iend - ibeg + 1)) : "";
    out.push_back({kind, text, lpos, pos});
    if (kind == 0) break;
  }
  return out;
}

void check(const std::vector<Case>& cases, ScanVariant v) {
  for (const Case& c : cases) {
    kt::fresh();
    // Declared outside the lambda so that the result can still be compared after the run.
    std::vector<Got> got;
    auto o = kt::run([&] { got = scan(c, v); });
    EXPECT_FALSE(o.ended) << c.line << o.console;
    EXPECT_EQ(got, c.want) << "line \"" << c.line << "\" from " << c.start;
  }
}

TEST(Atitem, StandardSequences) {
  const std::vector<Case> cases = {
      {"A=B,(1 2.5)",
       1,
       "=()",
       true,
       0,
       {{3, "A", 0, 2},
        {-1, "=", 0, 3},
        {3, "B", 0, 4},
        {-2, "(", 0, 6},
        {1, "1", 0, 7},
        {2, "2.5", 0, 11},
        {-3, ")", 2, 12},
        {0, "", 2, 12}}},
      {"A,,B", 1, "=()", true, 0, {{3, "A", 0, 2}, {4, ",", 0, 4}, {3, "B", 2, 5}, {0, "", 2, 5}}},
      {",A", 1, "=()", true, 0, {{4, ",", 0, 2}, {3, "A", 2, 3}, {0, "", 2, 3}}},
      // The trailing comma: kind 0 with IBEG = IEND = 2, POS 4.
      {"A,", 1, "=()", true, 0, {{3, "A", 0, 2}, {0, ",", 2, 4}}},
      {"A, ,B", 1, "=()", true, 0, {{3, "A", 0, 2}, {4, ",", 0, 5}, {3, "B", 2, 6}, {0, "", 2, 6}}},
      {"X[A,B]Y", 1, "=()", true, 0, {{3, "X[A,B]Y", 1, 8}, {0, "", 2, 8}}},
      {"X[A,B]Y", 1, "=()", false, 0, {{3, "X[A", 0, 4}, {3, "B]Y", 2, 8}, {0, "", 2, 8}}},
      {"ABC", 1, "=()", true, 0, {{3, "ABC", 1, 4}, {0, "", 2, 4}}},
      {"   ABC", 1, "=()", true, 0, {{3, "ABC", 1, 7}, {0, "", 2, 7}}},
      {"   ABC", 2, "=()", true, 0, {{3, "ABC", 2, 7}, {0, "", 2, 7}}},
      {"1.D5 1.5D5 -", 1, "=()", true, 0, {{3, "1.D5", 0, 5}, {2, "1.5D5", 0, 11}, {3, "-", 2, 13}, {0, "", 2, 13}}},
      {"A(B", 1, "=()", true, 0, {{3, "A", 0, 2}, {-2, "(", 0, 3}, {3, "B", 2, 4}, {0, "", 2, 4}}},
      // More than 20 characters are never a number.
      {"123456789012345678901", 1, "", true, 0, {{3, "123456789012345678901", 1, 22}, {0, "", 2, 22}}},
      {"/* x */ Y", 4, "=()", true, 1, {{3, "Y", 2, 10}, {0, "", 2, 10}}},
      {"/* x */ Y", 4, "=()", true, -1, {{3, "*/", 0, 8}, {3, "Y", 2, 10}, {0, "", 2, 10}}},
      {"/* x", 3, "=()", true, 1, {{0, "", 2, 5}}},
  };
  check(cases, ScanVariant::Standard);
}

// Either kind of number sets both IVAL and RVAL, and the second call finds its item through the
// POS and PSEP of the first.
TEST(Atitem, NumberValues) {
  kt::fresh();
  std::string line = "42 -2.5";
  int pos = 1, lpos = 0, ibeg = 0, iend = 0, kind = 0, ival = 0;
  float rval = 0.0f;
  char psep = ',';
  bool skipok = false;
  ATITEM(line, pos, 7, psep, 0, "", "", true, lpos, ibeg, iend, kind, ival, rval, skipok);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(ival, 42);
  EXPECT_EQ(rval, 42.0f);
  ATITEM(line, pos, 7, psep, 0, "", "", true, lpos, ibeg, iend, kind, ival, rval, skipok);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(rval, -2.5f);
  // The integer value is cut toward zero: -2.5 gives -2, not -3.
  EXPECT_EQ(ival, -2);
}

// The scanner in lib/atscan.cpp clears its skip request only when this flag comes back true;
// otherwise the skip carries on into the next line it reads.
TEST(Atitem, SkipSatisfiedFlag) {
  struct S {
    std::string line;
    int iskip;
    bool ok;
    int pos;
  };
  const S cases[] = {
      {"x */", 1, true, 5},     // the mark ends the line: satisfied, nothing left
      {"x */ y", -1, true, 5},  // stops at the mark, which is the item
      {"x y", 1, false, 4},     // not found: the line is used up, still skipping
      {"x y", 0, false, 2},     // no request
  };
  for (const S& c : cases) {
    kt::fresh();
    int pos = 1, lpos = 0, ibeg = 0, iend = 0, kind = 0, ival = 0;
    float rval = 0.0f;
    char psep = ',';
    // Starts as the opposite of the expected flag, so the check passes only if the call writes it,
    // also when no skip was asked for.
    bool skipok = !c.ok;
    ATITEM(c.line, pos, static_cast<int>(c.line.size()), psep, c.iskip, "*/ ", "=()", true, lpos, ibeg, iend, kind,
           ival, rval, skipok);
    EXPECT_EQ(skipok, c.ok) << c.line;
    EXPECT_EQ(pos, c.pos) << c.line;
  }
}

// The pairs are a start before column 1, a scanned length of 0, and a length of 9 for a line of 3
// characters. Each must end the run with status 2 rather than return an item.
TEST(Atitem, BadPositionsEndTheRun) {
  for (auto [pos, last] : {std::pair{0, 3}, {1, 0}, {1, 9}}) {
    kt::fresh();
    // Init-captures: clang before 16 cannot capture a structured binding.
    auto o = kt::run([pos = pos, last = last] {
      int p = pos, lpos, ibeg, iend, kind, ival;
      float rval;
      char psep = ',';
      bool skipok;
      ATITEM("ABC", p, last, psep, 0, "", "", true, lpos, ibeg, iend, kind, ival, rval, skipok);
    });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("unable to generate trace-back"), std::string::npos);
  }
}

// The scanner passes BRACKT false with these rules, as in the first two cases: an empty "[]" stays
// inside the name, while "[A,B]" is cut up. With BRACKT true the group after "X:" stays whole,
// unless a blank stands in it.
TEST(Atitem, RevisedBracketRules) {
  const std::vector<Case> cases = {
      {"DISK:[]NAME", 1, "[]", false, 0, {{3, "DISK:[]NAME", 1, 12}, {0, "", 2, 12}}},
      {"X:[A,B]Y",
       1,
       "[]",
       false,
       0,
       {{3, "X:", 0, 3},
        {-1, "[", 0, 4},
        {3, "A", 0, 5},
        {3, "B", 0, 7},
        {-2, "]", 0, 8},
        {3, "Y", 2, 9},
        {0, "", 2, 9}}},
      {"X:[A,B]Y", 1, "[]", true, 0, {{3, "X:[A,B]Y", 1, 9}, {0, "", 2, 9}}},
      {"A[B]", 1, "[]", true, 0, {{3, "A", 0, 2}, {3, "[B]", 2, 5}, {0, "", 2, 5}}},
      {"X:[A B]",
       1,
       "[]",
       true,
       0,
       {{3, "X:", 0, 3}, {-1, "[", 0, 4}, {3, "A", 0, 5}, {3, "B", 0, 7}, {-2, "]", 2, 8}, {0, "", 2, 8}}},
      {"[A,B]", 1, " ", true, 0, {{3, "[A,B]", 1, 6}, {0, "", 2, 6}}},
      {"[A, B]", 1, " ", true, 0, {{3, "[A", 0, 3}, {3, "B]", 2, 7}, {0, "", 2, 7}}},
      // With BRACKT false no comma is bracketed.
      {"[A,B]", 1, " ", false, 0, {{3, "[A", 0, 3}, {3, "B]", 2, 6}, {0, "", 2, 6}}},
      // A "]" of the specials with no group open stays special.
      {"A]B", 1, "[]", true, 0, {{3, "A", 0, 2}, {-2, "]", 0, 3}, {3, "B", 2, 4}, {0, "", 2, 4}}},
  };
  check(cases, ScanVariant::Revised);
}

// Differs from the first revised case in the variant alone: one item there, four here, and both
// scans finish at POS 12.
TEST(Atitem, StandardKeepsBracketsSpecial) {
  // The same line under the standard rules: "[" and "]" are plain specials.
  const std::vector<Case> cases = {
      {"DISK:[]NAME",
       1,
       "[]",
       false,
       0,
       {{3, "DISK:", 0, 6}, {-1, "[", 0, 7}, {-2, "]", 0, 8}, {3, "NAME", 2, 12}, {0, "", 2, 12}}},
  };
  check(cases, ScanVariant::Standard);
}

}  // namespace
