// The time-series reader: the value lines of one series into SMC data
// records, with the layout recognised from the first line, and the bell.
#pragma once

#include <string>

// Reads NVALS numbers from IUNIT (the first value line into LINE), scales
// the values by SCALE and writes them on IOUT, 8 to a record; reports on
// LUNMSG.  NPER 2: (time, value) pairs; IDISC 1 with pairs writes only the
// values.  IEND: 0, or 2 when the input ends before all numbers are read (at
// the first value line too).  A value line that does not reach into the
// first column of the last field it holds is a read error: the run ends.
void RDTSER(int iunit, int iout, int lunmsg, int iecho, int& nline, float style, int volume, int nvals, float dt,
            int nper, int idisc, float scale, int& nhand, float& dtuni, int& iend, float& first, float& last,
            float& vmin, float& vmax, float& tfirst, float& tlast, float& tmin, float& tmax, int nbuf, float* buf,
            std::string& line);

// Rings the terminal bell COUNT times (1 to 9) on an interactive console.
void RNGBEL(int count);

// The pause between bells: keeps its argument.
void SINKI(float seconds);
