// WOE codes, the status mapping and the error-number reports.
#include "lib/woe.hpp"

#include "lib/lunsubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// The first "\n" comes from the empty record before the line. No "\n" ends it, because the console
// gets a line end only when the next record or the stop follows.
const char* kOpening = "\n*** WOE: abnormal end.";

// With ends false, WOE must come back to its caller; console is the whole expected output,
// compared exactly.
struct WoeCase {
  int code;
  bool ends;
  std::string console;
};

TEST(Woe, CodesGiveExactConsoleAndStatus) {
  const std::string trace = "\n    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n";
  const std::string ending = "\n    Ending run in subroutine WOE.\n";
  // 7 and -9 stand beside the codes in use, 2 and -2, to show that WOE goes by range: above 1 the
  // opening and ending lines, below 0 neither.
  const WoeCase cases[] = {
      {1, false, std::string(kOpening) + "\n    Continue after return from subroutine WOE:\n"},
      {0, true, std::string(kOpening) + trace + ending + "\nReturn code 2\n"},
      {2, true, std::string(kOpening) + ending + "\nReturn code 2\n"},
      {7, true, std::string(kOpening) + ending + "\nReturn code 2\n"},
      {-2, true, "Return code 2\n"},
      {-9, true, "Return code 2\n"},
  };
  for (const auto& c : cases) {
    kt::fresh();
    auto o = kt::run([&] { WOE(c.code); });
    EXPECT_EQ(o.ended, c.ends) << c.code;
    // A status is compared only for a run that ended; code 1 returns and sets none to check.
    if (c.ends) {
      EXPECT_EQ(o.status, 2) << c.code;
    }
    EXPECT_EQ(o.console, c.console) << c.code;
  }
}

// WOE's own lines go to unit 9, while "Return code 2" still reaches the console, since it comes
// from plat::stop and not from the message unit. In the file the leading blanks remain.
TEST(Woe, MessagesFollowTheMessageUnit) {
  kt::fresh();
  kt::TempDir dir;
  auto o = kt::run([&] {
    plat::open(9, "msg.txt", {plat::Form::Formatted, plat::Disp::Unknown, false, true});
    // Must come before WOE, which asks for the message unit when it is called.
    SETMSU(9);
    WOE(2);
  });
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, "Return code 2\n");
  EXPECT_EQ(dir.read("msg.txt"), "\n *** WOE: abnormal end.\n     Ending run in subroutine WOE.\n\n");
}

using Ioerr = kt::FreshTest;

TEST_F(Ioerr, MapsHandledStatuses) {
  // -99 shows that any negative status counts as end of file, not just -1.
  const std::pair<int, int> cases[] = {{-1, -6},     {-99, -6},    {0, 0},      {6416, -1},
                                       {6101, -101}, {6102, -101}, {6103, -101}};
  for (auto [in, out] : cases) {
    kt::fresh();
    // 99 is no expected result, so a call that never assigned got would fail the comparison.
    int got = 99;
    auto o = kt::run([&got, in = in] { got = IOERR(in); });  // clang before 16 captures no binding
    EXPECT_FALSE(o.ended) << in;
    EXPECT_EQ(got, out) << in;
    EXPECT_EQ(o.console, "") << in;
  }
}

// 7000 matches none of the handled statuses. It is written in six places, "  7000", after three
// blanks, the first of which the console drops: four blanks remain.
TEST_F(Ioerr, UnknownStatusEndsTheRun) {
  auto o = kt::run([] { IOERR(7000); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console,
            "\n*** Sorry!  But the IOERR subroutine in KESTRLIB needs to be\n"
            "    modified to recognize GNU C++ s i/o error # =\n"
            "    7000.  Ending run. ***\n\n"
            "Return code 2\n");
}

// 6413 skips the report of an unknown status and gets its own text; WOE(-2) then adds only the
// return code.
TEST_F(Ioerr, SameFileTwiceEndsTheRun) {
  auto o = kt::run([] { IOERR(6413); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console,
            "\n*** Sorry! But the GNU C++ compiler will not allow\n"
            "    a program to open the same file twice.  Have you specified\n"
            "    the same file more than once on the command line?  If so,\n"
            "    rerun after making copies of the file in question.  Then\n"
            "    specify the several different file names on your new command\n"
            "    line rather than repeating the same file name more than once.\n"
            "\n    Try again!  ***\n\nReturn code 2\n");
}

// The same 6102 gives -101 in the standard mapping above. 6103 still gives -101 here, so the
// variant does not reject every number error.
TEST_F(Ioerr, ReplayVariantTreatsIntegerRangeAsUnknown) {
  auto o = kt::run([] { ioerr_impl(6102, IoerrVariant::Replay); });
  EXPECT_TRUE(o.ended);
  // Looks for the number line alone, as the rest of the report is compared in full for 7000.
  EXPECT_NE(o.console.find("  6102.  Ending run. ***"), std::string::npos);
  kt::fresh();
  int got = 0;
  o = kt::run([&] { got = ioerr_impl(6103, IoerrVariant::Replay); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(got, -101);
}

TEST(Errrpt, PlainFramedAndCallingWoe) {
  kt::fresh();
  auto o = kt::run([] { ERRRPT(6416, false, -2); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.console, "    C++ error number  6416 has occured.");

  kt::fresh();
  // The negative code returns, and the closing "    ***" with an empty record shows that the frame
  // was finished.
  o = kt::run([] { ERRRPT(6416, true, -2); });
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.console, "\n*** C++ error number  6416 has occured. ***\n\n    ***\n");

  kt::fresh();
  o = kt::run([] { ERRRPT(6416, false, 0); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  // rfind with position 0 can match only at the start, so this tests a prefix: the plain report,
  // "Calling WOE:", then WOE's opening. The remainder is covered by the WOE cases.
  EXPECT_EQ(o.console.rfind("    C++ error number  6416 has occured.\n    Calling WOE:\n\n*** WOE: abnormal end.\n", 0),
            0u);

  kt::fresh();
  // 42 fills six places as "    42", and with no WOE code involved no "    ***" follows.
  o = kt::run([] { ERRNUM(42); });
  EXPECT_EQ(o.console, "\n*** C++ error number    42 has occured. ***\n");
}

// Negative, zero and unopened unit numbers alike: the answer does not depend on the arguments.
TEST(Isterm, AlwaysTrue) {
  EXPECT_TRUE(ISTERM(-12345, 6));
  EXPECT_TRUE(ISTERM(0, 0));
  EXPECT_TRUE(ISTERM(99, -1));
}

}  // namespace
