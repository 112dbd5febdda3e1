// Odd command lines through the plotter's command-line reader, in process:
// every one either comes back with data files to plot or ends the run with
// status 2, leaves no file open, and leaves alone every file that it did not
// name as an output, inside and outside the working folder.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "platform/platform.hpp"
#include "plotter/getprm.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/pltrec.hpp"
#include "tests/support/drivers/testfont_driver.hpp"
#include "tests/support/files/robust.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

constexpr int kCases = 400;
constexpr unsigned kSeed = 20240611;

// Ends a run that came back, so that every unit is closed as at a program's end.
void end_run() {
  kt::run([] { plat::stop(0, ""); });
}

// Reads the command line of C in folder WORK (below PARENT); returns what
// went wrong, or "".
std::string check_case(const kt::PlotterCase& c, const std::string& parent, const std::string& work) {
  kt::plotter_folder(c, parent, work);
  const auto before = kt::snapshot(work);
  const auto outside = kt::snapshot(parent, "W");

  if (::chdir(work.c_str()) != 0) return "cannot enter the work folder";
  kt::fresh();
  testfont::install();
  const int fds = kt::open_descriptors();
  plat::set_command_args(c.args);
  plat::feed_input(c.input);
  PlotContext ctx;
  const RunOptions& opt = ctx.opt;
  ::alarm(20);  // a hang ends the test program
  const kt::Outcome o = kt::run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    PLTDEF(ctx);
    ctx.opt.MSGLUN = imsg;
    GETPRM(ctx, kMaxTraces);
  });
  ::alarm(0);

  std::string fault;
  if (o.ended && o.status != 2) fault += "ended with status " + std::to_string(o.status) + "\n";
  if (!o.ended) {
    if (opt.NDFILE < 1 || opt.NDFILE > kMaxTraces)
      fault += "came back with NDFILE " + std::to_string(opt.NDFILE) + "\n";
    for (int i = 0; i < opt.NDFILE && i < kMaxTraces; ++i) {
      std::string name(132, ' ');
      if (opt.IDFNAM[static_cast<std::size_t>(i)] == 0)
        fault += "a data file without a name\n";
      else
        SSGET(opt.IDFNAM[static_cast<std::size_t>(i)], name);
    }
    if (opt.LUNTTL != 0 && !plat::is_open(opt.LUNTTL)) fault += "title unit not open\n";
    end_run();
  }
  for (int u = 1; u < 100; ++u)
    if (u != plat::kInputUnit && u != plat::kConsoleUnit && plat::is_open(u))
      fault += "unit " + std::to_string(u) + " still open\n";
  if (kt::open_descriptors() != fds) fault += "file descriptors left open\n";
  if (::chdir(parent.c_str()) != 0) fault += "cannot leave the work folder\n";

  fault += kt::plotter_faults(c, o.console, before, kt::snapshot(work), outside, kt::snapshot(parent, "W"));
  if (!fault.empty()) fault += "console:\n" + kt::printable(o.console) + "\n";
  return fault;
}

TEST(GetprmRobust, OddCommandLinesEndCleanly) {
  std::mt19937 rng(kSeed);
  for (int i = 0; i < kCases; ++i) {
    const kt::PlotterCase c = kt::plotter_case(rng);
    kt::TempDir parent;
    const std::string work = parent.file("W");
    std::filesystem::create_directory(work);
    const std::string fault = check_case(c, parent.path(), work);
    EXPECT_EQ(fault, "") << "case " << i << "\n" << c.describe();
  }
}

}  // namespace
