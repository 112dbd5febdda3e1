// Runs of the plotting engine on the recording driver: traces written as
// blocked-binary files and opened as preparation leaves them, the records
// set as a test needs, and the driver's pen moves taken back to times and
// values of each trace's box.
#pragma once

#include <string>
#include <vector>

#include "plotter/plotctx.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace et {

struct Trace {
  std::vector<float> values;  // evenly sampled values, or
  std::vector<float> pairs;   // time/value pairs (then rate 0)
  float rate = 100.0f;
  float tofset = 0.0f;
  float amplo = -1000.0f, amphi = 1000.0f;
};

struct Run {
  bool landscape = true;
  bool lpriv = false;
  bool frame = false;  // false: LBLMOD -1 and no peak marks, so that only the traces draw
  std::vector<Trace> traces;
};

// Starts the library and plotting, writes and opens the traces and fills the
// trace table of CTX; the records keep the defaults except for what SETUP
// changes before WRKSPL runs.  Returns the outcome of the whole run.
kt::Outcome run(PlotContext& ctx, kt::TempDir& dir, const Run& r, void (*setup)(PlotContext&) = nullptr);

// A pen-down stroke of a trace, in its data units, on a page (from 1).
struct Stroke {
  int page;
  float t1, v1, t2, v2;
};

// The strokes of each plotted trace (by trace number - 1), for the run R
// made in CTX, of one page group in which every page starts a fresh sheet.
std::vector<std::vector<Stroke>> strokes(const PlotContext& ctx, const Run& r);

// Pages begun (PLTNEW calls that reached the driver, the first included).
int pages();

// Checks that the strokes of trace I draw the line through its samples
// within TB..TE exactly once: every stroke lies on one sample interval, on
// the page whose time range holds it (the pages of the run made in CTX),
// and every interval is covered once.
void expect_drawn_once(const PlotContext& ctx, const std::vector<Stroke>& s, const std::vector<float>& t,
                       const std::vector<float>& v, float tb, float te);

// Sample times of an evenly sampled trace.
std::vector<float> times(const Trace& tr);

}  // namespace et
