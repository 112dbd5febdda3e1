// The built programs given odd command lines and inputs, as a user might:
// each run ends by itself within a few seconds with exit status 0 or 2,
// writes on standard error only the causes of a failed run (lines that
// begin with the program's name) and szlp's pause notices, and creates or
// changes nothing outside its working folder (nor, inside it, the files it
// was not asked to write).
#include "tests/support/files/robust.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Feeds pseudo-random command lines and input to the three built programs and gathers all that
// goes wrong in a run into one text, which must be empty. Every run gets a parent folder with the
// work folder W inside it; snapshots of both are taken once the files are laid out and compared
// again after the program ends. run_faults() judges exit status and standard error for all three
// programs, while the checks on files differ between plotters and partix. Each test draws from one
// engine with a fixed seed, so an added or removed draw changes every later case.
const std::string kPzlp = KESTR_BIN_DIR "/plotter/pzlp";
const std::string kSzlp = KESTR_BIN_DIR "/plotter/szlp";
const std::string kPartix = KESTR_BIN_DIR "/splitter/partix";
// partix gets this many runs and the plotter test twice as many, shared between two programs.
constexpr int kRuns = 40;
constexpr unsigned kTimeout = 5;  // seconds; far more than any run needs

// ERR without the lines of szlp's pauses on a screen that shows nothing,
// which any run may write.
std::string without_pause_notices(const std::string& err, const std::string& program) {
  // A notice reads, for example, "szlp: page 12 shown nowhere: press Enter to go on". The page
  // number is what stands between head and tail.
  const std::string head = program + ": page ";
  const std::string tail = " shown nowhere: press Enter to go on";
  std::string out;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    // end is moved past the newline, or to the end of the text when the last line has none, so the
    // loop always advances and no byte is lost.
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    const std::size_t t = line.find(tail);
    // All of the line must match: head at its start, nothing but a newline after tail, and at
    // least one digit and only digits between them. For page 12 of szlp, head is 11 characters
    // long and t is 13, which is also the first non-digit. A line without a page number has t ==
    // head.size() and is kept.
    const bool notice = line.compare(0, head.size(), head) == 0 && t != std::string::npos &&
                        line.substr(t) == tail + "\n" && line.find_first_not_of("0123456789", head.size()) == t &&
                        t > head.size();
    if (!notice) out += line;
    at = end;
  }
  return out;
}

// Whether ERR is nothing but lines that begin with "PROGRAM: ".
bool only_causes(const std::string& err, const std::string& program) {
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    // The 2 is the length of ": ". A last line without its newline is refused too, so a message
    // broken off halfway counts as a fault. Empty text passes.
    if (end == std::string::npos || err.compare(at, program.size() + 2, program + ": ") != 0) return false;
    at = end + 1;
  }
  return true;
}

// The run's own faults: a kill, another exit status, anything on stderr but
// the causes of a failed run.
std::string run_faults(const kt::ProgramRun& r, const std::string& exe) {
  // Stays empty for a good run; otherwise it gets one line per fault, so that callers can append
  // their own.
  std::string fault;
  // The timeout shows up as the status of a death by SIGALRM. It is tested first, or it would be
  // reported as just another exit status.
  if (r.status == 128 + SIGALRM)
    fault += "still running after " + std::to_string(kTimeout) + " s\n";
  else if (r.status != 0 && r.status != 2)
    fault += "exit status " + std::to_string(r.status) + "\n";
  // The programs begin their messages with the bare name, so ".../plotter/pzlp" is cut down to
  // "pzlp".
  const std::string program = exe.substr(exe.rfind('/') + 1);
  const std::string err = without_pause_notices(r.err, program);
  // Causes are accepted only with status 2: a run that ends with 0 may write nothing here but
  // pause notices. Status 2 with empty standard error is no fault.
  if (!err.empty() && (r.status != 2 || !only_causes(err, program)))
    fault += "standard error: " + kt::printable(err) + "\n";
  return fault;
}

// Each case goes to pzlp and to szlp in turn.
TEST(RobustPlotters, OddCommandLinesEndCleanly) {
  // The engine runs on from case to case, so run i can be repeated only by drawing all the cases
  // before it as well.
  std::mt19937 rng(4711);
  for (int i = 0; i < 2 * kRuns; ++i) {
    const kt::PlotterCase c = kt::plotter_case(rng);
    // Even runs go to pzlp and odd ones to szlp, 40 cases for either.
    const std::string& exe = i % 2 == 0 ? kPzlp : kSzlp;
    kt::TempDir parent;
    // The work folder lies one level down so that a file written through ".." lands in parent,
    // where the second snapshot can show it.
    const std::string work = parent.file("W");
    fs::create_directory(work);
    kt::plotter_folder(c, parent.path(), work);
    // Both snapshots must wait until plotter_folder() has laid out the case, or its own files
    // would look like changes made by the program.
    const auto before = kt::snapshot(work);
    const auto above = kt::snapshot(parent.path(), "W");

    const kt::ProgramRun r = kt::run_program(exe, c.args, work, kt::screen_options("none", c.input, kTimeout));
    // The runner's own files for the standard streams are gone by now.
    std::string fault = run_faults(r, exe) + kt::plotter_faults(c, r.out, before, kt::snapshot(work), above,
                                                                kt::snapshot(parent.path(), "W"));
    EXPECT_EQ(fault, "") << exe << " run " << i << "\n" << c.describe() << "\nconsole:\n" << kt::printable(r.out);
  }
}

// ---------------------------------------------------------------- partix

class PartixGen {
 public:
  // The engine is held by reference and must outlive the generator; the path is copied.
  PartixGen(std::mt19937& rng, const std::string& parent) : rng_(rng), parent_(parent) {}

  // The engine's numbers are the same everywhere; a library's distributions need not be.
  int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  // below(100) gives 0 to 99, so chance(40) holds for 0 to 39, 40 values out of 100.
  bool chance(int percent) { return below(100) < percent; }
  // V must not be empty, as below(0) would divide by zero. The result refers into V: when V is a
  // temporary list, it has to be copied or used within the same expression, as the callers here
  // do.
  const std::string& any(const std::vector<std::string>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
  // One of V cut into words at SEP.
  std::vector<std::string> any(const std::vector<std::string>& v, char sep) {
    // Starting with one empty word means text without SEP comes back whole: "IN.ALL" gives one
    // word, "VMS.TOC = IN.ALL" cut at blanks gives three. Two separators in a row would give an
    // empty word between them.
    std::vector<std::string> words{""};
    for (char c : any(v)) {
      if (c == sep)
        words.emplace_back();
      else
        words.back() += c;
    }
    return words;
  }

  // A subfile name: most stay in the folder, many try to leave it.
  std::string name() {
    // LINK.TXT, SUBL, PIPE.TXT, DIR.TXT, EXIST.TXT and SUB are laid out by the test below, so
    // these names must change together with it. The lower-case twins try the same entries in other
    // letters.
    static const std::vector<std::string> names = {"A.FOR",
                                                   "b.dat",
                                                   "X.COM;3",
                                                   "SUB/IN.TXT",
                                                   "SUB\\D.TXT",
                                                   "../ESC.TXT",
                                                   " ../ESC2.TXT",
                                                   "SUB\\..\\..\\ESC3.TXT",
                                                   "A/../../ESC4.TXT",
                                                   "SUB/../../ESC5.TXT",
                                                   "C:X.TXT",
                                                   "LINK.TXT",
                                                   "link.txt",
                                                   "SUBL/X.TXT",
                                                   "subl/y.txt",
                                                   "NODIR/X.TXT",
                                                   "",
                                                   ".",
                                                   "..",
                                                   "...",
                                                   "   ",
                                                   "IN.ALL",
                                                   "in.all",
                                                   "T.TOC",
                                                   "EXIST.TXT",
                                                   "A\001B.TXT",
                                                   "\xc3\xa9.TXT",
                                                   "A B.TXT",
                                                   "A..B",
                                                   "SUB/",
                                                   "SUB//X.TXT",
                                                   "./X.TXT",
                                                   "X.TXT/",
                                                   "SUB/.",
                                                   "SUB",
                                                   "..\\ESC6.TXT",
                                                   "\\ESC7.TXT",
                                                   "/",
                                                   "~/X.TXT",
                                                   "A\tB.TXT",
                                                   "SUBL",
                                                   "SUBL/../X.TXT",
                                                   "SUB/../X.TXT",
                                                   "X.TXT\r",
                                                   "PARTIX.OUT",
                                                   "PIPE.TXT",
                                                   "pipe.txt",
                                                   "DIR.TXT",
                                                   "/dev/null",
                                                   "SUB/PIPE.TXT"};
    // Half of all names are plain ones, so that many inputs get as far as writing subfiles.
    if (chance(50)) return any({"A.FOR", "b.dat", "X.COM;3", "SUB/IN.TXT", "SUB\\D.TXT", "EXIST.TXT", "Y.INC"});
    // 200 to 499 letters and the extension make 204 to 503 characters, on both sides of the 255
    // bytes that common file systems allow for a name.
    if (chance(5)) return std::string(static_cast<std::size_t>(200 + below(300)), 'N') + ".TXT";
    // An absolute path into the parent folder; a file made there shows up in the snapshot of that
    // folder.
    if (chance(4)) return parent_ + "/ABS.TXT";
    return any(names);
  }

  // Five headers in eight are a caret and the name; the other three forms get one in eight each.
  std::string header() {
    const std::string n = name();
    switch (below(8)) {
      case 0:
        return "^." + n;
      case 1:
        return "^..." + n;
      case 2:
        return "^ " + n;
      default:
        return "^" + n;
    }
  }

  // Some of these lines begin with a caret, so the body of a subfile can hold what looks like a
  // header or an end mark. The string with a NUL inside is given its length, as it would otherwise
  // stop after the first letter.
  std::string line() {
    static const std::vector<std::string> lines = {
        "      PROGRAM A",
        "",
        "   ",
        "      SAVE /BLK/",
        "      save",
        "      INCLUDE 'X.INC'",
        "      include 'sub/y.for/list' ! c",
        "      INCLUDE ''",
        "      INCLUDE 'A",
        "      INCLUDE '[DIR]B.FOR;2'",
        "      SAVE",
        "C     a comment",
        "x\ty",
        "\x01\x02\x7f",
        "\xc3\xa9t\xc3\xa9 \xff\xfe",
        std::string("a\0b", 3),
        "^",
        "^^",
        "trailing blanks   ",
        "\r",
        "$ SET DEFAULT [.SUB]",
        "      include \"q.inc\"",
    };
    if (chance(6)) {
      std::string s;
      // k is drawn once, in the loop's first part; the line gets 130 to 3129 characters, about one
      // in ten of them a blank.
      for (int i = 0, k = 130 + below(3000); i < k; ++i) s += static_cast<char>(chance(10) ? ' ' : 'a' + below(26));
      return s;
    }
    // The literal is in two pieces because a hex escape takes in every hex digit that follows:
    // joined up, the first letters of "after" would become part of it.
    if (chance(3))
      return "\x1a"
             "after a Ctrl-Z";
    return any(lines);
  }

  std::string input() {
    std::string s;
    // One line ending is chosen for the whole input, CR LF in a fifth of the cases.
    const std::string eol = chance(20) ? "\r\n" : "\n";
    if (chance(40)) s += any({"VAX/VMS ", "PC/DOS ", "EDT ", "VAX/VMS", "pc/dos "}) + eol;
    // nf, like nb and nl below, is drawn once before its loop; a draw in the condition would
    // change the limit at every turn. nf is 0 to 5, so an input may hold no subfile at all.
    for (int f = 0, nf = below(6); f < nf; ++f) {
      for (int b = 0, nb = below(2); b < nb; ++b) s += eol;
      // Now and then an ordinary line stands where a header belongs.
      s += chance(5) ? line() : header();
      s += eol;
      for (int l = 0, nl = below(6); l < nl; ++l) s += line() + eol;
      // Every subfile but the last is closed by an end mark; the last goes without one in about 30
      // of 100 inputs.
      if (f + 1 < nf || chance(70)) s += any({"^", "^END", "^end", "^ ", "^\t"}) + eol;
    }
    // Taking off the last character leaves the final line without its newline, or with a lone CR
    // after CR LF. The input can be empty here, and pop_back() on an empty string is undefined.
    if (chance(10) && !s.empty()) s.pop_back();
    return s;
  }

  // Three in five command lines are ordinary calls cut at blanks. The rest come from forms, which
  // also holds an empty command line, the input named as its own output, and pipes, folders and
  // devices in place of files.
  std::vector<std::string> args() {
    static const std::vector<std::vector<std::string>> forms = {{"T.TOC", "=", "IN.ALL"},
                                                                {"T.TOC", "IN.ALL"},
                                                                {"IN.ALL"},
                                                                {"IN.ALL", "UPPER"},
                                                                {"upcase", "t.toc=in.all"},
                                                                {"IN.ALL", "=", "IN.ALL"},
                                                                {"in.all", "IN.ALL"},
                                                                {"=", "IN.ALL"},
                                                                {"="},
                                                                {},
                                                                {"NOFILE.ALL"},
                                                                {"T.TOC", "=", "IN.ALL", "!", "x"},
                                                                {"SUB", "=", "IN.ALL"},
                                                                {"T.TOC", "=", "SUB"},
                                                                {"T.TOC = IN.ALL"},
                                                                {"A", "B", "C", "D"},
                                                                {"T.TOC", "=", "IN.ALL", "UPPERCASE"},
                                                                {"\x01", "\xc3\xa9", "IN.ALL"},
                                                                {"", "IN.ALL"},
                                                                {"T.TOC", "==", "IN.ALL"},
                                                                {"EXIST.TXT", "IN.ALL"},
                                                                {"T.TOC,IN.ALL"},
                                                                {"!", "IN.ALL"},
                                                                {"PIPE.TXT"},
                                                                {"T.TOC", "=", "DIR.TXT"},
                                                                {"PIPE.TXT", "=", "IN.ALL"},
                                                                {"DIR.TXT", "IN.ALL"},
                                                                {"/dev/null", "=", "IN.ALL"},
                                                                {"T.TOC", "=", "/dev/zero"}};
    if (chance(60)) return any({"T.TOC=IN.ALL", "IN.ALL", "T.TOC IN.ALL", "IN.ALL UPPER", "VMS.TOC = IN.ALL"}, ' ');
    // A copy, because the next line may put a word in front and the static table must stay as it
    // is for later runs.
    std::vector<std::string> a = forms[static_cast<std::size_t>(below(static_cast<int>(forms.size())))];
    if (chance(5)) a.insert(a.begin(), std::string(static_cast<std::size_t>(600 + below(600)), 'Y'));
    return a;
  }

 private:
  // A reference, not a copy: a generator is made anew for every run, and with its own engine each
  // would draw the same case.
  std::mt19937& rng_;
  std::string parent_;
};

// The brackets make an empty argument visible: "" and "IN.ALL" come out as " [] [IN.ALL]".
std::string args_text(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += " [" + kt::printable(a) + "]";
  return s;
}

TEST(RobustPartix, OddInputsEndCleanlyInsideTheFolder) {
  std::mt19937 rng(1789);
  for (int i = 0; i < kRuns; ++i) {
    kt::TempDir parent;
    const std::string work = parent.file("W");
    fs::create_directory(work);
    fs::create_directory(work + "/SUB");
    fs::create_directory(parent.file("OUTDIR"));
    // Targets for the two symlinks below. Writing through LINK.TXT would change VICTIM.TXT, and
    // writing through SUBL would put a file into OUTDIR, both outside W. The link targets are
    // relative to W, where the links stand.
    kt::spit(parent.file("VICTIM.TXT"), "outside the folder\n");
    fs::create_symlink("../VICTIM.TXT", work + "/LINK.TXT");
    fs::create_symlink("../OUTDIR", work + "/SUBL");
    kt::spit(work + "/" + kt::kBystander, "never named\n");
    kt::spit(work + "/EXIST.TXT", "an earlier subfile\n");
    // Names that are no regular file: opening one must not wait for the other end.
    ::mkfifo((work + "/PIPE.TXT").c_str(), 0644);
    ::mkfifo((work + "/SUB/PIPE.TXT").c_str(), 0644);
    fs::create_directory(work + "/DIR.TXT");
    PartixGen g(rng, parent.path());
    // Input is drawn before the arguments; swapping the two would change every case.
    const std::string input = g.input();
    kt::spit(work + "/IN.ALL", input);
    const std::vector<std::string> args = g.args();
    // IN.ALL has to be in place by now, because before.at() further down throws for a name that is
    // not in the snapshot.
    const auto before = kt::snapshot(work);
    const auto above = kt::snapshot(parent.path(), "W");

    const kt::ProgramRun r = kt::run_program(kPartix, args, work, "", kTimeout);
    std::string fault = run_faults(r, kPartix);
    if (kt::snapshot(parent.path(), "W") != above) fault += "the folder above the work folder changed\n";
    const auto after = kt::snapshot(work);
    // The input, the symlinks and the file never named stay as they were.
    for (const std::string n : {"IN.ALL", "LINK.TXT", "SUBL", "PIPE.TXT", "DIR.TXT", kt::kBystander}) {
      // An entry that is gone counts as changed. These names must stay as they were even when the
      // input or the command line asks to write to them; EXIST.TXT is not in the list, since a
      // subfile of that name may replace it.
      auto a = after.find(n);
      if (a == after.end() || a->second != before.at(n)) fault += n + " changed\n";
    }
    EXPECT_EQ(fault, "") << "run " << i << "\nargs:" << args_text(args) << "\nIN.ALL: [" << kt::printable(input)
                         << "]\nconsole:\n"
                         << kt::printable(r.out);
  }
}

}  // namespace
