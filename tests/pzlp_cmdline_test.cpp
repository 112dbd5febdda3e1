// The plotter's command line, run as a user runs the built pzlp.
#include <filesystem>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

// Runs the built plotter as a separate process in a fresh temporary folder and compares its exit
// status, console text and standard error with what is expected. Runs that need data first call
// data_file, which writes the input from inside the test process, and the child then finds it by
// name in its working folder. Files are written under upper-case names while most words are given
// in lower case, so these runs also depend on the plotter folding names to upper case. A refused
// or failed run, and a request for help, ends with status 2; a plotted one ends with 0.
const std::string kPzlp = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";
// Ends the message line, leaves one blank line and gives the return code. The long help has no
// such blank line, so its test spells out its own ending.
const std::string kErrorEnd = "\n\nReturn code 2\n";

// Writes a small blocked-binary data file NAME in DIR.
void data_file(const kt::TempDir& dir, const std::string& name) {
  // The library state is reset and then set up by LIBINI before write_bbf uses it, all in the
  // test's own process; the plotter run later shares nothing with it but the file. The five LIBINI
  // arguments are not read afterwards.
  kt::fresh();
  kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    kt::BbfContent c;
    c.values = {1.0f, 2.0f, 3.0f};
    kt::write_bbf(dir.file(name), c);
  });
}

TEST(PzlpCommandLine, NoArgumentsGiveTheLongHelp) {
  kt::TempDir dir;
  auto r = kt::run_program(kPzlp, {}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.rfind("\n\n    ZELPAR will plot time series data from the KESTR programs.  There\n", 0), 0u) << r.out;
  const std::string tail = "\n       $ HELP ZELPAR    and   $ HELP KESTR\nReturn code 2\n";
  // Without this stop, output shorter than the tail would make the unsigned subtraction below wrap
  // around, and substr would throw instead of giving a readable failure.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(r.err, "");
}

TEST(PzlpCommandLine, ErrorsAndHelp) {
  struct C {
    std::vector<std::string> args;
    std::string out;
  };
  // Each text is the whole console output, so an extra message fails the row too. No DATA.R01 is
  // written for the row with 10.0 and 5.0, which expects only the complaint about 5.0 and nothing
  // about the file.
  const C cases[] = {
      {{"HELP"}, "\n    For more information about ZELPAR, use $HELP ZELPAR  and  $HELP KESTR." + kErrorEnd},
      {{"@nofile.cmd"},
       "\n | <about to read input from the @-file named: NOFILE.CMD:>\n"
       "    C++ error number  6416 has occured.\n"
       "\n\n*** Sorry, cannot open the file named NOFILE.CMD.\n"
       "\n*** WOE: abnormal end.\n    Ending run in subroutine WOE.\n\nReturn code 2\n"},
      {{"nofile.bbf"},
       "\n*** no such file: NOFILE.BBF\n\n*** Sorry, but ZELPAR cannot handle file name =NOFILE.BBF" + kErrorEnd},
      {{"data.r01", "10.0", "5.0"}, "\n*** Sorry, but ZELPAR cannot intrepret: 5.0" + kErrorEnd},
      {{"title.ttl"},
       "\n*** Sorry, but ZELPAR can only plot time series from\n"
       "    blocked-binary format data files. ***" +
           kErrorEnd},
  };
  // The first word labels the failures, so every row needs at least one argument; the run with
  // none has its own test above.
  for (const C& c : cases) {
    kt::TempDir dir;
    // With this file present, title.ttl is refused for its kind and not as a missing file.
    dir.write("TITLE.TTL", "A title\n");
    auto r = kt::run_program(kPzlp, c.args, dir.path());
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(PzlpCommandLine, UnsupportedRealMarkerEndsTheRun) {
  kt::TempDir dir;
  data_file(dir, "ODD.R01");
  // Word 2 of the first real header block: the IEEE -3.0E-39 pattern.
  std::string bytes = dir.read("ODD.R01");
  const char marker[] = {'\xC8', '\xAA', '\x20', '\x80'};
  // Byte 512 starts the second 512-byte block, and 4 more bytes skip its first word. The length 4
  // is passed because marker has no closing null, and replacing 4 bytes by 4 keeps everything
  // after them in place.
  bytes.replace(512 + 4, 4, marker, 4);
  dir.write("ODD.R01", bytes);
  auto r = kt::run_program(kPzlp, {"odd.r01"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate "
                       "trace-back here.\n\n    Ending run in subroutine WOE.\n\nReturn code 2\n"),
            std::string::npos)
      << r.out;
  // The run must stop before the banner is printed.
  EXPECT_EQ(r.out.find("ZELPAR."), std::string::npos);
  EXPECT_EQ(r.err, "pzlp: ODD.R01: its reals are marked by the IEEE -3.0E-39, a real format that is not supported\n");
}

// "@" files nested beyond the scanner's stack: its program-error report on
// the console, and on standard error the "@" item that found no room.
TEST(PzlpCommandLine, AtFilesBeyondTheInputStack) {
  struct Case {
    const char* what;
    std::string folder;  // of the "@" files, "" or ending in "/"
    int files;           // F1.TMP names F2.TMP, ...; the last names the data file
    // This is the entire standard error expected, and an empty one also marks the row as a run
    // that must plot. The third row has only 41 files, well under 64, so it is the length of the
    // names that stops it.
    std::string err;
  } cases[] = {
      {"64 nested files", "", 64, ""},
      {"65 nested files", "", 65, "pzlp: F64.TMP: line 1: \"@F65.TMP\" would be the 65th nested \"@\" file; 64 fit\n"},
      {"names that fill the stack's text", "D1234567/E1234567/", 41,
       "pzlp: D1234567/E1234567/F40.TMP: line 1: \"@D1234567/E1234567/F41.TMP\" would take the names of the nested "
       "\"@\" files past the 1024 characters kept for them\n"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    data_file(dir, "DATA.R01");
    if (!c.folder.empty()) std::filesystem::create_directories(dir.file(c.folder));
    // Builds a chain: with 64 files, F1.TMP holds "@F2.TMP", F63.TMP holds "@F64.TMP" and F64.TMP
    // holds "data.r01". With 65, the item in F64.TMP is the one refused, which is why the message
    // names that file. The folder is repeated in each item, so it counts towards the text limit at
    // every level.
    for (int k = 1; k <= c.files; ++k)
      dir.write(c.folder + "F" + std::to_string(k) + ".TMP",
                k < c.files ? "@" + c.folder + "F" + std::to_string(k + 1) + ".TMP\n" : std::string("data.r01\n"));
    auto r = kt::run_program(kPzlp, {"@" + c.folder + "F1.TMP"}, dir.path());
    EXPECT_EQ(r.err, c.err) << c.what;
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 0) << c.what;
    } else {
      EXPECT_EQ(r.status, 2) << c.what;
      // The console report is the same for both limits; only standard error tells which one was
      // hit.
      EXPECT_NE(r.out.find("\n*** Program error in subroutine ATPUSH/ATSCAN.  Need more work space\n"),
                std::string::npos)
          << c.what;
    }
  }
}

TEST(PzlpCommandLine, GoodDataFileIsPlotted) {
  kt::TempDir dir;
  data_file(dir, "DATA.R01");
  // The comma after 0.0 is accepted as part of the list, and the second number is the larger one,
  // unlike the refused pair 10.0 and 5.0 above.
  auto r = kt::run_program(kPzlp, {"data.r01", "0.0,", "10.0"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\n"
            "    ZELPAR.\n"
            "    Time series plotting program for KESTR data,\n"
            "    16jan92 version.\n"
            "\n"
            "    Output plot file = " +
                dir.path() + "/plots.kps\n \n");
  EXPECT_EQ(r.err, "");
}

TEST(PzlpCommandLine, RunMessagesAndContinuation) {
  kt::TempDir dir;
  data_file(dir, "DATA.R01");
  // The "&" makes the run take further words from the text given last, here the data file's name.
  // RUN.MSG echoes that line after a bar and then notes the end of the input.
  auto r = kt::run_program(kPzlp, {"run.msg", "=", "&"}, dir.path(), "data.r01\n");
  EXPECT_EQ(r.status, 0);
  // Only the notice stays on the console. The banner and plot file name move to RUN.MSG, where
  // each line is indented one column further.
  EXPECT_EQ(r.out, "    Run messages will be written to RUN.MSG\n \n");
  EXPECT_EQ(dir.read("RUN.MSG"),
            "\n"
            "     The ZELPAR command line:\n"
            "     RUN.MSG = &\n"
            " \n"
            "  | data.r01\n"
            "  | <end of input file.>\n"
            "\n"
            "\n"
            "     ZELPAR.\n"
            "     Time series plotting program for KESTR data,\n"
            "     16jan92 version.\n"
            "\n"
            "     Output plot file = " +
                dir.path() + "/plots.kps\n");
}

}  // namespace

// Font words: each edition knows the fonts of the driver it links (pzlp the
// KPS driver's PostScript and stroke-font names, szlp the screen driver's
// "modern" besides them).  An accepted word lets the run reach the banner
// and the plot.
TEST(PzlpCommandLine, FontWordsOfEachEdition) {
  // One folder serves all the runs, so a plots.kps left by an earlier word would prove nothing
  // about a later one; status and console text decide instead.
  kt::TempDir dir;
  data_file(dir, "DATA.R01");
  struct Case {
    std::string word;
    bool pzlp, szlp;
  };
  // Case does not matter, as the two spellings of courier and modern show, but the name must be
  // complete: Times is refused where Times-Roman is accepted.
  const Case cases[] = {
      {"Times-Roman", true, true}, {"COURIER", true, true}, {"courier", true, true}, {"ZapfDingbats", true, true},
      {"Palatino", true, true},    {"romcom", true, true},  {"SIMPLE", true, true},  {"m03com", true, true},
      {"modern", false, true},     {"MODERN", false, true}, {"Times", false, false}, {"NOSUCHFONT", false, false},
  };
  for (const Case& c : cases) {
    for (const std::string program : {"pzlp", "szlp"}) {
      SCOPED_TRACE(program + " " + c.word);
      auto r = kt::run_program(std::string(KESTR_BIN_DIR) + "/plotter/" + program, {"data.r01", c.word}, dir.path(),
                               kt::screen_options("none"));
      const bool accepted = program == "pzlp" ? c.pzlp : c.szlp;
      EXPECT_EQ(r.status, accepted ? 0 : 2);
      // The refusal quotes the word in upper case, so Times is expected back as TIMES. Subtracting
      // 32 turns an ASCII small letter into its capital, and digits and hyphens are left alone.
      std::string upper = c.word;
      for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      EXPECT_EQ(r.out.find("    ZELPAR.\n") != std::string::npos, accepted) << r.out;
      // Comparing the two truth values checks both directions: a refused word must give exactly
      // this text and nothing more, and an accepted one must not.
      EXPECT_EQ(r.out == "\n*** Sorry, but ZELPAR cannot intrepret: " + upper + "\n\nReturn code 2\n", !accepted)
          << r.out;
    }
  }
}
