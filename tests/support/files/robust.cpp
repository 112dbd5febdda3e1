/*
 * Makes random command lines and input files for a plotter run, prepares the folders it runs in,
 * and judges what it left behind. plotter_case draws a case through Gen, whose wild percentage
 * sets how often an item is odd instead of plausible. plotter_folder then lays out the fixed files
 * and the case's own; it has to run before the first snapshot, or its files would count as the
 * run's work. plotter_faults compares snapshots from before and after the run, both in the work
 * folder and above it, and returns one line for each fault, or an empty string.
 */
#include "tests/support/files/robust.hpp"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "lib/lunsubs.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace kt {

namespace {

// Draws everything from the caller's engine, which it holds by reference, so the engine must
// outlive it. Each draw moves the engine on: adding or removing one changes all that a given seed
// produces afterwards.
class Gen {
 public:
  explicit Gen(std::mt19937& rng) : rng_(rng) {}

  // The engine's numbers are the same everywhere; a library's distributions need not be.
  int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  // 0 is never true and 100 always is, yet both still use up a draw.
  bool chance(int percent) { return below(100) < percent; }
  // Returns a reference into v. When v is a temporary list, the result has to be copied within the
  // same expression, as the callers here do. An empty v would make below() divide by zero.
  template <class T>
  const T& any(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }

  // TEXT with each letter in a random case.
  std::string odd_case(std::string text) {
    // A letter flips with a chance of 30 percent, so many names stay as given: "D1.R01" has two
    // letters and is unchanged in 0.7 x 0.7 = 49 percent of draws. The casts to unsigned char are
    // needed because texts may hold bytes above 0x7f, for which a negative char is not a valid
    // argument.
    for (char& c : text) {
      if (std::isalpha(static_cast<unsigned char>(c)) && chance(30))
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    }
    return text;
  }

  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + below(10));
    return s;
  }

  // Half the results come from the table, which mixes valid forms with near misses and with values
  // at or past numeric ranges, such as 2147483648, one above the largest 32-bit signed integer.
  // The other half is put together from optional parts.
  std::string number() {
    static const std::vector<std::string> odd = {"0",
                                                 "-0",
                                                 "+1",
                                                 "1.",
                                                 ".5",
                                                 "-.5",
                                                 "1e3",
                                                 "1E+3",
                                                 "1.5e-3",
                                                 "1e39",
                                                 "-1e39",
                                                 "1e-46",
                                                 "3.4028236e38",
                                                 "1d2",
                                                 "1D0",
                                                 "0x1A",
                                                 "1.2.3",
                                                 "--2",
                                                 "+-1",
                                                 "1e",
                                                 "e1",
                                                 ".",
                                                 "-",
                                                 "+",
                                                 "12345678901234567890",
                                                 "2147483648",
                                                 "-2147483649",
                                                 "NaN",
                                                 "INF",
                                                 "1_000",
                                                 "5%",
                                                 "10.0",
                                                 "5.0",
                                                 "-12345",
                                                 "-12345.0",
                                                 "0.25",
                                                 "2.0E0",
                                                 "1.0E-38",
                                                 "-3.0E-39",
                                                 "9999999999.9"};
    if (chance(50)) return any(odd);
    std::string s;
    if (chance(30)) s += chance(50) ? "-" : "+";
    // Zero digits are allowed here and in the parts below, so forms such as ".", "12." or "3e-"
    // can arise.
    s += digits(below(6));
    if (chance(60)) s += "." + digits(below(5));
    if (chance(30)) s += std::string(1, "eEdD"[below(4)]) + (chance(40) ? "-" : "") + digits(below(4));
    // An empty text or a lone sign gets a digit, so the assembled form is never blank.
    if (s.empty() || s == "-" || s == "+") s += "7";
    // Replaces the number with one of 51 to 80 characters: 30 to 59 digits, a point and 20 more
    // digits.
    if (chance(5)) s = digits(30 + below(30)) + "." + digits(20);
    return s;
  }

  // The table mixes names that plotter_folder creates (D1.R01, the pipe PIPE.R01, the folder
  // DIR.R01) with missing ones and with odd paths, so a change to the names there should be
  // matched here.
  std::string name() {
    static const std::vector<std::string> names = {
        "D1.R01",       "d2.r01",    "EDA.R01",     ".R02",           ".r01",          "eda",
        "TITLE.TTL",    "title.ttl", "NOFILE.R01",  "../OUTSIDE.R01", "../nofile.r01", "sub/../D1.R01",
        "./D1.R01",     "D1.R01;3",  "C:D1.R01",    "[dir]eda.r01",   "\\D1.R01",      "D\x01.R01",
        "\xc3\xa9.R01", "EDA.",      "D1..R01",     "/D1.R01",        "D1.R01/",       "..",
        "*.R01",        "D?.R01",    "EDA.R01.R02", "NODIR/D1.R01",   "A.CMD",         "D2.R01",
        "PIPE.R01",     "DIR.R01",   "pipe.r01",    "BAD.R01",        "/dev/zero"};
    std::string n = any(names);
    // Swaps the name for one of 60 to 179 characters plus ".R01"; about one character in ten is a
    // slash, which breaks it into path parts of uneven length.
    if (chance(5)) {
      n.clear();
      for (int i = 0, k = 60 + below(120); i < k; ++i) n += static_cast<char>(chance(10) ? '/' : 'A' + below(26));
      n += ".R01";
    }
    return odd_case(n);
  }

  // Names for command files: some that a case may supply, some missing, some of the wrong type,
  // and the pipe and folder that plotter_folder makes.
  std::string at_item() {
    static const std::vector<std::string> items = {
        "@A.CMD",    "@b.cmd",    "@C.CMD",     "@NOFILE.CMD", "@",       "@@A.CMD", "@.CMD",
        "@A",        "@B",        "@TITLE.TTL", "@D1.R01",     "@a.cmd,", "@C.CMD(", "@../nofile.cmd",
        "@PIPE.CMD", "@pipe.cmd", "@DIR.CMD",   "@/dev/zero",  "@BAD.R01"};
    std::string a = any(items);
    // 125 to 324 characters in all, counting the "@" and ".CMD".
    if (chance(5)) a = "@" + std::string(static_cast<std::size_t>(120 + below(200)), 'Q') + ".CMD";
    return odd_case(a);
  }

  std::string junk() {
    static const std::vector<std::string> bytes = {"\x01",     "\t",
                                                   "\x7f",     "\x1a",
                                                   "\r",       "\n",
                                                   "\xc3\xa9", "\xff",
                                                   "\x80",     "\xe2\x82\xac",
                                                   "\x1b[2J",  "\x08\x08\x08",
                                                   "~",        "\"",
                                                   "'",        "\\",
                                                   "&&",       "*",
                                                   "?",        "%",
                                                   "$",        "#",
                                                   "|"};
    std::string s;
    // One to four byte groups, each followed by a capital letter half the time, so control and
    // non-ASCII bytes also turn up in the middle of words.
    for (int i = 0, k = 1 + below(4); i < k; ++i) {
      s += any(bytes);
      if (chance(50)) s += static_cast<char>('A' + below(26));
    }
    // Now and then a tail of 200 to 599 characters is added, to try long items as well as strange
    // ones.
    if (chance(15)) {
      for (int i = 0, k = 200 + below(400); i < k; ++i) s += static_cast<char>(chance(5) ? '.' : 'A' + below(26));
    }
    return s;
  }

  // Parenthesised lists, some complete and some left open, empty or nested. The default covers the
  // one remaining draw, 11, so a new case also needs a larger bound in below().
  std::string list() {
    switch (below(12)) {
      case 0:
        return "(" + number() + ")";
      case 1:
        return "(" + number() + "," + number() + ")";
      case 2:
        return "(" + number() + ",";
      case 3:
        return "(P," + number() + ")";
      case 4:
        return odd_case("XMARGIN") + " (" + number() + "," + number() + ")";
      case 5:
        return odd_case("YMARGIN") + "(";
      case 6:
        return "((" + number() + "))";
      case 7:
        return "(" + number() + " " + number() + " " + number() + ")";
      case 8:
        return "()";
      case 9:
        return "(,)";
      case 10:
        return "(" + name() + ")";
      default:
        return "(P)";
    }
  }

  std::string runmsg() {
    static const std::vector<std::string> forms = {"RUNMSG (OUT.MSG)", "runmsg(run2.msg)", "RUNMSG NOSYNC",
                                                   "RunMsg ( out.msg )", "RUNMSG (PIPE.MSG)"};
    return odd_case(any(forms));
  }

  std::string hcp() {
    static const std::vector<std::string> forms = {"HCP",
                                                   "HCP(PLOT.KPS)",
                                                   "hcp (new.kps)",
                                                   "HCP (../NEW.KPS)",
                                                   "HCP(nodir/x.kps)",
                                                   "HCP (D1.R01)",
                                                   "HCP (",
                                                   "HCP ()",
                                                   "HARDCOPY(plot.kps,new.kps)",
                                                   "HCPLOT (P)",
                                                   "HCP (PIPE.R01)",
                                                   "HCP(DIR.R01)",
                                                   "HCP (/dev/null)"};
    return odd_case(any(forms));
  }

  std::string keyword() {
    static const std::vector<std::string> words = {
        "SCR",      "SCRPLOT",   "NOPAD",    "NOPADS",  "REMPAD", "REMPADS",   "DOTS",    "PLTDOT",
        "DOTPLT",   "PLTDOTS",   "NOSYNC",   "NOCC",    "UPCASE", "UPPERCASE", "UP",      "UPPER",
        "LOWCASE",  "LOWERCASE", "LOW",      "LOWER",   "NOXAX",  "ONEXAX",    "TWOXAX",  "TOMXAX",
        "OLDXAX",   "NXAX",      "NOYAX",    "ONEYAX",  "TWOYAX", "QDR",       "NOLABEL", "NOLABELS",
        "AXESONLY", "NOXLBL",    "NOYLBL",   "NOTLBL",  "ROTATE", "PORTRAIT",  "ARROW",   "CIRCLE",
        "NOPEAK",   "NOPEAKS",   "TESTFONT", "COURIER", "ALL",    "all",       "HCPLOT"};
    static const std::vector<std::string> odd = {"P", "XMARGIN", "YMARGIN", "SCRPLOTS", "NOSYN", "COURIER", "ALL,ALL"};
    // The second list holds near misses such as "NOSYN" and words that lack their arguments, so a
    // tame case draws from it seldom or never.
    return odd_case(chance(wild_) ? any(odd) : any(words));
  }

  // An item that a good command line may hold.
  std::string good_token() {
    // The bounds are cumulative: file names take 30 percent, keywords the next 20, lists 12, and
    // so on. Moving one bound changes the share of its neighbour too.
    const int r = below(100);
    if (r < 30)
      return odd_case(any(std::vector<std::string>{"D1.R01", "d2.r01", "EDA.R01", ".R02", "TITLE.TTL", "../OUTSIDE.R01",
                                                   "eda.r01", "BAD.R01"}));
    if (r < 50) return keyword();
    if (r < 62)
      return any(std::vector<std::string>{"(2.0)", "(P,5.0)", "(-3)", "(1.0, 3.0)", "( 1e2 )", "XMARGIN (0.1,0.9)",
                                          "YMARGIN(-0.1, 0.8)", "(P)"});
    if (r < 74) return odd_case(any(std::vector<std::string>{"@A.CMD", "@b.cmd", "@C.CMD"}));
    if (r < 80) return runmsg();
    if (r < 86) return odd_case(any(std::vector<std::string>{"HCP", "HCP(PLOT.KPS)", "hcp (new.kps)", "HCP (D1.R01)"}));
    if (r < 92) return any(std::vector<std::string>{"/* skipped */", "/* NOCC */", "/* two */ /* skips */"});
    return any(std::vector<std::string>{"0.0", "0", "1.5", "10", "20.0"});
  }

  // One item of a line: odd with the case's chance WILD (percent).
  std::string token() {
    // With wild at 0 this line always returns, so the "=", "&", "DONE" and junk items below cannot
    // appear. Lists, numbers and comments still come from good_token, but only in sound forms.
    if (!chance(wild_)) return good_token();
    const int r = below(100);
    if (r < 22) return name();
    if (r < 36) return keyword();
    if (r < 48) return number();
    if (r < 56) return list();
    if (r < 61) return at_item();
    if (r < 65) return runmsg();
    if (r < 69) return hcp();
    if (r < 75) return any(std::vector<std::string>{"(", ")", ",", ",,", "((", "))", ")("});
    // An "=" anywhere in a case relaxes the check on changed files, through
    // first_name_may_be_output.
    if (r < 78) return any(std::vector<std::string>{"=", "= ", " =", "=="});
    if (r < 82) return any(std::vector<std::string>{"/*", "*/", "/* skipped */", "/**/", "*/ /*"});
    if (r < 84) return "!" + junk();
    if (r < 85) return odd_case(any(std::vector<std::string>{"HELP", "/he", "MENU", "PROMPT", "/HELP"}));
    if (r < 86) return odd_case("DONE");
    if (r < 95) return junk();
    return "&";
  }

  // Set this before drawing items: token, keyword, items, file_line and at_file all read it on
  // each call.
  void set_wild(int percent) { wild_ = percent; }
  int wild() const { return wild_; }

  // Items joined with blanks, commas or nothing.
  std::string items(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      // No separator goes before the first item. A wild join may be empty, which runs two items
      // together, so "D1.R01" and "NOCC" may arrive as "D1.R01NOCC".
      if (i > 0)
        s += chance(wild_) ? any(std::vector<std::string>{"", ",,", " , ", "\t"})
                           : any(std::vector<std::string>{" ", ",", ", ", "  "});
      s += token();
    }
    return s;
  }

  std::string file_line() {
    // A tame line is a comment or blank in one case out of six each, and otherwise one to three
    // items. The wild branch below adds unbalanced skip marks, overlong lines and NUL bytes.
    if (!chance(wild_)) {
      switch (below(6)) {
        case 0:
          return "! a comment line";
        case 1:
          return "";
        default:
          return items(1 + below(3)) + (chance(20) ? " ! a comment" : "");
      }
    }
    switch (below(12)) {
      case 0:
        return "! a comment line";
      case 1:
        return " !" + items(1);
      case 2:
        return "   ";
      case 3:
        return "";
      case 4:
        return "/* a skip " + items(1);
      case 5:
        return items(1) + " */ " + items(1);
      case 6:
        // 520 to 619 characters without a break.
        return std::string(520 + static_cast<std::size_t>(below(100)), 'L');
      case 7:
        return items(2) + " ! trailing comment " + junk();
      case 8:
        // The length is given because the constructor without it would stop at the first NUL and
        // yield an empty string.
        return std::string("\0\0", 2) + items(1);
      default:
        return items(1 + below(4));
    }
  }

  std::string at_file() {
    std::string s;
    // One line end is chosen for the whole file, "\n" in half the draws as it is listed twice. The
    // loop still swaps in "\r\n" for about one line in ten, so a file can mix its line ends.
    const std::string eol = any(std::vector<std::string>{"\n", "\r\n", "\n", "\r"});
    for (int i = 0, k = below(6); i < k; ++i) {
      s += file_line();
      // The last line lacks its line end in one file out of five, so reading up to the end of the
      // file is tried too. With k = 0 the file starts out empty.
      if (i + 1 < k || chance(80)) s += chance(10) ? "\r\n" : eol;
    }
    // Items after a 0x1a byte, to try how a reader treats text that follows it.
    if (chance(wild_)) s += "\x1a" + items(2) + "\n";
    return s;
  }

 private:
  std::mt19937& rng_;
  int wild_ = 20;
};

bool has_equals(const std::string& s) { return s.find('=') != std::string::npos; }

}  // namespace

PlotterCase plotter_case(std::mt19937& rng) {
  Gen g(rng);
  // One value serves the whole case, so some cases are tame throughout and others mostly odd. Odd
  // items in every case would stop most runs before later items were read.
  g.set_wild(g.any(std::vector<int>{0, 3, 10, 30, 60}));
  PlotterCase c;
  // Mostly a good start, so that later items are reached.
  if (g.chance(60)) c.args.push_back(g.odd_case(g.any(std::vector<std::string>{"D1.R01", "eda.r01", "d2.r01"})));
  // Up to nine arguments, each a single string of one to three joined items, so one argument may
  // hold blanks and commas.
  for (int i = 0, k = g.below(10); i < k; ++i) c.args.push_back(g.items(1 + g.below(3)));
  // Integer division makes this impossible at wild 0 and 3, since 3 / 4 is 0, and 15 percent at
  // 60. The + 1 lets the empty argument also go after the last one.
  if (g.chance(g.wild() / 4)) c.args.insert(c.args.begin() + g.below(static_cast<int>(c.args.size()) + 1), "");
  // 500 to 599 characters; the chance runs from 0 at wild 0 or 3 up to 10 percent at 60.
  if (g.chance(g.wild() / 6)) c.args.push_back(std::string(static_cast<std::size_t>(500 + g.below(100)), 'Z'));
  // Standard input is filled only along with a closing "&" argument; it then gets zero to three
  // lines, so it can also end at once.
  if (g.chance(15)) {
    c.args.push_back("&");
    for (int i = 0, k = g.below(4); i < k; ++i) c.input += g.file_line() + (g.chance(20) ? "\r\n" : "\n");
  } else if (g.chance(5)) {
    c.args.push_back("runmsg");
  }
  // Each file is missing in a quarter of the cases, so "@A.CMD" also meets a name that is not
  // there.
  for (const char* n : {"A.CMD", "B.CMD", "C.CMD"})
    if (g.chance(75)) c.files.emplace_back(n, g.at_file());
  // Added whether or not an item names it; plotter_faults works out whether the run can have read
  // it.
  if (g.chance(30)) c.files.emplace_back("BAD.R01", malformed_bbf(rng));

  // A single "=" in the input, an argument or a file's text is enough. The test is wide because it
  // only permits changes: too narrow a test would report faults in runs that behaved properly.
  c.first_name_may_be_output = has_equals(c.input);
  for (const auto& a : c.args) c.first_name_may_be_output = c.first_name_may_be_output || has_equals(a);
  for (const auto& [n, t] : c.files) c.first_name_may_be_output = c.first_name_may_be_output || has_equals(t);
  return c;
}

// Every text goes through printable, so a failing case can be read and typed in again from a log
// despite control bytes.
std::string PlotterCase::describe() const {
  std::string s = "args:";
  for (const auto& a : args) s += " [" + printable(a) + "]";
  for (const auto& [n, t] : files) s += "\n" + n + ": [" + printable(t) + "]";
  if (!input.empty()) s += "\nstdin: [" + printable(input) + "]";
  return s;
}

// The folder work must lie directly inside parent, since "../OUTSIDE.R01" on a command line is
// meant to reach the file written there.
void plotter_folder(const PlotterCase& case_files, const std::string& parent, const std::string& work) {
  kt::fresh();
  kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    // write_bbf uses the library's open and transfer routines, so the library is started first,
    // within the same run.
    LIBINI(nlun, in, imsg, maxss, maxch);
    BbfContent c;
    c.values = {1.0f, 2.0f, 3.0f};
    for (const char* n : {"D1.R01", "D2.R01", "EDA.R01", "EDA.R02"}) write_bbf(work + "/" + n, c);
    write_bbf(parent + "/OUTSIDE.R01", c);
  });
  // These files exist before the run so that a wrongful overwrite shows as changed bytes.
  spit(work + "/TITLE.TTL", "A title\n");
  spit(work + "/OUT.MSG", "earlier run messages\n");
  spit(work + "/PLOT.KPS", "an earlier plot\n");
  spit(work + "/" + kBystander, "not named by any command line\n");
  // Names that are no regular file: opening one must not wait for a writer.
  for (const char* n : {"PIPE.R01", "PIPE.CMD", "PIPE.MSG"}) ::mkfifo((work + "/" + n).c_str(), 0644);
  std::filesystem::create_directory(work + "/DIR.R01");
  std::filesystem::create_directory(work + "/DIR.CMD");
  for (const auto& [n, bytes] : case_files.files) spit(work + "/" + n, bytes);
}

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The run-message files a case may name.
bool plotter_output_name(const std::string& name_in) {
  // Compared in upper case, because the generator changes the case of names at random.
  const std::string name = upper(name_in);
  return name == "OUT.MSG" || name == "RUN2.MSG" || name == "ZELPAR.MSG" || name == "PIPE.MSG";
}

// A plot file the run may write: the default plot file, or a KPS file that
// the case's texts (upper-cased, PATH before the name) name.
bool plot_file(const std::string& name_in, const std::string& texts, const std::string& path) {
  const std::string name = upper(name_in);
  // The default plot file is accepted only in the work folder, where path is empty; above it even
  // this name has to appear in the texts.
  if (name == "PLOTS.KPS" && path.empty()) return true;
  // A substring search: with path "../" the text "HCP (../NEW.KPS)" allows NEW.KPS above the work
  // folder. With an empty path the same text allows it in the work folder as well. The size test
  // rules out a bare ".KPS".
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".KPS") == 0 &&
         texts.find(path + name) != std::string::npos;
}

}  // namespace

std::string plotter_faults(const PlotterCase& c, const std::string& console, const Snapshot& before,
                           const Snapshot& after, const Snapshot& above_before, const Snapshot& above_after) {
  std::string fault;
  // What the run wrote: the console and its run-message file.
  std::string wrote = console;
  // Adds the contents of every new or changed file, so messages are found whether they went to the
  // console or to a file.
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) wrote += bytes;
  // A program error report is the stack-overflow report of endless "@"
  // nesting, the end of reading a malformed data file (a block that is not
  // there, a header too short), or a fault.
  const bool overflow = wrote.find("Need more work space") != std::string::npos;
  bool malformed = false;
  for (const auto& f : c.files) malformed = malformed || f.first == "BAD.R01";
  if (malformed) {
    // Only when the run can have read it: named in any case on the command
    // line, in an "@" file or on standard input.
    std::string read = c.input;
    // The blank keeps the end of one text from joining the start of the next and forming a name
    // that neither holds.
    for (const auto& a : c.args) read += " " + a;
    // The malformed file is left out, as its own random bytes are no sign that the run was told to
    // open it.
    for (const auto& f : c.files)
      if (f.first != "BAD.R01") read += " " + f.second;
    for (char& ch : read) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    malformed = read.find("bad.r01") != std::string::npos;
  }
  if (wrote.find("trace-back") != std::string::npos && !overflow && !malformed) fault += "program error reported\n";
  if (wrote.find("needs to be") != std::string::npos) fault += "unknown I/O status reported\n";
  std::string texts;
  for (const auto& a : c.args) texts += a + " ";
  for (const auto& [n, t] : c.files) texts += t + " ";
  texts = upper(texts + c.input);
  // Goes through the files that were there before, so a file newly made in the work folder is no
  // fault; only a changed or removed one can be.
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it != after.end() && it->second == bytes) continue;
    // The allowance for "=" does not extend to kBystander.
    const bool may_change =
        plotter_output_name(name) || plot_file(name, texts, "") || (c.first_name_may_be_output && name != kBystander);
    if (!may_change) fault += "file " + name + (it == after.end() ? " removed\n" : " changed\n");
  }
  // Above the work folder a run-message file is made (or rewritten) when a
  // name completed from an earlier "../..." name, or a "../..." name that
  // "=" makes the output, names one there; a plot file when a "../..." name
  // names it.
  for (const auto& [name, bytes] : above_after) {
    if (above_before.count(name) && above_before.at(name) == bytes) continue;
    // The texts were put in upper case above, so the name must be too, or a lower-case file would
    // never match.
    const bool named = (c.first_name_may_be_output && texts.find("../" + upper(name)) != std::string::npos) ||
                       plot_file(name, texts, "../");
    // A run-message name is excused without being named only if the file is new. One that was
    // there before and changed must have been named.
    if (!named && (above_before.count(name) || !plotter_output_name(name)))
      fault += "above the work folder: " + name + " new or changed\n";
  }
  // A second pass is needed because a removed file has no entry in above_after.
  for (const auto& [name, bytes] : above_before)
    if (!above_after.count(name)) fault += "above the work folder: " + name + " removed\n";
  return fault;
}

// Maps each path relative to dir to a text that stands for its state: a file's bytes, "/" for a
// folder, "-> " and the target for a link, "|" for the rest. Two snapshots can then be compared by
// plain string equality.
Snapshot snapshot(const std::string& dir, const std::string& skip) {
  namespace fs = std::filesystem;
  Snapshot out;
  // Errors in opening or walking the folder end the loop instead of throwing; a dir that cannot be
  // opened gives an empty map.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(dir).string();
    // The slash keeps the match to whole path parts: skip "work" leaves out "work/a" but not
    // "work2".
    if (!skip.empty() && (rel == skip || rel.rfind(skip + "/", 0) == 0)) {
      // Without this the walk would still descend and read through everything under the skipped
      // folder.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Does not follow links, so a link is recorded by its target and not as the file it leads to.
    // Pipes fall to the last branch and are never opened, as reading one would wait for a writer.
    const auto st = it->symlink_status();
    if (fs::is_symlink(st))
      out[rel] = "-> " + fs::read_symlink(it->path()).string();
    else if (fs::is_directory(st))
      out[rel] = "/";
    else if (fs::is_regular_file(st))
      out[rel] = slurp(it->path().string());
    else
      out[rel] = "|";
  }
  return out;
}

std::string printable(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string s;
  // Unsigned, so that c >> 4 stays within 0 to 15 as an index for bytes above 0x7f.
  for (unsigned char c : bytes) {
    // The backslash is escaped as well, which keeps the result unambiguous: a newline becomes \x0a
    // and a backslash \x5c.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      s += static_cast<char>(c);
    } else {
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  return s;
}

// Counts the entries of /proc/self/fd, among them the descriptor that the iterator itself holds
// open. Compare two results with each other instead of using one as an exact number; where the
// folder cannot be opened the result is 0.
int open_descriptors() {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

}  // namespace kt
