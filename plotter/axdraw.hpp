// Axis drawing: a numbered axis along x or y with rounded tick spacing, or,
// in the computing-only form, the two ends widened to whole tick steps.
#pragma once

// LVERT a vertical axis; LLOG logarithmic; LSIDE ticks towards increasing
// cross coordinate; LLINE draw the axis line (not when POS2 is -1.0); NLAB
// 0 no numbers, else numbers, and for the logarithmic form their style: 1
// the powers of ten written out when they fit, 3 the decade exponent alone,
// any other 10 with a raised exponent.  V0 and V1 come back widened
// (logarithmic: the decade exponents).  P0..P1 along the axis and POS
// across it are page proportions; POS2 negative: computing only; above POS:
// a second copy there, ticks reversed, without numbers.  An axis that ends
// before it starts (P1 below P0), an upper end below -1.0E20, a lower end
// above 1.0E20 or ends out of order end the run through WOE(0).
void AXDRAW(bool lvert, bool llog, bool lside, bool lline, int nlab, float& v0, float& v1, float p0, float p1,
            float pos, float pos2);

// AXDRAW with fixed choices: ticks up or right, axis line, number style 3.
// A and B are not used.
void AXDFLT(int iflag, bool llog, float& v0, float& v1, float p0, float p1, float pos, float pos2, float a, float b);

// The widening of the linear form alone, without any pen move: the ends W0
// and W1 of an axis AL long (page proportion) moved onto whole tick steps.
// Ends the run as AXDRAW does on ends it refuses.
void axis_ends(float& w0, float& w1, float al);
