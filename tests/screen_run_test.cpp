// The screen programs run as a user runs them: pages into PNG files, the
// refused graphics mode, the installed font, and a window on a display of
// the test's own (Xvfb) that the operator ends with Enter or by closing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/platform/pixels.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kPage = KESTR_BIN_DIR "/plot/screen_page";
const std::string kWatch = KESTR_BIN_DIR "/tests/xwatch";
const std::string kXvfb = "/usr/bin/Xvfb";
const std::string kSzlp = KESTR_BIN_DIR "/plotter/szlp";
const std::string kPzlp = KESTR_BIN_DIR "/plotter/pzlp";

void samples(const kt::TempDir& dir) {
  for (const char* f : {"ACCEL.BBF", "VELOC.BBF"})
    dir.write(f, kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + f));
}

// The colon in "%%Page:" matters to callers: a "%%Pages:" line does not contain that text and is
// not counted as a page.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string page_name(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "/page-%03d.png", k);
  return name;
}

// The page files in DIR, numbered from 1 without a gap.
int pages_in(const std::string& dir) {
  // The count ends at the first page that cannot be read, so files 1, 2 and 4 count as 2.
  int k = 0;
  while (kt::read_png(dir + page_name(k + 1)).ok) ++k;
  return k;
}

constexpr unsigned kTimeout = 60;  // seconds; no run comes near it

// The lines on standard error of a run whose pauses show no window: one a
// page, pages FIRST to LAST; written to DIR/page-NNN.png, or ("" DIR)
// shown nowhere.
std::string pause_notices(const std::string& program, int last, const std::string& dir = "", int first = 1) {
  std::string out;
  for (int k = first; k <= last; ++k)
    out += program + ": page " + std::to_string(k) +
           (dir.empty() ? " shown nowhere" : " written to " + dir + page_name(k)) + ": press Enter to go on\n";
  return out;
}

// The console records of a run whose graphics mode cannot be set.
const std::string kNoGraphics =
    kt::records({"", " *** Sorry! Cannot set graphics mode.", "     Ending run. ***", "", " *** WOE: abnormal end.",
                 "     Sorry, but GCC PC version of WOE is unable to generate trace-back here.", "",
                 "     Ending run in subroutine WOE.", ""}) +
    "\nReturn code 2\n";

// Leaks that libX11 and libxcb keep until the process ends are none of ours.
std::string lsan_options(const kt::TempDir& dir) {
  // The options name a file inside DIR, so DIR must last as long as the runs that use them.
  // print_suppressions=0 keeps the sanitizer's summary of matched leaks off standard error, which
  // the tests compare whole.
  dir.write("lsan.supp", "leak:libX11.so\nleak:libxcb.so\n");
  return "suppressions=" + dir.file("lsan.supp") + ":print_suppressions=0";
}

std::string page_dir(const kt::TempDir& dir, const std::string& name) {
  ::mkdir(dir.file(name).c_str(), 0755);
  return dir.file(name);
}

// The page that a png:DIR run of the one-page plot writes into folder NAME.
kt::Picture png_page(const kt::TempDir& dir, const std::string& name, kt::RunOptions o = kt::screen_options("")) {
  const std::string pages = page_dir(dir, name);
  o.set_env[0].second = "png:" + pages;
  o.input = "\n";
  o.timeout = kTimeout;
  const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, pause_notices("screen_page", 1, pages));
  return kt::read_png(pages + "/page-001.png");
}

TEST(ScreenProgram, PagesGoIntoPngFiles) {
  kt::TempDir dir;
  const kt::Picture p = png_page(dir, "pages");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  // The colour background, and the frame in colour 15 two pixels in.
  EXPECT_EQ(p.rgb[0], 85);
  EXPECT_EQ(p.rgb[2], 255);
  // Three bytes a pixel, rows from the top: row 479 - 10 = 469, column 400 gives (469 * 640 + 400)
  // * 3 = 901680 as the index of the red byte.
  const std::size_t frame = (static_cast<std::size_t>(479 - 10) * 640 + 400) * 3;
  EXPECT_EQ(p.rgb[frame], 255);
  EXPECT_EQ(p.rgb[frame + 1], 255);
  EXPECT_EQ(p.rgb[frame + 2], 255);
}

// Every setting that refuses the graphics mode gives the console records of
// the refusal and one line on standard error with its cause.
TEST(ScreenProgram, NoGraphicsModeAndItsCause) {
  kt::TempDir dir;
  dir.write("file", "x");
  // A folder that cannot be written: root writes everywhere but in /proc's
  // process folders.
  std::string locked = dir.file("locked");
  if (::geteuid() == 0) {
    locked = "/proc/self";
  } else {
    ::mkdir(locked.c_str(), 0555);
  }
  const bool can_lock = ::access(locked.c_str(), W_OK | X_OK) != 0;
  const std::string lock_reason = std::strerror(errno);  // EACCES, or EPERM for root in /proc
  struct Case {
    std::string screen;
    std::vector<std::pair<std::string, std::string>> env;
    std::string err;
  };
  const std::string missing = dir.file("missing");
  const std::string file = dir.file("file");
  const std::vector<Case> cases = {
      {"png:" + missing, {}, "KESTR_SCREEN=png:" + missing + ": the folder " + missing + ": No such file or directory"},
      {"png:" + file, {}, "KESTR_SCREEN=png:" + file + ": the folder " + file + ": Not a directory"},
      {"png:" + locked, {}, "KESTR_SCREEN=png:" + locked + ": the folder " + locked + ": " + lock_reason},
      {"png:", {}, "KESTR_SCREEN=png: names no folder for the pages"},
      {"x11", {}, "KESTR_SCREEN=x11: DISPLAY is not set, so there is no X display for the window"},
      {"x11", {{"DISPLAY", ""}}, "KESTR_SCREEN=x11: DISPLAY is not set, so there is no X display for the window"},
      {"x11",
       {{"DISPLAY", ":4711"}},
       "KESTR_SCREEN=x11: the X display :4711 cannot be opened (no server there, or it refuses the connection)"},
      {"fail", {}, "KESTR_SCREEN=fail: no graphics mode, as this setting asks"},
      {"png",
       {},
       "KESTR_SCREEN=png is no setting: leave it unset or empty (a window when there is a display), or set x11, "
       "png:DIR, none or fail"},
      {"NONE",
       {},
       "KESTR_SCREEN=NONE is no setting: leave it unset or empty (a window when there is a display), or set x11, "
       "png:DIR, none or fail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    if (c.screen == "png:" + locked && !can_lock) continue;
    kt::RunOptions o = kt::screen_options(c.screen, "\n", kTimeout);
    for (const auto& e : c.env) o.set_env.push_back(e);
    const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kNoGraphics);
    EXPECT_EQ(r.err, "screen_page: " + c.err + "\n");
  }
  if (!can_lock) GTEST_SKIP() << locked << " can be written here: the unwritable folder was not tried";
}

TEST(ScreenProgram, TheInstalledFontWritesTheText) {
  if (const std::string why = kt::font_missing(); !why.empty()) {
    if (kt::in_ci()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  kt::TempDir dir;
  const std::string prefix = dir.file("prefix");
  const kt::ProgramRun inst = kt::install_suite(prefix);
  ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
  EXPECT_EQ(kt::slurp(prefix + "/EXES/MODERN.FON"), kt::slurp(kt::kSystemFont));
  EXPECT_NE(kt::slurp(prefix + "/EXES/MODERN.FON.COPYRIGHT").find("Hershey"), std::string::npos);

  kt::RunOptions with_font = kt::screen_options("");
  with_font.set_env.push_back({"KSROOT", prefix});
  kt::RunOptions without = kt::screen_options("");
  without.set_env.push_back({"MSFONTS", "NONE"});
  without.set_env.push_back({"KSROOT", prefix});
  const kt::Picture a = png_page(dir, "font", with_font);
  const kt::Picture b = png_page(dir, "grid", without);
  // And szlp's plot of a sample file.
  samples(dir);
  std::string pages[2];
  for (int i = 0; i < 2; ++i) {
    pages[i] = page_dir(dir, i == 0 ? "szlp-font" : "szlp-grid");
    kt::RunOptions o = i == 0 ? with_font : without;
    o.set_env[0].second = "png:" + pages[i];
    o.timeout = kTimeout;
    const kt::ProgramRun r = kt::run_program(kSzlp, {"accel.bbf", "0.0", "10.0"}, dir.path(), o);
    EXPECT_EQ(r.status, 0) << r.out;
  }
  const kt::Picture fa = kt::read_png(pages[0] + "/page-001.png");
  const kt::Picture fb = kt::read_png(pages[1] + "/page-001.png");
  ASSERT_TRUE(fa.ok);
  ASSERT_TRUE(fb.ok);
  EXPECT_NE(fa.rgb, fb.rgb);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  EXPECT_NE(a.rgb, b.rgb);
  // The text grid's prompt is the same in both.
  const std::size_t row30 = static_cast<std::size_t>(464) * 640 * 3;
  EXPECT_EQ(std::vector<std::uint8_t>(a.rgb.begin() + static_cast<long>(row30), a.rgb.end()),
            std::vector<std::uint8_t>(b.rgb.begin() + static_cast<long>(row30), b.rgb.end()));
}

// ---------------------------------------------------------------- szlp

TEST(Szlp, OnePageFilePerPageOfThePzlpPlot) {
  const std::vector<std::vector<std::string>> lines = {
      {"accel.bbf,veloc.bbf", "0.0", "10.0"},
      {"accel.bbf,veloc.bbf", "0.0", "10.0", "2.5"},
      {"accel.bbf", "2.0", "9.0", "3.0"},
  };
  for (const auto& args : lines) {
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2] + (args.size() > 3 ? " " + args[3] : ""));
    kt::TempDir dir;
    samples(dir);
    const kt::ProgramRun p = kt::run_program(kPzlp, args, dir.path(), kt::screen_options("none", "", kTimeout));
    ASSERT_EQ(p.status, 0) << p.out;
    const int kps_pages = count(dir.read("plots.kps"), "%%Page:");
    ASSERT_GE(kps_pages, 1);
    const std::string pages = page_dir(dir, "pages");
    // More lines than pauses: what is left over is not read.
    const kt::ProgramRun r =
        kt::run_program(kSzlp, args, dir.path(), kt::screen_options("png:" + pages, std::string(20, '\n'), kTimeout));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, pause_notices("szlp", kps_pages, pages));
    EXPECT_EQ(r.out.find("Output plot file"), std::string::npos);
    EXPECT_EQ(pages_in(pages), kps_pages);
    // Without lines on standard input the pauses end at once: the same pages.
    const std::string again = page_dir(dir, "again");
    const kt::ProgramRun q = kt::run_program(kSzlp, args, dir.path(), kt::screen_options("png:" + again, "", kTimeout));
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.err, pause_notices("szlp", kps_pages, again));
    EXPECT_EQ(q.out, r.out);
    EXPECT_EQ(pages_in(again), kps_pages);
    for (int k = 1; k <= kps_pages; ++k)
      EXPECT_EQ(kt::read_png(pages + page_name(k)).rgb, kt::read_png(again + page_name(k)).rgb) << k;
  }
}

// The 640 x 480 screen page holds seven traces under their file names as
// title lines: an eighth ends the run, and standard error says what fits.
TEST(Szlp, TracesThatThePageHolds) {
  const auto with = [](std::vector<std::string> args, const std::string& more) {
    args.push_back(more);
    return args;
  };
  const std::vector<std::string> seven = {"a1.bbf", "a2.bbf", "a3.bbf", "a4.bbf", "a5.bbf", "a6.bbf", "a7.bbf"};
  const std::vector<std::string> eight = with(seven, "a8.bbf");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string shown = "szlp: page 1 shown nowhere: press Enter to go on\n";
  for (const Case& c : {
           Case{"seven traces", seven, 0, shown},
           Case{"eight traces", eight, 2,
                "szlp: the page holds at most 7 traces with their file names as title lines; NOTLBL, or a title "
                "file of at most 7 lines, lets all 8 traces fit\n"},
           Case{"eight traces, NOTLBL", with(eight, "NOTLBL"), 0, shown},
           Case{"eight traces, a title file of 7 lines", with(eight, "seven.ttl"), 0, shown},
           Case{"eight traces, a title file of 8 lines", with(eight, "eight.ttl"), 2,
                "szlp: the page holds no trace under these 8 title lines; a title file of at most 7 lines, or "
                "NOTLBL, lets all 8 traces fit\n"},
       }) {
    SCOPED_TRACE(c.what);
    kt::TempDir dir;
    const std::string accel = kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/ACCEL.BBF");
    for (int k = 1; k <= 8; ++k) dir.write("A" + std::to_string(k) + ".BBF", accel);
    dir.write("SEVEN.TTL", "1\n2\n3\n4\n5\n6\n7\n");
    dir.write("EIGHT.TTL", "1\n2\n3\n4\n5\n6\n7\n8\n");
    const kt::ProgramRun r =
        kt::run_program(kSzlp, c.args, dir.path(), kt::screen_options("none", std::string(4, '\n'), kTimeout));
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.err, c.err);
    if (c.status == 2) {
      // The end the layout has always had, after the plot preparation.
      const std::string end = "\n    No syncronization performed.\n" +
                              kt::records({"", " *** WOE: abnormal end.",
                                           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one record in two parts
                                           "     Sorry, but GCC PC version of WOE is unable to generate trace-back "
                                           "here.",
                                           "", "     Ending run in subroutine WOE.", ""}) +
                              "\nReturn code 2\n";
      ASSERT_GE(r.out.size(), end.size());
      EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
    }
  }
}

TEST(Szlp, NoGraphicsMode) {
  kt::TempDir dir;
  samples(dir);
  const kt::ProgramRun r = kt::run_program(kSzlp, {"accel.bbf", "0.0", "10.0"}, dir.path(),
                                           kt::screen_options("png:" + dir.file("pages"), "\n", kTimeout));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "szlp: KESTR_SCREEN=png:" + dir.file("pages") + ": the folder " + dir.file("pages") +
                       ": No such file or directory\n");
  ASSERT_GE(r.out.size(), kNoGraphics.size());
  EXPECT_EQ(r.out.substr(r.out.size() - kNoGraphics.size()), kNoGraphics);
}

// Where no window shows the pages, each pause says on standard error that
// it waits, on a line of its own where both streams share a terminal.
TEST(Szlp, PausesWithoutAWindowSayTheyWait) {
  kt::TempDir dir;
  samples(dir);
  const std::vector<std::string> args = {"accel.bbf,veloc.bbf", "0.0", "10.0", "2.5"};
  const kt::ProgramRun none = kt::run_program(kSzlp, args, dir.path(), kt::screen_options("none", "", kTimeout));
  ASSERT_EQ(none.status, 0) << none.out;
  const int pages = count(none.err, "\n");
  EXPECT_GE(pages, 4);
  EXPECT_EQ(none.err, pause_notices("szlp", pages));
  // Unset, with no display: the same.
  const kt::ProgramRun unset = kt::run_program(kSzlp, args, dir.path(), kt::screen_options("", "", kTimeout));
  EXPECT_EQ(unset.status, 0);
  EXPECT_EQ(unset.err, none.err);
  EXPECT_EQ(unset.out, none.out);
  // Both streams into one file: each notice stands on a line of its own,
  // and the console's bytes around them are those of the run.
  kt::RunOptions o = kt::screen_options("none", "", kTimeout);
  o.join_err = true;
  const kt::ProgramRun joined = kt::run_program(kSzlp, args, dir.path(), o);
  EXPECT_EQ(joined.status, 0);
  std::string rest = joined.out;
  for (int k = 1; k <= pages; ++k) {
    const std::string line = pause_notices("szlp", k, "", k);
    const std::size_t at = rest.find(line);
    ASSERT_NE(at, std::string::npos) << k << "\n" << joined.out;
    EXPECT_TRUE(at == 0 || rest[at - 1] == '\n') << k << "\n" << joined.out;
    rest.erase(at, line.size());
  }
  EXPECT_EQ(rest, none.out);
}

// KPSVU replays a KPS file onto the screen: one page file per page of the
// KPS file, one pause each.
TEST(ScreenProgram, KpsvuShowsEveryPage) {
  kt::TempDir dir;
  const std::string kps = kt::slurp(KESTR_SOURCE_DIR "/psdriver/testdata/landscape.kps");
  ASSERT_FALSE(kps.empty());
  dir.write("plots.kps", kps);
  int pages = 0;
  for (std::size_t at = kps.find("%%Page:"); at != std::string::npos; at = kps.find("%%Page:", at + 1)) ++pages;
  ASSERT_GE(pages, 2);
  const std::string out = page_dir(dir, "pages");
  const kt::ProgramRun r = kt::run_program(KESTR_BIN_DIR "/replay/kpsvu", {"plots.kps"}, dir.path(),
                                           kt::screen_options("png:" + out, std::string(10, '\n'), kTimeout));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, pause_notices("kpsvu", pages, out));
  for (int k = 1; k <= pages + 1; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", k);
    const kt::Picture p = kt::read_png(out + name);
    EXPECT_EQ(p.ok, k <= pages) << name;
  }
}

// ---------------------------------------------------------------- X window

// An X server of the test's own, on a display it picks itself.
class Xvfb {
 public:
  // -displayfd makes the server pick a free display number and write it, with a newline, to the
  // pipe once it is ready. Reading that line therefore gives the name and also waits for the
  // start. When pipe, fork or exec fails, display_ stays empty and SetUp stops the test.
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // The write end keeps its number across execl, since pipe() does not set close-on-exec, so
      // the number can be passed as text.
      const std::string fd = std::to_string(fds[1]);
      ::execl(kXvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now. If execl fails or the server dies early, the
    // last writer is gone and read returns 0 instead of waiting for ever.
    std::string n;
    char c;
    while (true) {
      const ssize_t r = ::read(fds[0], &c, 1);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || c == '\n') break;
      n += c;
    }
    ::close(fds[0]);
    if (!n.empty()) display_ = ":" + n;
  }
  ~Xvfb() { stop(); }
  void stop() {
    // Covers a failed start and a second call. Without it kill() could get pid -1, which signals
    // every process the user may signal. ALostDisplayEndsOnlyTheWindow calls stop() itself and the
    // destructor calls it again, when pid_ is already -1.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Gives each test its own folder and X server, since googletest builds a new fixture for every
// test. x is built ahead of SetUp, which turns a missing or silent server into a skip or a failure
// before the test body runs.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat sb;
    if (::stat(kXvfb.c_str(), &sb) != 0) {
      if (kt::in_ci()) FAIL() << kXvfb << " is missing: install xvfb";
      GTEST_SKIP() << kXvfb << " is missing";
    }
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    lsan = lsan_options(dir);
  }

  // The program on the test's display, standard input a live pipe.
  kt::RunOptions on_display() const {
    kt::RunOptions o = kt::screen_options("x11");
    o.timeout = kTimeout;
    // Font settings in the tester's own environment must not reach the program, or its text could
    // be drawn differently.
    o.unset_env = {"MSFONTS", "KSROOT"};
    o.set_env.push_back({"DISPLAY", x.display()});
    o.set_env.push_back({"LSAN_OPTIONS", lsan});
    return o;
  }

  // The watcher, on the test's display.
  int watch(const std::vector<std::string>& args) const {
    kt::RunOptions o;
    o.timeout = kTimeout;
    o.set_env = {{"DISPLAY", x.display()}, {"LSAN_OPTIONS", lsan}};
    const kt::ProgramRun r = kt::run_program(kWatch, args, dir.path(), o);
    EXPECT_EQ(r.err, "") << args[0];
    return r.status;
  }

  kt::TempDir dir;
  Xvfb x;
  std::string lsan;
};

// The png page of the same plot, the reference for the window.
std::string reference_page(const kt::TempDir& dir) {
  const std::string pages = page_dir(dir, "ref");
  kt::RunOptions o = kt::screen_options("png:" + pages, "\n", kTimeout);
  const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
  EXPECT_EQ(r.status, 0);
  return pages + "/page-001.png";
}

TEST_F(Window, EnterOnStandardInputEndsThePause) {
  const std::string ref = reference_page(dir);
  // Stays -1 if the callback is never called, so the check for 0 fails then too.
  int matched = -1;
  kt::RunOptions o = on_display();
  o.live = [&](int fd, int) {
    matched = watch({"match", "SCREEN_PAGE", ref, "2"});
    // Enter goes in only after the comparison, because it ends the pause and the window with it.
    [[maybe_unused]] ssize_t w = ::write(fd, "\n", 1);
  };
  const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, " \n");
  EXPECT_EQ(watch({"absent", "SCREEN_PAGE"}), 0);
}

// szlp's one-page plot of a sample file, in its window named SZLP.
TEST_F(Window, SzlpShowsItsPlot) {
  samples(dir);
  const std::vector<std::string> args = {"accel.bbf", "0.0", "10.0"};
  const std::string pages = page_dir(dir, "ref");
  const kt::ProgramRun p = kt::run_program(kSzlp, args, dir.path(), kt::screen_options("png:" + pages, "\n", kTimeout));
  ASSERT_EQ(p.status, 0) << p.out;
  ASSERT_EQ(pages_in(pages), 1);
  int matched = -1;
  kt::RunOptions o = on_display();
  o.live = [&](int fd, int) {
    matched = watch({"match", "SZLP", pages + "/page-001.png", "2"});
    [[maybe_unused]] ssize_t w = ::write(fd, "\n", 1);
  };
  const kt::ProgramRun r = kt::run_program(kSzlp, args, dir.path(), o);
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, p.out);
  EXPECT_EQ(watch({"absent", "SZLP"}), 0);
}

TEST_F(Window, ClosingTheWindowEndsThePause) {
  const std::string ref = reference_page(dir);
  int matched = -1;
  kt::RunOptions o = on_display();
  // The descriptor is left unnamed and nothing is written to it: the close argument to the watcher
  // takes the place of Enter.
  o.live = [&](int, int pid) {
    matched = watch({"match", "SCREEN_PAGE", ref, "2", "close"});
    // The program ends by itself, standard input still open.
    int st = 0;
    for (int i = 0; i < 400 && ::waitpid(pid, &st, WNOHANG | WNOWAIT) == 0; ++i) ::usleep(50000);
    EXPECT_NE(::waitpid(pid, &st, WNOHANG | WNOWAIT), 0);
  };
  const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, " \n");
  EXPECT_EQ(watch({"absent", "SCREEN_PAGE"}), 0);
}

TEST_F(Window, ALostDisplayEndsOnlyTheWindow) {
  const std::string ref = reference_page(dir);
  int matched = -1;
  kt::RunOptions o = on_display();
  o.live = [&](int fd, int) {
    matched = watch({"match", "SCREEN_PAGE", ref, "2"});
    x.stop();
    // The pause goes on reading standard input.
    ::usleep(200000);
    [[maybe_unused]] ssize_t w = ::write(fd, "\n", 1);
  };
  const kt::ProgramRun r = kt::run_program(kPage, {}, dir.path(), o);
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, " \n");
  EXPECT_EQ(r.err, "screen_page: lost the connection to the X display; going on without a window\n");
}

// szlp's line for a lost display stands on a line of its own where both
// streams share a terminal; the console's bytes are those of the run.
TEST_F(Window, SzlpTellsALostDisplayOnALineOfItsOwn) {
  samples(dir);
  const std::vector<std::string> args = {"accel.bbf", "0.0", "10.0"};
  const kt::ProgramRun p = kt::run_program(kSzlp, args, dir.path(), kt::screen_options("none", "\n", kTimeout));
  ASSERT_EQ(p.status, 0) << p.out;
  const std::string pages = page_dir(dir, "ref");
  ASSERT_EQ(kt::run_program(kSzlp, args, dir.path(), kt::screen_options("png:" + pages, "\n", kTimeout)).status, 0);
  int matched = -1;
  kt::RunOptions o = on_display();
  o.join_err = true;
  o.live = [&](int fd, int) {
    matched = watch({"match", "SZLP", pages + "/page-001.png", "2"});
    x.stop();
    ::usleep(200000);
    [[maybe_unused]] ssize_t w = ::write(fd, "\n", 1);
  };
  const kt::ProgramRun r = kt::run_program(kSzlp, args, dir.path(), o);
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string line = "szlp: lost the connection to the X display; going on without a window\n";
  const std::size_t at = r.out.find(line);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_TRUE(at > 0 && r.out[at - 1] == '\n') << r.out;
  EXPECT_EQ(r.out.substr(0, at) + r.out.substr(at + line.size()), p.out);
}

}  // namespace
