// Error end and I/O status: WOE, IOERR, ERRNUM, ERRRPT, ISTERM.
#pragma once

#include <functional>
#include <string>

// Reports an abnormal end on the message unit; returns only for code 1.
// Code 0, a program error, first tells the place of the input it stems
// from on standard error, when the program has set one (woe_place).
void WOE(int icode);

// The place in its input that a program is working on, for the cause of a
// program error that bad input reaches: PLACE gives the text that WOE(0)
// tells ("" tells nothing).  An empty function, as at the start, sets none.
void woe_place(std::function<std::string()> place);

// Platform status to suite I/O status (0, -6, -1, -101); ends the run for
// 6413 and for statuses it does not know.  The mapping is that of the
// installed library profile (lib/profile.hpp): the standard one, or the
// replay program's own, which does not accept 6102.
int IOERR(int iostat);

enum class IoerrVariant { Standard, Replay };
int ioerr_impl(int iostat, IoerrVariant variant);

void ERRNUM(int iostat);
void ERRRPT(int iostat, bool frame, int icode);
bool ISTERM(int iunit1, int iunit2);
