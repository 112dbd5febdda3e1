// The input scanner: start modes, "@" files, comments, continuation, skips,
// echo lines and messages.
#include "lib/atscan.hpp"

#include <functional>
#include <string>
#include <vector>

#include "lib/atscan_testing.hpp"
#include "lib/lunsubs.hpp"
#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Runs the input scanner and its helpers on small inputs and compares both the items returned and
// the exact console text. A typical test sets the command line, typed input or files, adjusts a
// PlotScan before its first scan, then calls all() inside kt::run, which reports whether the run
// ended, its status and what was printed. The start value of mode picks the source: -3 the command
// line, -2 the text already in line, -1 lines from iunit. The last tests call ATECHO directly and
// repeat a scan under another profile.
struct Item {
  // 0 is the end of input, 1 an integer, 2 a real, 3 other text and 4 an empty item between two
  // commas. A negative kind is the place of a special character in specs, so with "=()" the "="
  // gives -1 and "(" gives -2.
  int kind;
  std::string text;
  // Compares kind and text, which lets whole vectors of items be checked for content, order and
  // length in one EXPECT_EQ.
  bool operator==(const Item&) const = default;
};

// GoogleTest prints items through this operator when a comparison fails. It has to stay in the
// namespace of Item to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Item& i) { return os << "{" << i.kind << ", \"" << i.text << "\"}"; }

// The scanner set up as the plotter's command-line reader uses it.
struct PlotScan : kt::OwnScanner {
  // One step of the scan. The text is copied into the Item, so later scans or edits of the line
  // cannot change items already collected.
  Item next() {
    scan();
    return {kitem, std::string(item())};
  }

  // Items up to and including the first kind 0; "/*" asks for a skip.
  // GOT keeps them when the run ends during the scan.
  std::vector<Item> got;
  std::vector<Item> all() {
    got.clear();
    // The bound stops a scanner that never reports kind 0 from hanging the test; the result then
    // lacks the closing {0, ""} and the comparison fails.
    for (int n = 0; n < 100; ++n) {
      Item it = next();
      got.push_back(it);
      if (it.text == "/*") iskip = 1;
      if (it.kind == 0) break;
    }
    return got;
  }
};

// GETCL joins the arguments with single blanks, pads the text with blanks and returns the length
// stored, not the length wanted: "one two" has 7 characters, but a text of 5 receives "one t" and
// length 5. An empty argument ends the list, so "CD" is not seen.
TEST(Getcl, JoinsArgumentsUpToTheFirstEmptyOne) {
  kt::fresh();
  plat::set_command_args({"AB", "", "CD"});
  std::string line(20, 'x');
  int len = -1;
  GETCL(line, len);
  EXPECT_EQ(line, "AB" + std::string(18, ' '));
  EXPECT_EQ(len, 2);

  plat::set_command_args({"one", "two"});
  GETCL(line, len);
  EXPECT_EQ(line.substr(0, 8), "one two ");
  EXPECT_EQ(len, 7);

  // Cut at the end of a short text.
  std::string small(5, ' ');
  GETCL(small, len);
  EXPECT_EQ(small, "one t");
  EXPECT_EQ(len, 5);

  plat::set_command_args({});
  GETCL(line, len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(line, std::string(20, ' '));
}

// Trailing blanks of the mark do not count ("!  " still matches in "A ! B"), and an all-blank mark
// means no comment, leaving the length up to the last nonblank. Note the pair "A!B", which gives
// 0, and "AB%% x", which gives 2; CommentsAndEmptyInput relies on the first, where "A!B" yields no
// items.
TEST(Nblcmt, LengthBeforeTheComment) {
  const std::pair<std::pair<const char*, const char*>, int> cases[] = {
      {{"A ! B", "!  "}, 1}, {{"A B   ", "!"}, 3}, {{"!A B", "!"}, 0},    {{"A!B", "!"}, 0},    {{"AB ! C", "!"}, 2},
      {{"   ", "!"}, 0},     {{"A B", "  "}, 3},   {{"AB%% x", "%%"}, 2}, {{"ABC  !", "!"}, 3},
  };
  for (auto& [in, want] : cases) EXPECT_EQ(NBLCMT(in.first, in.second), want) << in.first;
}

using Atscan = kt::FreshTest;

// The first comma merely ends "A"; the second has nothing before it and so becomes an item of kind
// 4. Level 1 echoes the command line itself with a heading and an end line.
TEST_F(Atscan, CommandLineWithEmptyItemEchoLevelOne) {
  plat::set_command_line_text("A,,B");
  PlotScan s;
  s.iecho = 1;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items, (std::vector<Item>{{3, "A"}, {4, ","}, {3, "B"}, {0, ""}}));
  EXPECT_EQ(o.console, "\n | <command line:>\n | A,,B\n | <end of command line.>\n");
  // Later calls return 0 without another echo.
  EXPECT_EQ(s.next().kind, 0);
  EXPECT_EQ(plat::console_text(), o.console);
  // Mode 0 after a finished scan makes further calls return kind 0 quietly. The same value on a
  // scanner that has not started ends the run, as WrongUseEndsTheRun checks.
  EXPECT_EQ(s.mode, 0);
}

// iecho keeps its default here. The command line is not echoed at the start, only on return from
// the file, when the 8 characters of "x @f.cmd" already used are shown as "~".
TEST_F(Atscan, AtFileWithCommentEchoLevelTwo) {
  kt::TempDir dir;
  dir.write("F.CMD", "p ! first\nq\n");
  plat::set_command_line_text("x @f.cmd Y");
  PlotScan s;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items, (std::vector<Item>{{3, "X"}, {3, "P"}, {3, "Q"}, {3, "Y"}, {0, ""}}));
  EXPECT_EQ(o.console,
            "\n"
            " | <about to read input from the @-file named: F.CMD:>\n"
            " | p ! first\n"
            " | q\n"
            " | <end of file F.CMD>\n"
            "\n"
            "  <resume reading input from the command line:>\n"
            "  ~~~~~~~~ Y\n");
  // The "@" file name became the default, and the "~" stay in the line.
  EXPECT_EQ(s.atdef.substr(0, 6), "F.CMD ");
  EXPECT_EQ(s.line.substr(0, 10), "~~~~~~~~ Y");
}

// The scanner holds two units but three files are nested, so a unit is needed again while an outer
// file still has items to give. On return, the rest of a parent line is echoed behind "~" (9 for
// "a1 @b.cmd"); B.CMD has nothing left on its line, so its echo goes straight on to "b2". The
// number of bars shows the file depth.
TEST_F(Atscan, NestingThreeDeepRereadsTheParent) {
  kt::TempDir dir;
  dir.write("A.CMD", "a1 @b.cmd a2\na3\n");
  dir.write("B.CMD", "b1 @c.cmd\nb2\n");
  dir.write("C.CMD", "c1\n");
  plat::set_command_line_text("@A.CMD z");
  PlotScan s;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items,
            (std::vector<Item>{{3, "A1"}, {3, "B1"}, {3, "C1"}, {3, "B2"}, {3, "A2"}, {3, "A3"}, {3, "Z"}, {0, ""}}));
  EXPECT_EQ(o.console,
            "\n"
            " | <about to read input from the @-file named: A.CMD:>\n"
            " | a1 @b.cmd a2\n"
            "\n"
            " || <about to read input from the @-file named: B.CMD:>\n"
            " || b1 @c.cmd\n"
            "\n"
            " ||| <about to read input from the @-file named: C.CMD:>\n"
            " ||| c1\n"
            " ||| <end of file C.CMD>\n"
            "\n"
            " || <resume reading input from file B.CMD:>\n"
            " || b2\n"
            " || <end of file B.CMD>\n"
            "\n"
            " | <resume reading input from file A.CMD:>\n"
            " | ~~~~~~~~~ a2\n"
            "\n"
            " | a3\n"
            " | <end of file A.CMD>\n"
            "\n"
            "  <resume reading input from the command line:>\n"
            "  ~~~~~~ Z\n");
}

// An entry takes four integers, so eight give two entries: one for the command line and one for
// A.CMD. Opening B.CMD needs a third, and C.CMD is never reached. KEND adds up the text kept so
// far: "@A.CMD" (6) + "A.CMD" (5) + "B.CMD" (5) = 16.
TEST_F(Atscan, SmallStackOverflowReport) {
  kt::TempDir dir;
  dir.write("A.CMD", "@B.CMD\n");
  dir.write("B.CMD", "@C.CMD\n");
  dir.write("C.CMD", "c1\n");
  plat::set_command_line_text("@A.CMD");
  PlotScan s;
  s.iecho = 0;
  // Resizing works at this point because scan() sets istack from the vector again before each
  // call.
  s.stack.resize(8);  // two entries
  auto o = kt::run([&] { s.all(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console,
            "\n\n"
            "*** Program error in subroutine ATPUSH/ATSCAN.  Need more work space\n"
            "    in ISTACK or in CSTACK.\n"
            "    NSTACK= current stack entry =  3, LENSTK= max. stack entries=   2\n"
            "    KEND = last char needed in CSTACK=  16, len(CSTACK)=1024.\n"
            "    Sorry! ***\n"
            "\n\n"
            "\n*** WOE: abnormal end.\n"
            "    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n"
            "\n    Ending run in subroutine WOE.\n"
            "\nReturn code 2\n");
}

// The first line has 120 + 8 = 128 characters and exceeds the 100 by itself. The second has 90 + 8
// = 98 and fits, but the 6 characters of "AB.CMD" behind it bring the need to 104.
TEST_F(Atscan, WorkSpaceTooSmall) {
  // The base line itself, or the name completed from the default behind it,
  // does not fit in CSTACK.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(120, 'x') + " @AB.CMD", "    KEND = last char needed in CSTACK= 128, len(CSTACK)= 100.\n"},
      {std::string(90, 'x') + " @AB.CMD", "    KEND = last char needed in CSTACK= 104, len(CSTACK)= 100.\n"},
  };
  for (const auto& [cmd, kend] : cases) {
    kt::fresh();
    kt::TempDir dir;
    dir.write("AB.CMD", "a\n");
    plat::set_command_line_text(cmd);
    PlotScan s;
    s.iecho = 0;
    s.cstack.assign(100, ' ');
    auto o = kt::run([&] { s.all(); });
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("\n\n*** Program error in subroutine ATPUSH/ATSCAN.  Need more work space\n"
                             "    in ISTACK or in CSTACK.\n"
                             "    NSTACK= current stack entry =  1, LENSTK= max. stack entries=  64\n" +
                             kend),
              std::string::npos)
        << o.console;
  }
  {
    // A given line that begins with "@" opens a file even with "@" items
    // off; a stack with no room for an entry is reported, not overrun.
    kt::fresh();
    kt::TempDir dir;
    dir.write("A.CMD", "a\n");
    PlotScan s;
    s.mode = -2;
    s.iecho = 0;
    s.atok = false;
    // Swapping in a new vector also drops the old capacity, which resize would keep; a write past
    // the single element would then leave the allocation instead of landing in spare room.
    std::vector<int>(1, 0).swap(s.stack);
    s.line.replace(0, 6, "@A.CMD");
    auto o = kt::run([&] { s.all(); });
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("    NSTACK= current stack entry =  1, LENSTK= max. stack entries=   1\n"),
              std::string::npos)
        << o.console;
  }
}

// A final "&" is not returned as an item but moves reading on to standard input, which is then
// read to its end without further "&" marks. The comment-only line is echoed yet gives no item,
// and the closing echo speaks of the input file rather than the command line.
TEST_F(Atscan, ContinuationFromStandardInput) {
  plat::set_command_line_text("A &");
  plat::feed_input("b c\n! only a comment\nd\n");
  PlotScan s;
  s.iecho = 1;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items, (std::vector<Item>{{3, "A"}, {3, "B"}, {3, "C"}, {3, "D"}, {0, ""}}));
  EXPECT_EQ(o.console, "\n | <command line:>\n | A &\n | b c\n | ! only a comment\n | d\n | <end of input file.>\n");
  EXPECT_EQ(s.next().kind, 0);
  EXPECT_EQ(plat::console_text(), o.console);
}

TEST_F(Atscan, AmpersandNotLastIsAnItem) {
  plat::set_command_line_text("A & B");
  PlotScan s;
  EXPECT_EQ(s.all(), (std::vector<Item>{{3, "A"}, {3, "&"}, {3, "B"}, {0, ""}}));
}

TEST_F(Atscan, SkipAcrossTwoLines) {
  kt::TempDir dir;
  dir.write("S.CMD", "a /* one\ntwo */\nb\n");
  plat::set_command_line_text("@S.CMD /* gone */ c");
  PlotScan s;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  // A skip that ends with the line goes on with the items of the next line.
  EXPECT_EQ(items, (std::vector<Item>{{3, "A"}, {3, "/*"}, {3, "B"}, {3, "/*"}, {3, "C"}, {0, ""}}));
  EXPECT_EQ(o.console,
            "\n"
            " | <about to read input from the @-file named: S.CMD:>\n"
            " | a /* one\n"
            " | two */\n"
            " | b\n"
            " | <end of file S.CMD>\n"
            "\n"
            "  <resume reading input from the command line:>\n"
            "  ~~~~~~ /* GONE */ C\n");
}

// The directory is left empty, so the name cannot be found. The notice about reading the file is
// printed before the open is tried and therefore precedes the error.
TEST_F(Atscan, CannotOpenAtFile) {
  kt::TempDir dir;
  plat::set_command_line_text("@nofile.cmd");
  PlotScan s;
  auto o = kt::run([&] { s.all(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console,
            "\n"
            " | <about to read input from the @-file named: NOFILE.CMD:>\n"
            "    C++ error number  6416 has occured.\n"
            "\n\n"
            "*** Sorry, cannot open the file named NOFILE.CMD.\n"
            "\n*** WOE: abnormal end.\n"
            "    Ending run in subroutine WOE.\n"
            "\nReturn code 2\n");
}

// The file F does exist, so it is the name without an extension that makes the open fail, not a
// missing file. The point after F in the message ends the sentence.
TEST_F(Atscan, AtFileNameWithoutExtensionCannotBeOpened) {
  kt::TempDir dir;
  dir.write("F", "a\n");
  plat::set_command_line_text("@F");
  PlotScan s;
  s.iecho = 0;
  auto o = kt::run([&] { s.all(); });
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("*** Sorry, cannot open the file named F.\n"), std::string::npos) << o.console;
}

// The name has 144 characters and atdef holds 133. The whole name appears in the message, uncut.
TEST_F(Atscan, AtFileNameLongerThanTheDefaultNameIsRefused) {
  kt::TempDir dir;
  const std::string name = std::string(140, 'Q') + ".CMD";
  plat::set_command_line_text("@" + name);
  PlotScan s;
  s.iecho = 0;
  auto o = kt::run([&] { s.all(); });
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, "\n\n*** Sorry, cannot open the file named " + name +
                           ".\n"
                           "\n*** WOE: abnormal end.\n"
                           "    Ending run in subroutine WOE.\n"
                           "\nReturn code 2\n");
}

// 300 + 1 + 300 = 601 characters exceed the limit of 512; the message quotes only the first 100.
TEST_F(Atscan, OverLongCommandLine) {
  std::string text = std::string(300, 'a') + " " + std::string(300, 'b');
  plat::set_command_line_text(text);
  PlotScan s;
  auto o = kt::run([&] { s.all(); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.console, "\n*** Sorry, but this input line is longer than 512 characters:\n    " + std::string(100, 'a') +
                           "\n    Ending run. ***\nReturn code 2\n");
}

TEST_F(Atscan, OverLongLinesInFilesAndAfterContinuation) {
  {
    kt::fresh();
    kt::TempDir dir;
    // 513 characters are one more than the limit. The short first line shows that items before the
    // bad line are still delivered, read from s.got because all() does not return.
    dir.write("L.CMD", "ok\n" + std::string(513, 'z') + "\n");
    plat::set_command_line_text("@L.CMD");
    PlotScan s;
    s.iecho = 0;
    auto o = kt::run([&] { s.all(); });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(s.got, (std::vector<Item>{{3, "OK"}}));
    EXPECT_NE(o.console.find("longer than 512 characters:\n    " + std::string(100, 'z') + "\n"), std::string::npos);
  }
  {
    kt::fresh();
    plat::set_command_line_text("&");
    plat::feed_input(std::string(600, 'q') + "\n");
    PlotScan s;
    auto o = kt::run([&] { s.all(); });
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.console.find("longer than 512 characters:"), std::string::npos);
  }
  {
    // Reading lines from a unit cuts them.
    kt::fresh();
    plat::feed_input(std::string(20, 'q') + " r\n");
    PlotScan s;
    s.mode = -1;
    s.iunit = plat::kInputUnit;
    // The length of the line sets how much of a record is kept: of 20 "q" and " r" the first 10
    // characters remain, so "r" is lost without a message.
    s.line.assign(10, ' ');
    auto o = kt::run([&] { EXPECT_EQ(s.all(), (std::vector<Item>{{3, "QQQQQQQQQQ"}, {0, ""}})); });
    EXPECT_FALSE(o.ended) << o.console;
  }
}

TEST_F(Atscan, CommentsAndEmptyInput) {
  struct C {
    std::string cmd;
    std::vector<Item> want;
  };
  const C cases[] = {
      {"A ! B", {{3, "A"}, {0, ""}}},
      {"!A B", {{0, ""}}},
      {"A!B", {{0, ""}}},
      {"   ", {{0, ""}}},
  };
  for (const C& c : cases) {
    kt::fresh();
    plat::set_command_line_text(c.cmd);
    PlotScan s;
    std::vector<Item> items;
    auto o = kt::run([&] { items = s.all(); });
    EXPECT_FALSE(o.ended) << c.cmd << o.console;
    EXPECT_EQ(items, c.want) << c.cmd;
  }
}

// With no arguments at all the scan reports the end but changes no state: mode keeps its start
// value -3 instead of going to 0, and the pending skip remains set.
TEST_F(Atscan, EmptyCommandLineLeavesModeAndSkip) {
  plat::set_command_args({});
  PlotScan s;
  s.iskip = 1;
  Item it = s.next();
  EXPECT_EQ(it.kind, 0);
  EXPECT_EQ(s.mode, -3);
  EXPECT_EQ(s.iskip, 1);
}

// The comma followed by a blank acts as one separator, so no item of kind 4 comes between 1 and
// 2.5. The echo has a heading but neither an end line nor a closing newline.
TEST_F(Atscan, GivenLine) {
  PlotScan s;
  s.mode = -2;
  s.iecho = 1;
  s.line.replace(0, 9, "a=(1, 2.5");
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items, (std::vector<Item>{{3, "A"}, {-1, "="}, {-2, "("}, {1, "1"}, {2, "2.5"}, {0, ""}}));
  EXPECT_EQ(o.console, "\n | <input:>\n | A=(1, 2.5");

  // A blank or comment-only given line is end of input.
  for (const char* text : {"", "! just this"}) {
    kt::fresh();
    PlotScan b;
    b.mode = -2;
    b.line.replace(0, std::string(text).size(), text);
    auto r = kt::run([&] { EXPECT_EQ(b.next().kind, 0); });
    EXPECT_FALSE(r.ended) << r.console;
  }
}

TEST_F(Atscan, ContinueAtAColumn) {
  PlotScan s;
  s.mode = -2;
  s.line.replace(0, 5, "A B C");
  EXPECT_EQ(s.next(), (Item{3, "A"}));
  // A positive mode is the column, counted from 1, where the next scan starts. Column 5 of "A B C"
  // is the "C", so "B" is passed over.
  s.mode = 5;
  EXPECT_EQ(s.next(), (Item{3, "C"}));
  EXPECT_EQ(s.next().kind, 0);
}

// Each call measures the line as it stands: a caller that lengthens,
// shortens or comments out the rest of the given line between calls, or
// changes the comment mark, is scanned on what it wrote.
TEST_F(Atscan, LineChangedBetweenCallsIsMeasuredAgain) {
  struct Case {
    const char* what;
    std::string line;
    std::function<void(PlotScan&)> change;  // made after the first item
    std::vector<Item> then;                 // the items after it, to the end
  };
  const Case cases[] = {
      {"lengthened", "A B", [](PlotScan& s) { s.line.replace(3, 4, " C D"); }, {{3, "B"}, {3, "C"}, {3, "D"}, {0, ""}}},
      {"shortened", "A B C D", [](PlotScan& s) { s.line[6] = ' '; }, {{3, "B"}, {3, "C"}, {0, ""}}},
      {"commented out", "A B C D", [](PlotScan& s) { s.line[4] = '!'; }, {{3, "B"}, {0, ""}}},
      {"a new comment mark", "A B % D", [](PlotScan& s) { s.cmark = "%  "; }, {{3, "B"}, {0, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kt::fresh();
    PlotScan s;
    s.mode = -2;
    s.line.replace(0, c.line.size(), c.line);
    EXPECT_EQ(s.next(), (Item{3, "A"}));
    c.change(s);
    std::vector<Item> got;
    // Scans exactly as often as items are expected, the closing kind 0 included, so a line
    // measured only once at the start would show up as a wrong or missing item.
    for (std::size_t n = 0; n < c.then.size(); ++n) got.push_back(s.next());
    EXPECT_EQ(got, c.then);
  }
}

// The prompt is printed before every read, so it appears twice: once for "x y" and once for the
// read that meets the end of input.
TEST_F(Atscan, LinesFromAUnitWithPrompt) {
  plat::feed_input("x y\n");
  PlotScan s;
  s.mode = -1;
  s.iunit = plat::kInputUnit;
  s.iecho = 1;
  s.prompt = "next";
  s.atok = false;
  std::vector<Item> items;
  auto o = kt::run([&] { items = s.all(); });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(items, (std::vector<Item>{{3, "X"}, {3, "Y"}, {0, ""}}));
  // The prompt switches the echo of typed lines off; the end is not echoed.
  EXPECT_EQ(o.console, "-- next -- \n-- next -- ");
}

TEST_F(Atscan, InputFileStartEcho) {
  kt::TempDir dir;
  dir.write("IN.TXT", "k\n");
  PlotScan s;
  auto o = kt::run([&] {
    int ios = 0;
    (void)ios;
    // The test opens the unit itself; with mode -1 the scanner reads from a unit that is already
    // connected.
    plat::open(30, "IN.TXT", {});
    s.mode = -1;
    s.iunit = 30;
    s.iecho = 1;
    s.atok = false;
    EXPECT_EQ(s.all(), (std::vector<Item>{{3, "K"}, {0, ""}}));
  });
  EXPECT_FALSE(o.ended) << o.console;
  EXPECT_EQ(o.console, "\n | <input file contents:>\n | k\n | <end of input file.>\n");
}

// Each setting is wrong by itself and is caught on the first scan, although the command line "A"
// is harmless. The sizes sit just below the minimum: 99 characters where 100 pass, and 3 integers
// where an entry needs 4. Eleven specials are refused as too many.
TEST_F(Atscan, WrongUseEndsTheRun) {
  struct C {
    const char* what;
    std::function<void(PlotScan&)> set;
  };
  const C cases[] = {
      {"continue before start", [](PlotScan& s) { s.mode = 0; }},
      {"unknown start mode", [](PlotScan& s) { s.mode = -4; }},
      {"eleven specials", [](PlotScan& s) { s.specs = "=()+-*/<>?;"; }},
      {"special @", [](PlotScan& s) { s.specs = "=@"; }},
      {"special [", [](PlotScan& s) { s.specs = "=["; }},
      {"special ]", [](PlotScan& s) { s.specs = "]"; }},
      {"special :", [](PlotScan& s) { s.specs = ":"; }},
      {"special .", [](PlotScan& s) { s.specs = "=."; }},
      {"short CSTACK", [](PlotScan& s) { s.cstack.assign(99, ' '); }},
      {"short ISTACK", [](PlotScan& s) { s.stack.resize(3); }},
  };
  for (const C& c : cases) {
    kt::fresh();
    plat::set_command_line_text("A");
    PlotScan s;
    c.set(s);
    auto o = kt::run([&] { s.next(); });
    EXPECT_TRUE(o.ended) << c.what;
    EXPECT_NE(o.console.find("unable to generate trace-back"), std::string::npos) << c.what;
  }
  // Without "@" items the specials are free, and a small work space is fine.
  kt::fresh();
  plat::set_command_line_text("A.B");
  PlotScan s;
  s.atok = false;
  s.specs = ".";
  s.stack.resize(1);
  s.cstack.assign(1, ' ');
  auto o = kt::run([&] { EXPECT_EQ(s.all(), (std::vector<Item>{{3, "A"}, {-1, "."}, {3, "B"}, {0, ""}})); });
  EXPECT_FALSE(o.ended) << o.console;
}

// ekind selects the form: 1 a line, 2 the start of a file, 3 its end, 4 the return to it, 5 a line
// followed by an empty one. With a blank text, smode chooses the wording in place of a file name.
TEST(Atecho, PrefixesAndCuts) {
  struct C {
    int level, ekind, smode, depth;
    std::string text;
    std::string want;
  };
  const std::string t200(200, 't');
  // Long texts are cut so that the printed line has 129 characters with its closing marks kept: at
  // depth 2, 48 characters of heading + 79 of name + ":>" = 129. Level 1 prints one bar per depth,
  // at most ten, so depth 15 shows ten; level 2 prints none at depth 1.
  const C cases[] = {
      {1, 1, 0, 1, "abc", " | abc\n"},
      {1, 1, 0, 1, "", " |  \n"},
      {2, 1, 0, 1, "abc", "  abc\n"},
      {1, 1, 0, 15, "x", " |||||||||| x\n"},
      {1, 1, 0, 1, t200, " | " + std::string(126, 't') + "\n"},
      {1, 5, 0, 3, t200, " ||| " + std::string(124, 't') + "\n\n"},
      {1, 2, 0, 2, t200, "\n || <about to read input from the @-file named: " + std::string(79, 't') + ":>\n"},
      {1, 3, 0, 2, t200, " || <end of file " + std::string(111, 't') + ">\n\n"},
      {1, 4, 0, 2, t200, " || <resume reading input from file " + std::string(91, 't') + ":>\n"},
      {1, 3, -2, 1, " ", " | <end of input line.>\n\n"},
      {1, 4, -1, 1, " ", " | <resume reading input from initial input:>\n"},
      {1, 4, -2, 1, " ", " | <resume reading input from input line:>\n"},
      {1, 1, -1, 1, " ", "\n | <input file contents:>\n"},
  };
  for (const C& c : cases) {
    kt::fresh();
    auto o = kt::run([&] {
      plat::write_record(6, "-");
      ATECHO(c.level, c.ekind, c.smode, 6, c.depth, c.text);
      plat::write_record(6, "-");
    });
    EXPECT_FALSE(o.ended);
    EXPECT_EQ(o.console, "\n" + c.want) << c.ekind << " " << c.depth;
  }
  kt::fresh();
  // Kind 6 is outside the known forms and ends the run.
  auto o = kt::run([] { ATECHO(1, 6, 0, 6, 1, "x"); });
  EXPECT_TRUE(o.ended);
}

}  // namespace

namespace {

// The same line that the converter's profile scans as 3, 3, 1.
TEST_F(Atscan, PlotterProfileReadsLonePointAndSignAsReals) {
  // The specials remain "=()", so "." and "+" cannot come back as negative kinds as "." does in
  // WrongUseEndsTheRun; how they are classed is left to the number rules of the installed profile.
  install_profile(kPlotterProfile);
  PlotScan s;
  s.mode = -2;
  s.line.replace(0, 5, ". + 5");
  auto o = kt::run([&] { EXPECT_EQ(s.all(), (std::vector<Item>{{2, "."}, {2, "+"}, {1, "5"}, {0, ""}})); });
  EXPECT_FALSE(o.ended) << o.console;
}

}  // namespace
