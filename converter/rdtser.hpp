// The time-series reader: the value lines of one series into SMC data
// records, with the layout recognised from the first line, and the bell.
#pragma once

#include <span>
#include <string>

// How RDTSER reads one series and where it goes: the units, and the series
// as its header gives it.
struct SeriesSetup {
  int iunit = 3;       // the input
  int iout = 4;        // the open SMC file
  int lunmsg = 6;      // the console
  int iecho = 0;       // the run's echo switch as the header readers get it (0); RDTSER echoes nothing
  float style = 0.0f;  // layout family: its absolute value truncated
  int volume = 1;      // 1 or 2
  int nvals = 0;       // numbers to read
  float dt = 0.0f;     // sampling interval: the time of each value when the input has no times
  int nper = 1;        // numbers per input sample: 1 values only, 2 (time, value) pairs
  int idisc = 0;       // 1 with pairs: only the values are written, as though evenly spaced
  float scale = 1.0f;  // multiplies every value, never a time
};

// What RDTSER found in one series.
struct SeriesResult {
  int iend = 0;  // 0, or 2 when the input ended before all numbers were read
  // Numbers handled, divided by the output stride, and the interval of
  // evenly spaced pairs when IDISC is 0 (else 0.0): the main program needs
  // neither, the tests read them as RDTSER's account of the series.
  int nhand = 0;
  float dtuni = 0.0f;
  float first = 0.0f, last = 0.0f, vmin = 0.0f, vmax = 0.0f;    // values
  float tfirst = 0.0f, tlast = 0.0f, tmin = 0.0f, tmax = 0.0f;  // their times, seconds
};

// Reads the NVALS numbers of one series from IUNIT (the first value line
// into LINE), scales the values by SCALE and writes them on IOUT, 8 to a
// record, through BUF (numbers not yet written); reports on LUNMSG.  NLINE
// counts every value line read.  IEND is 2 when the input ends before all
// numbers are read (at the first value line too).  A value line that does
// not reach into the first column of the last field it holds is a read
// error: the run ends.
void RDTSER(const SeriesSetup& in, int& nline, SeriesResult& out, std::span<float> buf, std::string& line);

// Rings the terminal bell COUNT times (1 to 9) on an interactive console.
void RNGBEL(int count);

// The pause between bells, SECONDS long: here none (the bells are rung at
// once).
void SINKI(float seconds);
