// The plotter's command line as its tests read it: from program start, with
// the TESTFONT driver installed, the way the main program reads it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/lunsubs.hpp"
#include "platform/platform.hpp"
#include "plotter/getprm.hpp"
#include "plotter/plotctx.hpp"
#include "plotter/pltrec.hpp"
#include "tests/support/drivers/testfont_driver.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace kt {

// Reads the command line CMD into CTX: LIBINI, PLTDEF, the message unit and
// GETPRM for up to 20 data files; THEN, when given, runs next in the same
// run.  The run's outcome.
inline Outcome read_command_line(PlotContext& ctx, const std::string& cmd, const std::function<void()>& then = {}) {
  fresh();
  testfont::install();
  plat::set_command_line_text(cmd);
  return run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    PLTDEF(ctx);
    ctx.opt.MSGLUN = imsg;
    GETPRM(ctx, 20);
    if (then) then();
  });
}

// A command line read, and the context it filled.
struct CommandLine {
  Outcome outcome;
  PlotContext ctx;
};

// Makes the data files DATA (blocked-binary, three samples each) and the
// text files TEXTS (name, text) in DIR, then reads the command line CMD.
inline CommandLine read_command_line(const TempDir& dir, const std::string& cmd, const std::vector<std::string>& data,
                                     const std::vector<std::pair<std::string, std::string>>& texts = {}) {
  fresh();
  testfont::install();
  run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    BbfContent c;
    c.values = {1.0f, 2.0f, 3.0f};
    for (const auto& n : data) write_bbf(dir.file(n), c);
  });
  for (const auto& [n, t] : texts) dir.write(n, t);
  CommandLine r;
  r.outcome = read_command_line(r.ctx, cmd);
  return r;
}

}  // namespace kt
