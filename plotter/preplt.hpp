// Plot preparation: checks the layout options, reads the headers of every
// data file, and fills the trace table, kinds, peaks, limits, start-time
// labels, titles and ticks of the plotter's records.
#pragma once

#include "plotter/pltrec.hpp"

// Runs once after the command line.  IWORK (NIWORK, at least the number of
// data files) and RWORK (NRWORK, at least 256) are the main program's work
// arrays.  Ends the run itself on every error; returns with every data file
// positioned at its first data block or closed, and the title file closed.
void PREPLT(RunOptions& opt, int* iwork, int niwork, float* rwork, int nrwork);

// What preparation derived per trace beyond the records, for the engine's
// checks and for tests.
struct PrepTrace {
  float endtime = -12345.0f;  // end of the data on the trace's own axis
  float stage = 0.0f;         // processing stage
  int iund = 0;               // the file's integer undefined marker
};
const PrepTrace& prep_trace(int i);  // trace i (1..20)
// The common sample rate of the run: the rate of trace 1, -1.0 once two differ.
float prep_rate();
