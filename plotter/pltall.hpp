// The plotting engine: every page of a run, trace by trace, through the
// plotting layer's window.
#pragma once

#include <span>

#include "plotter/pltrec.hpp"

// What the engine keeps for the whole run; page layout and the page frame
// read it.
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
PltAllState& pltall_state();

// Whether pages are short (under 4 seconds): their time length and axes come
// from the axis routine instead of the tick row.
bool short_pages();

// The y window of a box from BOT to TOP (page proportions) whose amplitude
// range is YLO..YHI, widened onto the plot area: U0Y and U1Y of the window.
void box_window(float ylo, float yhi, float bot, float top, float& u0y, float& u1y);

// Draws every page.  KEYS are the trace keys, N the traces; LPRIV gives each
// trace a buffer region of its own.  The other arrays are the engine's work
// arrays as the work-array split carves them (SMPBUF holds NREM reals).
void PLTALL(RunOptions& opt, std::span<const int> keys, int n, bool lpriv, std::span<float> smpbuf, int nrem,
            std::span<float> tlast, std::span<float> vlast, std::span<float> ylow, std::span<float> yhigh,
            std::span<int> rdstat, std::span<int> idone, std::span<int> ngot, std::span<int> itbeg,
            std::span<int> ivbeg);
