// The plotter's run context: one record, made by the main program, that
// holds the run's options, the plotter's records, the two work arrays and
// the engine's arrays carved from them.  Routines that need these are handed
// the context, or the one record they work on.
#pragma once

#include <span>
#include <vector>

#include "plotter/pltrec.hpp"

// The sizes of the work arrays.  They fix the engine's chunk length: with 20
// traces the sample buffer holds 592 - 80 = 512 reals, 256 points a read.
inline constexpr int kIntWork = 300;
inline constexpr int kRealWork = 592;

// What the engine keeps for the whole run; page layout sets the box values
// and the page frame moves the running box position back on a fresh sheet.
struct PltAllState {
  float PGLEN = 0.0f;   // time length of one page, seconds
  float TSTART = 0.0f;  // start of the first page of every group
  float TSTOP = 0.0f;   // end of the reading window
  float LBLDT = 0.0f;   // seconds between numbered ticks; 0.0 for short pages
  int NBOXPG = 0;       // boxes on one sheet
  float BOXH = 0.0f;    // box height, gap above a box, start of the running
  float BOXGAP = 0.0f;  // box position (page proportions)
  float BOXY0 = 0.0f;
  float BOXBOT = 0.0f;  // bottom and top of the current box
  float BOXTOP = 0.0f;
};

// The title lines of the title block by their source: NAMES lines that are
// data-file names (one for each trace), FILE lines from the title file (the
// too-many-lines message included).  The rest are the stage and peak lines.
struct TitleSources {
  int names = 0;
  int file = 0;
};

// The engine's per-trace arrays and its sample buffer, carved from the work
// arrays for N traces: RDSTAT, IDONE, NGOT, ITBEG and IVBEG are integer
// elements 1..N, N+1..2N and so on; TLAST, VLAST, YLOW and YHIGH real
// elements 1..N to 3N+1..4N; SMPBUF the reals from 4N+1 on.
struct EngineArrays {
  bool lpriv = false;      // each trace has a buffer region of its own
  std::span<int> rdstat;   // read status: -3 not read, 0 more follows, 1 ended
  std::span<int> idone;    // buffer index of the last point drawn
  std::span<int> ngot;     // points of the last read
  std::span<int> itbeg;    // buffer index of the first time
  std::span<int> ivbeg;    // buffer index of the first value
  std::span<float> tlast;  // the point the next line segment starts from
  std::span<float> vlast;
  std::span<float> ylow;   // amplitude range of the trace's box; equal ends:
  std::span<float> yhigh;  // the trace is not plotted
  std::span<float> smpbuf;
};

// The run context.  The main program makes one and hands it down; tests
// make their own.
struct PlotContext {
  // Work arrays of NIW integers and NRW reals; the main program's are of
  // kIntWork and kRealWork.
  explicit PlotContext(int niw = kIntWork, int nrw = kRealWork);
  // The engine's spans point into the context's own work arrays: a copy
  // would share them, a move keeps them.
  PlotContext(const PlotContext&) = delete;
  PlotContext& operator=(const PlotContext&) = delete;
  PlotContext(PlotContext&&) = default;
  PlotContext& operator=(PlotContext&&) = default;

  RunOptions opt;
  PltCom pltcom;
  TtlCom ttlcom;
  TrcCom trccom;
  FilCom filcom;
  TitleSources title_sources;
  PltAllState pltall;
  // The work arrays, used in turn: the integers as the command line's
  // scanner stack and name table, then by preparation and the engine; the
  // reals by preparation for headers and peak scans, then by the engine.
  std::vector<int> iwork;
  std::vector<float> rwork;
  EngineArrays engine;  // made by the work-array split
};

// Sets the defaults of /PLTCOM/, /TTLCOM/ and /FILCOM/ of CTX; /TRCCOM/ is
// left alone.
void PLTDEF(PlotContext& ctx);
