// KPSVU in process on the recording driver: the command line, the open, the
// header check, and the replay of every command, message and limit.
#include <string>
#include <vector>

#include "replay/replay_testing.hpp"
#include "tests/support/platform/records.hpp"

namespace {

// Runs the replay program in process on plot files made up here and compares what comes out with
// what is expected. A test hands its arguments or file text to rt::kpsvu or rt::kpsvu_on, then
// checks the returned console text and status, and the driver calls that the run left in the
// recorder. Expected console text is a list of message records closed by one of two end lines,
// which console() joins. The recorder is shared and starts afresh with a new run, so a test must
// read its calls before it starts the next one.
const std::string kFail = "Return code 2\n";
const std::string kNormal = " \n";  // the normal end's stop line

// The console text of message records, then the run end's own line.
std::string console(const std::vector<std::string>& recs, const std::string& end) {
  // The record list carries no line end after its last record, so one is added here before the end
  // line. A run without messages shows the end line alone, with no blank line before it.
  return recs.empty() ? end : kt::records(recs) + "\n" + end;
}

const std::vector<std::string> kNoName = {"", " *** Sorry! No input file name given.  Ending run. ***", ""};
const std::vector<std::string> kNotKps = {"", " *** Warning: input file does not seem to be an KPS",
                                          "     (KESTR-style postscript) file.  Ending run. ***", ""};

// The text goes in as given. A test that expects a cut name must cut it before the call, as
// WarningTextsAreCut does.
std::vector<std::string> unrecognised(const std::string& text) {
  return {"", " *** Warning: \"" + text + "\"", "     is not a recognized command in the KPS convention. ***", ""};
}

std::vector<std::string> two_commas(const std::string& record) {
  return {"", " *** Warning: two consequtive commas have no meaning in the KPS convention:", "     " + record + " ***",
          ""};
}

// The left list is taken by value, extended and returned, so long expectations can be chained from
// constants such as kNotKps without changing them.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ------------------------------------------------------------ command line

TEST(KpsvuCommandLine, NamesAndMessages) {
  // Two file contents tell the checks apart: this one replays to a normal end, while the other
  // opens but fails the header check. A row that names no file still gets one on disk, so its
  // message can come only from the missing name.
  const std::string ok = rt::kps_page({});
  const std::string other = "just some text\n";
  struct Case {
    std::vector<std::string> args;
    std::string file_text;  // written as plots.kps ("" for no file)
    std::string console;
    int status;
  };
  const std::string long_missing = "a-rather-long-missing-file-name.kps";
  // The switch word works in either case, and even behind a "!", where a file name no longer
  // counts: "  !" before plots.kps leaves the run without a name. Words after the name are
  // ignored. A missing file is reported in upper case; the 21 character name shares its line with
  // the message, while the 35 character one gets a line of its own.
  const Case cases[] = {
      {{}, ok, console(kNoName, kFail), 2},
      {{"XYZNOMSGXYZ"}, ok, kFail, 2},
      {{"xyzNoMsgxyz"}, ok, kFail, 2},
      // A comment alone is not an empty line: the message comes (switch on).
      {{"!"}, ok, console(kNoName, kFail), 2},
      {{"  !", "plots.kps"}, ok, console(kNoName, kFail), 2},
      {{"plots.kps", "!", "xyznomsgxyz"}, other, kFail, 2},
      {{"plots.kps", "!", "comment"}, other, console(kNotKps, kFail), 2},
      {{"plots.kps", "further", "words"}, ok, kNormal, 0},
      {{"  PLOTS.kps  "}, ok, kNormal, 0},
      {{"plots.kps"}, other, console(kNotKps, kFail), 2},
      {{"plots.kps", "xyznomsgxyz"}, other, kFail, 2},
      {{"missing.kps"},
       ok,
       console({"", " *** Sorry!  Cannot open the file named: MISSING.KPS  Does it exist?", "     Ending run. ***", ""},
               kFail),
       2},
      {{"nodot"},
       ok,
       console({"", " *** Sorry!  Cannot open the file named: NODOT  Does it exist?", "     Ending run. ***", ""},
               kFail),
       2},
      {{"missing.kps", "xyznomsgxyz"}, ok, kFail, 2},
      {{long_missing},
       ok,
       console({"", " *** Sorry!  Cannot open the file named: ", "     A-RATHER-LONG-MISSING-FILE-NAME.KPS",
                "     Does it exist?  Ending run. ***", ""},
               kFail),
       2},
      {{"xxxxxxxxxxxxxxxxx.kps"},
       ok,  // 21 characters: the short form
       console({"", " *** Sorry!  Cannot open the file named: XXXXXXXXXXXXXXXXX.KPS  Does it exist?",
                "     Ending run. ***", ""},
               kFail),
       2},
  };
  for (const Case& c : cases) {
    // A new folder for each row keeps the plots.kps of one row from being found by the next.
    kt::TempDir dir;
    if (!c.file_text.empty()) dir.write("plots.kps", c.file_text);
    const kt::Outcome o = rt::kpsvu(c.args);
    std::string joined;
    // The brackets show where one argument ends and the next begins, and make leading blanks
    // visible, as in "[  !][plots.kps]".
    for (const std::string& a : c.args) joined += "[" + a + "]";
    EXPECT_TRUE(o.ended) << joined;
    EXPECT_EQ(o.status, c.status) << joined;
    EXPECT_EQ(o.console, c.console) << joined;
  }
}

TEST(KpsvuCommandLine, LongNamesAreKeptWholeAndCutInTheMessage) {
  kt::TempDir dir;
  // A relative name of more than 132 characters reaches its file.
  std::string folder;
  // Seven names of 20 letters with six slashes between them make 146 characters; the ten of
  // "/plots.kps" bring the whole to 156, well over 132.
  for (int i = 0; i < 7; ++i) folder += (folder.empty() ? "" : "/") + std::string(20, static_cast<char>('a' + i));
  // The path is made of letters and slashes alone, so the shell needs no quoting.
  ASSERT_EQ(::system(("mkdir -p " + folder).c_str()), 0);
  const std::string name = folder + "/plots.kps";
  ASSERT_GT(name.size(), 132u);
  // The content must fail the header check: that message, in place of the one for a file that
  // cannot be opened, proves that the long name reached its file.
  dir.write(name, "not a plot file\n");
  kt::Outcome o = rt::kpsvu({name});
  EXPECT_EQ(o.console, console(kNotKps, kFail));

  // Missing: the name goes on its own line, cut to 125 characters.
  const std::string missing = folder + "/other.kps";
  o = rt::kpsvu({missing});
  std::string upper = missing;
  // The cast to unsigned char is needed because toupper is undefined for a negative value other
  // than EOF, which a plain char may hold.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Of the 156 characters 125 are shown. Five folder names with their slashes take 105, so the cut
  // falls exactly at the end of the sixth.
  EXPECT_EQ(o.console, console({"", " *** Sorry!  Cannot open the file named: ", "     " + upper.substr(0, 125),
                                "     Does it exist?  Ending run. ***", ""},
                               kFail));
}

// ------------------------------------------------------------ header check

// The outcome and, for a file that passes, where a move to (5.5, 4.25) in
// the file's units and the character height of the first page land.
struct Replayed {
  kt::Outcome o;
  bool passed = false;
  float x = 0.0f, y = 0.0f;  // the move's device point
  float height = 0.0f;       // the first character height sent to the driver after the start
};

// Puts a single page with one move behind the header and replays it. The move's device point shows
// which dots per inch the header check found, and the second character size shows which text size
// it found. The page and the trailer are added whatever the header holds.
Replayed replay_probe(const std::string& header) {
  Replayed r;
  r.o = rt::kpsvu_on(header + " PAGEPREP\n5.5 4.25 M\n" + rt::kTrailer);
  const auto plots = rt::calls_of("PLOT");
  const auto sizes = rt::calls_of("CSIZ");
  // Status 0 alone is not enough; a passing file must also have reached the driver with a plot
  // call.
  r.passed = r.o.status == 0 && !plots.empty();
  if (!plots.empty()) {
    r.x = plots[0].x;
    r.y = plots[0].y;
  }
  if (sizes.size() >= 2) r.height = sizes[1].height;  // [0] is the start's own
  return r;
}

// The last line gets its line end too, so what a caller appends starts on a line of its own.
std::string lines(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\n";
  return s;
}

// The KPS driver's header with line I replaced by TEXT (or removed when the
// text is "-"), lines counted from 0.
std::string header_with(const std::vector<std::pair<int, std::string>>& changes,
                        const std::string& dpi = "/DPI        300 def") {
  // The header is split at its line ends, and its last line must have one. Without it find returns
  // npos, e + 1 wraps to 0 and the loop starts over without end.
  std::vector<std::string> ls;
  std::string h = rt::kps_header(dpi);
  for (std::size_t p = 0; p < h.size();) {
    std::size_t e = h.find('\n', p);
    ls.push_back(h.substr(p, e - p));
    p = e + 1;
  }
  // Changes are applied from last to first, so that removing a line does not shift the numbers
  // still to be used. The list must therefore be in ascending order. A text holding a line end
  // counts as one line here and becomes two in the file.
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    if (it->second == "-")
      ls.erase(ls.begin() + it->first);
    else
      ls[static_cast<std::size_t>(it->first)] = it->second;
  }
  return lines(ls);
}

TEST(KpsvuHeader, StateTable) {
  // The recording driver's screen ends at 639 by 479, and a page 11 inches wide has 3300 dots at
  // 300 per inch. The move thus lands at 5.5 / 3300 * 639 = 1.065, but at 319.5 when the
  // coordinates are taken as inches, so the two readings cannot be confused.
  const float dpi300_x = 5.5f / 3300.0f * 639.0f;  // the move at DPI 300
  const float inch_x = 5.5f / 11.0f * 639.0f;      // and at DPI 1: the page's centre
  const float inch_y = 4.25f / 8.5f * 479.0f;
  // Size 14 gives a height of about 7.31 and size 20 about 10.44. A row expecting the first is one
  // where the header's own size was not taken up or was left at its default.
  const float h14 = 14.0f * 0.667f / 612.0f * 479.0f;
  const float h20 = 20.0f * 0.667f / 612.0f * 479.0f;
  struct Case {
    const char* what;
    std::string header;
    bool passes;
    float x;       // expected device x of the move (passing files)
    float height;  // expected first page height
  };
  const std::string std_header = rt::kps_header();
  // The version line may be the fourth line but not the fifth, and a line holding a NUL counts
  // like a blank one. That NUL is added as a string of length 1, since a literal would end at it.
  // A /DPI line that cannot be used leaves the coordinates in inches. In the column 256 row, 250
  // blanks leave room for "/NOWSI" only, so the 20 on the next line is taken.
  const Case cases[] = {
      {"the KPS driver's header", std_header, true, dpi300_x, h14},
      {"version line after three blank lines", "\n \n\t\n" + std_header, true, dpi300_x, h14},
      {"version line as the fifth line", "\n\n\n\n" + std_header, false, 0, 0},
      {"blank-and-NUL line counts", std::string("\n\n\n", 3) + std::string(1, '\0') + "\n" + std_header, false, 0, 0},
      {"no version line", header_with({{0, "%!PS-Adobe-3.0"}}), false, 0, 0},
      {"landmarks out of order", header_with({{2, "%%EndComments"}, {3, "%%Creator: KESTRLIB/KPSPLOTS"}}), false, 0, 0},
      {"no creator line", header_with({{2, "%%Creator: someone else"}}), false, 0, 0},
      {"no /DPI line: inches", rt::kps_header(""), true, inch_x, h14},
      {"/DPI of 0 ignored", rt::kps_header("/DPI 0 def"), true, inch_x, h14},
      {"/DPI below 0 ignored", rt::kps_header("/DPI -300 def"), true, inch_x, h14},
      {"/DPI not a number", rt::kps_header("/DPI three def"), true, inch_x, h14},
      {"/DPI without def", rt::kps_header("/DPI 300"), true, inch_x, h14},
      {"/DPI with def too early", rt::kps_header("/DPI def 300"), true, inch_x, h14},
      {"/DPI 1100", rt::kps_header("/DPI 1100 def"), true, 5.5f / 12100.0f * 639.0f, h14},
      {"a later /DPI line wins", rt::kps_header("/DPI 1100 def\n/DPI        300 def"), true, dpi300_x, h14},
      {"/DPI after /PHS not read", header_with({{7, "/PHS {moveto show} def\n/DPI 1100 def"}}), true, dpi300_x, h14},
      {"/NOWSIZE 20 def", header_with({{10, "  /NOWSIZE 20 def"}}), true, dpi300_x, h20},
      {"/NOWSIZE 20 with nothing after", header_with({{10, "  /NOWSIZE 20"}}), true, dpi300_x, h14},
      // The blank must stand before the comment's last word.
      {"/NOWSIZE 20 before a comment", header_with({{10, "  /NOWSIZE 20 % size"}}), true, dpi300_x, h14},
      {"/NOWSIZE 20 def before a comment", header_with({{10, "  /NOWSIZE 20 def % size"}}), true, dpi300_x, h20},
      {"/NOWSIZE 20 then the comment", header_with({{10, "  /NOWSIZE 20% size"}}), true, dpi300_x, h14},
      {"/NOWSIZE in a comment line", header_with({{10, "  % /NOWSIZE 30 def\n  /NOWSIZE 20 def"}}), true, dpi300_x,
       h20},
      {"/NOWSIZE after a %", header_with({{10, "  x % /NOWSIZE 30 def\n  /NOWSIZE 20 def"}}), true, dpi300_x, h20},
      {"/NOWSIZE not a number", header_with({{10, "  /NOWSIZE big def"}}), true, dpi300_x, h14},
      {"/NOWSIZE past column 256", header_with({{10, std::string(250, ' ') + "/NOWSIZE 30 def\n  /NOWSIZE 20 def"}}),
       true, dpi300_x, h20},
      {"only the first /NOWSIZE", header_with({{10, "  /NOWSIZE 20 def\n  /NOWSIZE 30 def"}}), true, dpi300_x, h20},
      {"no %%EndProlog", header_with({{12, "-"}}), false, 0, 0},
      {"ends after %%EndProlog", header_with({{13, "-"}}), false, 0, 0},
      {"page line without ?", header_with({{13, "%%Page: 1"}}), false, 0, 0},
      {"empty file", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    const Replayed r = replay_probe(c.header);
    EXPECT_EQ(r.passed, c.passes) << c.what << "\n" << r.o.console;
    if (c.passes) {
      EXPECT_EQ(r.o.console, kNormal) << c.what;
      EXPECT_FLOAT_EQ(r.x, c.x) << c.what;
      EXPECT_FLOAT_EQ(r.height, c.height) << c.what;
    } else {
      // Each rejected header gives the same message, whichever landmark is missing, so the row's
      // label is what tells the cases apart.
      EXPECT_EQ(r.o.console, console(kNotKps, kFail)) << c.what;
      EXPECT_EQ(r.o.status, 2) << c.what;
      EXPECT_TRUE(rec::calls().empty()) << c.what;  // plotting never started
    }
  }
  // Without a /DPI line the coordinates are inches: the centre of the page.
  const Replayed r = replay_probe(rt::kps_header(""));
  EXPECT_FLOAT_EQ(r.y, inch_y);
}

TEST(KpsvuHeader, LowerCaseFileFoundByUpperCaseName) {
  kt::TempDir dir;
  dir.write("plots.kps", rt::kps_page({}));
  EXPECT_EQ(rt::kpsvu({"Plots.Kps"}).status, 0);
}

// ------------------------------------------------------------ replay

TEST(KpsvuReplay, DriverFileReplaysPageByPage) {
  // Two pages, the second with an angle of 45 set. PRS and PCRS draw at that angle while PHS stays
  // level, and the angle is set after PAGEPREP, so it belongs to page 2 alone.
  const std::string text = rt::kps_header() +
                           " PAGEPREP\n"
                           "  1 NEWPEN\n"
                           "0 0 M 3150 0 L 3150 2400 Q\n"
                           "/NOWSIZE  15 def   NOWCHAR\n"
                           "(Title) 1575 2280 PCHS\n"
                           " showpage\n"
                           "%\n"
                           "%%Page: ?  2\n"
                           " PAGEPREP\n"
                           "/NOWANGLE 45.00 def\n"
                           "(Tilted) 630 1200 PRS\n"
                           "(Tilted centred) 945 1200 PCRS\n"
                           "(Left) 330 1200 PHS\n" +
                           rt::kTrailer;
  const kt::Outcome o = rt::kpsvu_on(text);
  EXPECT_EQ(o.console, kNormal);
  EXPECT_EQ(o.status, 0);
  std::vector<std::string> ops;
  for (const rec::Call& c : rec::calls()) {
    // Calls are reduced to short lines so that the whole sequence can be compared at once. The
    // recorded text is cut to nchar, the length the driver was told to draw, and the angle is
    // shown as a whole number.
    std::string s = c.op;
    if (c.op == "PLOT" || c.op == "PEN" || c.op == "FONT") s += " " + std::to_string(c.ipen);
    if (c.op == "CYMBL2")
      s += " " + c.text.substr(0, static_cast<std::size_t>(c.nchar)) + " " + std::to_string(static_cast<int>(c.angle)) +
           (c.center ? " c" : "");
    ops.push_back(s);
  }
  // The order matters: a page start sends the size and then the font, while NOWCHAR sends the font
  // and then the size. Page 1 closes with -999 when page 2 follows, and the last page closes with
  // the 999 of the trailer.
  const std::vector<std::string> expected = {"SETF",
                                             "INIT",
                                             "CSIZ",  // the start
                                             "CSIZ",
                                             "FONT 1",  // page 1
                                             "PEN 1",
                                             "PLOT 3",
                                             "PLOT 2",
                                             "PLOT 2",
                                             "FONT 1",
                                             "CSIZ",
                                             "CYMBL2 Title 0 c",
                                             "PLOT -999",
                                             "CSIZ",
                                             "FONT 1",  // page 2
                                             "CYMBL2 Tilted 45",
                                             "CYMBL2 Tilted centred 45 c",
                                             "CYMBL2 Left 0",
                                             "PLOT 999"};
  EXPECT_EQ(ops, expected);
  const auto sizes = rt::calls_of("CSIZ");
  // Stops the test when the count is wrong, since the lines below index into the list.
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_FLOAT_EQ(sizes[2].height, 15.0f * 0.667f / 612.0f * 479.0f);
  EXPECT_FLOAT_EQ(sizes[3].height, 14.0f * 0.667f / 612.0f * 479.0f);  // each page: the default size
  const auto texts = rt::calls_of("CYMBL2");
  // 1575 of 3300 dots across 639 is about 304.98, and 2280 of 2550 dots up 479 is about 428.28.
  EXPECT_FLOAT_EQ(texts[0].x, 1575.0f / 3300.0f * 639.0f);
  EXPECT_FLOAT_EQ(texts[0].y, 2280.0f / 2550.0f * 479.0f);
}

// Files that the KPS driver wrote replay without a warning, one page end
// per page and the end of plotting at the trailer.
TEST(KpsvuReplay, FilesOfTheKpsDriver) {
  struct Case {
    const char* file;
    int pages;
  };
  for (const Case& c : {Case{"empty.kps", 1}, Case{"landscape.kps", 2}, Case{"portrait.kps", 2}}) {
    const kt::Outcome o = rt::kpsvu_on(kt::slurp(std::string(KESTR_KPS_FILES) + "/" + c.file));
    EXPECT_EQ(o.console, kNormal) << c.file;
    EXPECT_EQ(o.status, 0) << c.file;
    int page_ends = 0;
    for (const rec::Call& p : rt::calls_of("PLOT")) page_ends += p.ipen == -999;
    // The last page is closed by the end of plotting and not by a page end, so a file of two pages
    // has one and a file of one page has none.
    EXPECT_EQ(page_ends, c.pages - 1) << c.file;
    EXPECT_EQ(rec::plots().back(), "0 0 999") << c.file;
    if (c.pages > 1) {
      EXPECT_GT(rt::calls_of("CYMBL2").size(), 3u) << c.file;
    }
  }
}

TEST(KpsvuReplay, DoubleCommaAndUnknownCommandWarnAndGoOn) {
  // Neither problem loses the good part of its line. After the warning "1,,2 M" still moves to 1
  // 2, which is 1 / 3300 * 639 = 0.193636 across, and "3 4 L" is still drawn once frob has been
  // dropped.
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({"1,,2 M", "  frob 3 4 L"}));
  EXPECT_EQ(o.console, console(two_commas("1,,2 M") + unrecognised("frob"), kNormal));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(rec::plots(), (std::vector<std::string>{"0.193636 0.375686 3", "0.580909 0.751373 2", "0 0 999"}));
}

TEST(KpsvuReplay, WarningTextsAreCut) {
  const std::string name(130, 'n');
  // This line is 133 characters and gives two warnings: one for the commas, with the record cut to
  // 121, and one for the run of x as an unknown command, cut to 115.
  const std::string line = "1,," + std::string(130, 'x');
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({name, line}));
  EXPECT_EQ(o.console, console(unrecognised(name.substr(0, 115)) + two_commas(line.substr(0, 121)) +
                                   unrecognised(std::string(130, 'x').substr(0, 115)),
                               kNormal));
}

TEST(KpsvuReplay, ThirtyProblemsAreToleratedTheThirtyFirstEndsTheRun) {
  // Both kinds of problem share one count: 20 unknown names and 10 double commas make the thirty
  // that are still accepted.
  std::vector<std::string> body(20, "bad");
  for (int i = 0; i < 10; ++i) body.push_back("1,,2 M");
  const std::string thirty = rt::kps_page(body);
  kt::Outcome o = rt::kpsvu_on(thirty);
  EXPECT_EQ(o.status, 0);

  body.push_back("last");
  o = rt::kpsvu_on(rt::kps_page(body));
  std::vector<std::string> recs;
  for (int i = 0; i < 20; ++i) recs = recs + unrecognised("bad");
  for (int i = 0; i < 10; ++i) recs = recs + two_commas("1,,2 M");
  // The 31st problem is still reported in full before the line that ends the run.
  recs = recs + unrecognised("last");
  recs.push_back("     Ending run. ***");
  EXPECT_EQ(o.console, console(recs, kFail));
  EXPECT_EQ(o.status, 2);
  // The ten calls are the moves of the ten "1,,2 M" lines, which were replayed although they were
  // warned about.
  EXPECT_TRUE(rt::calls_of("PLOT").size() == 10u);  // no end of plotting
  // With the messages off the end is the same, silent.
  kt::TempDir dir;
  dir.write("plots.kps", rt::kps_page(body));
  o = rt::kpsvu({"plots.kps", "xyznomsgxyz"});
  EXPECT_EQ(o.console, kFail);
}

TEST(KpsvuReplay, TextStrings) {
  struct Case {
    std::string line;
    std::string text;  // drawn
    float x, y;        // at, in dots
    // Rows leave this out unless they expect a warning.
    std::string console = kNormal;
  };
  // A "%" inside a string does not begin a comment, and "%g" must come out as typed, not be used
  // as a format. Inner parentheses are kept, and a number may follow the closing one without a
  // blank. The 131 letters of the last row are the longest string that still leaves room for its
  // ")" within 132 characters.
  const Case cases[] = {
      {"(a\\)b\\\\c) 100 200 PHS", "a)b\\c", 100, 200},
      {"(5% damped) 100 200 PHS", "5% damped", 100, 200},
      {"(%g) 100 200 PHS", "%g", 100, 200},
      {"(a (b) c) 100 200 PHS", "a (b) c", 100, 200},
      // A backslash after the ")" is a name of its own.
      {"(ab)\\ 100 200 PHS", "ab", 100, 200, console(unrecognised("\\"), kNormal)},
      {"(ab\\) 100 200 PHS", "ab", 100, 200},  // an escaped last ")" ends the string
      {"  (x)300 400 PHS", "x", 300, 400},
      {"(" + std::string(131, 'w') + ") 100 200 PHS", std::string(131, 'w'), 100, 200},
  };
  for (const Case& c : cases) {
    const kt::Outcome o = rt::kpsvu_on(rt::kps_page({c.line}));
    EXPECT_EQ(o.console, c.console) << c.line;
    const auto texts = rt::calls_of("CYMBL2");
    ASSERT_EQ(texts.size(), 1u) << c.line;
    EXPECT_EQ(texts[0].text.substr(0, static_cast<std::size_t>(texts[0].nchar)), c.text) << c.line;
    EXPECT_FLOAT_EQ(texts[0].x, c.x / 3300.0f * 639.0f) << c.line;
    EXPECT_FLOAT_EQ(texts[0].y, c.y / 2550.0f * 479.0f) << c.line;
  }
}

// Calls kps_string directly. Both b, the place of the "(", and close, the place of the ")", count
// columns from 1: in "(a\)b\\c)" the text is a)b\c and close is 9. The result is 1 for a string
// found, -1 for one without an end and 0 when only blanks follow the "(".
TEST(KpsvuReplay, TextStringBufferRules) {
  struct Case {
    std::string record;
    int b;
    int result;
    std::string text;
    int close;
  };
  // 249 blanks put the "(" in column 250. The open string then fills the record exactly to column
  // 256, so a scan that ran on past the record would show.
  const std::string at250 = std::string(249, ' ') + "(abc)d";
  const std::string at250_open = std::string(249, ' ') + "(abcdef";
  const Case cases[] = {
      {"(a\\)b\\\\c)", 1, 1, "a)b\\c", 9},
      {"x (a) b) c", 3, 1, "a) b", 8},
      {"(a\\\\)", 1, 1, "a\\", 5},
      {"(\\))", 1, 1, ")", 4},
      {"(abc", 1, -1, "", 0},
      {"(   ", 1, 0, "", 0},
      {"(", 1, 0, "", 0},
      {at250, 250, 1, "abc", 254},
      {at250_open, 250, -1, "", 0},
      // A backslash as the record's last character: the blanks past it.
      {std::string(254, ' ') + "(\\", 255, -1, "", 0},
  };
  for (const Case& c : cases) {
    std::string record = c.record;
    // Records are given to kps_string blank-padded to 256 characters, so a short row ends in
    // blanks and not at its last letter.
    record.resize(256, ' ');
    // The "?" filling shows whether the whole buffer is set: on success the text must be followed
    // by blanks up to 132.
    std::string buffer(132, '?');
    int close = 0;
    EXPECT_EQ(kps_string(record, c.b, buffer, close), c.result) << c.record;
    if (c.result == 1) {
      std::string want = c.text;
      want.resize(132, ' ');
      EXPECT_EQ(buffer, want) << c.record;
      EXPECT_EQ(close, c.close) << c.record;
    }
  }
}

TEST(KpsvuReplay, StringErrors) {
  kt::Outcome o = rt::kpsvu_on(rt::kps_page({"  (no end 100 200 PHS"}));
  EXPECT_EQ(o.console, console({"", " *** Sorry! Cannot handle postscript character string that has no end-paren:",
                                "       (no end 100 200 PHS", ""},
                               kFail));
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(rt::calls_of("CYMBL2").empty());

  const std::string long_line = "(" + std::string(200, 'q');
  o = rt::kpsvu_on(rt::kps_page({long_line}));
  EXPECT_NE(o.console.find("\n    " + long_line.substr(0, 125) + "\n\n"), std::string::npos) << o.console;

  // The string buffer holds 132 characters: a ")" beyond them is not seen.
  o = rt::kpsvu_on(rt::kps_page({"(" + std::string(132, 'w') + ") 100 200 PHS"}));
  // In TextStrings 131 letters pass, because the ")" is then the 132nd character after the "(".
  // Here it is the 133rd.
  EXPECT_NE(o.console.find("has no end-paren:"), std::string::npos) << o.console;

  // Nothing after the "(": a program error.
  o = rt::kpsvu_on(rt::kps_page({"100 200 PHS (   "}));
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos);
}

TEST(KpsvuReplay, CommentsNumbersAndPens) {
  struct Case {
    std::vector<std::string> body;
    std::vector<std::string> plots;  // recorded before the end's "0 0 999"
    std::vector<int> pens;
  };
  // Gives the recorder's text form of a point from dots at 300 per inch, with six significant
  // digits; pt(100, 200, 3) is "19.3636 37.5686 3". The points are compared as text, so the format
  // has to agree with the recorder's.
  auto pt = [&](float x, float y, int pen) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%g %g %d", static_cast<double>(x * 639.0f / 3300.0f),
                  static_cast<double>(y * 479.0f / 2550.0f), pen);
    return std::string(buf);
  };
  // A "%" begins a comment even when it touches the command, and double commas behind it bring no
  // warning. Of three numbers the last two are used. Pen numbers are rounded, with 0.5 and 1.5
  // giving 1 and 2, and the four commands of the mixed row leave just two PEN calls. XCROSS draws
  // its level stroke first and then the upright one, each reaching 0.125 dots to either side.
  const Case cases[] = {
      {{"100 200 M % 1,,2 Q"}, {pt(100, 200, 3)}, {}},
      {{"100 200 M%1,,2 Q"}, {pt(100, 200, 3)}, {}},
      {{"% 1,,2 Q", "  % bad", "100 200 M"}, {pt(100, 200, 3)}, {}},
      {{"100 200 300 M"}, {pt(200, 300, 3)}, {}},
      {{"1 2 S 3 4 D 5 6 P"}, {pt(3, 4, 2), pt(5, 6, 2)}, {}},
      {{"0 NEWPEN -3 NEWPEN 2.6 NEWPEN 7 NEWPEN"}, {}, {3, 7}},
      {{"0.5 NEWPEN 1.5 NEWPEN"}, {}, {1, 2}},
      {{"1000 1000 XCROSS"},
       {pt(1000 - 0.125f, 1000, 3), pt(1000 + 0.125f, 1000, 2), pt(1000, 1000 - 0.125f, 3), pt(1000, 1000 + 0.125f, 2)},
       {}},
  };
  for (const Case& c : cases) {
    const kt::Outcome o = rt::kpsvu_on(rt::kps_page(c.body));
    EXPECT_EQ(o.console, kNormal) << c.body[0];
    std::vector<std::string> want = c.plots;
    // The trailer ends the plot in each of these runs, so its record is added here and left out of
    // the rows.
    want.push_back("0 0 999");
    EXPECT_EQ(rec::plots(), want) << c.body[0];
    std::vector<int> pens;
    for (const rec::Call& p : rt::calls_of("PEN")) pens.push_back(p.ipen);
    EXPECT_EQ(pens, c.pens) << c.body[0];
  }
}

TEST(KpsvuReplay, TooFewNumbersIsAProgramError) {
  // Unlike an unknown name, a command that finds too few numbers is not warned about and passed
  // over; it ends the run with status 2.
  for (const char* line : {"100 M", "L", "5 PHS", "NEWPEN", "1 XCROSS", "1 2 S Q"}) {
    const kt::Outcome o = rt::kpsvu_on(rt::kps_page({line}));
    EXPECT_EQ(o.status, 2) << line;
    EXPECT_NE(o.console.find("*** WOE: abnormal end."), std::string::npos) << line;
    EXPECT_TRUE(rt::calls_of("CYMBL2").empty()) << line;
  }
}

TEST(KpsvuReplay, PendingSizeAngleAndFont) {
  // Turns a character size into the driver's height, so 14 * k is about 7.31.
  const float k = 0.667f / 612.0f * 479.0f;
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({
      "/NOWSIZE 20 def",  // not used before NOWCHAR
      "(a) 100 100 PHS",
      "/NOWSIZE /NOWANGLE 30 45",  // size pending wins: 30 is the size, 45 the angle
      "def NOWCHAR (b) 100 100 PRS", "/NOWFONT (Palatino) def NOWCHAR", "(c) 100 100 PHS",
      "/NOWFONT (Symbol) M",  // the font takes the string; then M has no numbers
  }));
  EXPECT_EQ(o.status, 2);
  // The raw console text is compared here, and it has one blank less at the front than the record
  // lists used with console(). Only the beginning is checked, because the program error's report
  // follows it.
  EXPECT_EQ(o.console.rfind("\n*** Warning: \"Palatino\" is not a valid font name. ***\n\n", 0), 0u) << o.console;
  const auto texts = rt::calls_of("CYMBL2");
  // Texts drawn before the error stay recorded, so three are found although the run failed.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_FLOAT_EQ(texts[0].height, 14.0f * k);
  EXPECT_FLOAT_EQ(texts[1].height, 30.0f * k);
  EXPECT_FLOAT_EQ(texts[1].angle, 45.0f);
  EXPECT_EQ(texts[2].text.substr(0, 1), "c");
}

TEST(KpsvuReplay, FontWarningAndStringKeptForASecondText) {
  // The second PHS brings no string of its own and draws the last one again at the new place.
  const kt::Outcome o = rt::kpsvu_on(rt::kps_page({"/NOWFONT (NoSuchFont) def   NOWCHAR", "(again) 1 1 PHS 2 2 PHS"}));
  EXPECT_EQ(o.console, console({"", " *** Warning: \"NoSuchFont\" is not a valid font name. ***", ""}, kNormal));
  const auto texts = rt::calls_of("CYMBL2");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text.substr(0, 5), "again");
  const auto fonts = rt::calls_of("FONT");
  EXPECT_EQ(fonts.size(), 2u);  // the page's and the warned one's
}

TEST(KpsvuReplay, EndsOfTheReplay) {
  struct Case {
    std::vector<std::string> body;
    bool trailer;
    std::string console;
    int status;
  };
  // Blanks after "SAVEBEG restore" do no harm, and that line ends the replay normally without the
  // rest of the trailer. A file that stops before it gets the message for a file that is not KPS,
  // even after a good page. Command names must match in case, so pageprep is unknown.
  const Case cases[] = {
      // Anything after "SAVEBEG restore" on its line: two unknown names.
      {{"SAVEBEG restore now"},
       false,
       console(unrecognised("SAVEBEG") + unrecognised("restore") + unrecognised("now") + kNotKps, kFail),
       2},
      {{"SAVEBEG restore   "}, false, kNormal, 0},
      {{"pageprep"}, true, console(unrecognised("pageprep"), kNormal), 0},
      {{"100 200 M"}, false, console(kNotKps, kFail), 2},
  };
  for (const Case& c : cases) {
    std::string text = rt::kps_header() + " PAGEPREP\n";
    for (const std::string& l : c.body) text += l + "\n";
    if (c.trailer) text += rt::kTrailer;
    const kt::Outcome o = rt::kpsvu_on(text);
    EXPECT_EQ(o.console, c.console) << c.body[0];
    EXPECT_EQ(o.status, c.status) << c.body[0];
    // The plot is ended only at the trailer.
    const auto plots = rec::plots();
    // Compares two yes-or-no values: the plot must have been ended when the run succeeded and must
    // not have been when it failed. The test for an empty list comes first because back() needs an
    // element.
    EXPECT_EQ(!plots.empty() && plots.back() == "0 0 999", c.status == 0) << c.body[0];
  }
}

TEST(KpsvuReplay, HugeCoordinatesRunClean) {
  // A float holds up to about 3.4E38, so 1E38 times 639 would already overflow if the scaling
  // multiplied before it divided. The test asks for a normal end and leaves the points drawn open.
  for (const char* line : {"0 -1E30 M 1E30 1E30 Q", "(a) 1E30 100 PHS", "-1E38 1E38 M 1E38 -1E38 L"}) {
    kt::Outcome o = rt::kpsvu_on(rt::kps_page({line}));
    EXPECT_EQ(o.status, 0) << line;
    // Without a font: the text and page commands before any PAGEPREP.
    o = rt::kpsvu_on(rt::kps_header() + line + "\n" + rt::kTrailer);
    EXPECT_EQ(o.status, 0) << line;
  }
}

// The replay's status mapping: an integer beyond 32 bits is a platform
// status it does not know.
TEST(KpsvuStatus, IntegerOutOfRangeEndsTheRun) {
  const std::string report =
      kt::records({"", " *** Sorry!  But the IOERR subroutine in KESTRLIB needs to be",
                   "     modified to recognize GNU C++ s i/o error # =", "     6102.  Ending run. ***", ""}) +
      "\n" + kFail;
  // 3000000000 is above 2147483647, the largest 32-bit integer. The number is met during the
  // header check, before the driver is started, and unlike a /DPI of 0 it is not passed over.
  kt::Outcome o = rt::kpsvu_on(rt::kps_page({}, "/DPI 3000000000 def"));
  EXPECT_EQ(o.console, report);
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(rec::calls().empty());  // no graphics started

  // The second value is one below the smallest 32-bit integer, and the third has 20 digits, the
  // most that are still read as a number.
  for (const char* item : {"3000000000", "-2147483649", "99999999999999999999"}) {
    o = rt::kpsvu_on(rt::kps_page({std::string(item) + " 0 M"}));
    EXPECT_EQ(o.console, report) << item;
    // The run stops at the number itself, so neither the move nor an end of plotting is recorded.
    EXPECT_EQ(rec::plots(), std::vector<std::string>{}) << item;
  }
  // 21 digits and more are text, an unknown command.
  const std::string digits21(21, '9');
  o = rt::kpsvu_on(rt::kps_page({digits21}));
  EXPECT_EQ(o.console, console(unrecognised(digits21), kNormal));
}

}  // namespace
