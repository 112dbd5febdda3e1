// For tests only: what plot preparation derived per trace beyond the
// records, kept in the preparation module's own state.
#pragma once

struct PrepTrace {
  float endtime = -12345.0f;  // end of the data on the trace's own axis
  float stage = 0.0f;         // processing stage
  int iund = 0;               // the file's integer undefined marker
};

// What the last preparation derived for trace I (1..20).
const PrepTrace& prep_trace(int i);
// The common sample rate of the last preparation: the rate of trace 1, -1.0
// once two differ.
float prep_rate();
