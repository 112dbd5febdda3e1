// Trace data buffers: the samples of one trace, chunk by chunk, as times and
// values in the caller's buffer, and small questions about a trace.  All
// that lasts between calls lives in the trace table (/TRCCOM/) the caller
// hands over.
#pragma once

#include "plotter/pltrec.hpp"

// Whether a trace of RATE samples a second is evenly sampled: RATE is a
// positive finite number.  Any other rate (0.0, negative, infinite, NaN)
// means that the trace's file holds time/value pairs.
bool evenly_sampled(float rate);

// TOFF := the first-sample time of trace I (1..20) of the table TC.
void TRCVAL(const TrcCom& tc, int i, float& toff);

// The rate and first-sample time of the trace of TC with key KEY; NORATE
// (and TOFF -12345.0) for a trace of time/value pairs.
void TRCINF(const TrcCom& tc, int key, bool& norate, float& rate, float& toff);

// Reads the next chunk of the trace of TC with key KEY, clipped to TB..TE (and its
// pads).  Evenly sampled: times in TBUF, values in VBUF; pairs: interleaved
// in TBUF (which then holds 2 HALF values).  TLAST: the time of the point
// before the chunk.  NREAD: points delivered; STAT 1 when the data or the
// window have ended.  REPEAT: read the chunk read last again (false on
// return).
void RDWIND(TrcCom& tc, int key, float* tbuf, float* vbuf, int half, float tlast, float tb, float te, int& nread,
            int& stat, bool& repeat);

// Reads up to NW 16-bit integer values from block IBLK (-1: the current
// block) of file KEY and leaves them in RBUF as reals times FAC; a trailing
// run of the integer undefined marker becomes the real undefined marker.
void RDCHNK(int key, int iblk, float* rbuf, int nw, int& ngot, float fac);
