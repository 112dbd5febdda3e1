// Error end and I/O status: WOE, IOERR, ERRNUM, ERRRPT, ISTERM.  Their
// records go to the message unit (MSGUNT) of the moment; causes of
// failures to standard error.
#pragma once

#include <functional>
#include <string>

// Reports an abnormal end and ends the run with the record "Return code 2"
// and exit status 2; returns only for ICODE 1.  ICODE 1: " *** WOE:
// abnormal end." and "Continue after return from subroutine WOE:", then
// the caller goes on.  0, a program error: that line, that no trace-back
// can be given, and "Ending run in subroutine WOE."; first, on standard
// error, the place of the input the error stems from when the program has
// set one (woe_place).  Any other code of 0 or more (2 in use): the first
// and the last of these lines.  Negative (-2 in use), the caller having
// written its own message: none of them.
void WOE(int icode);

// The place in its input that a program is working on, for the cause of a
// program error that bad input reaches: PLACE gives the text that WOE(0)
// tells ("" tells nothing).  An empty function, as at the start, sets none.
void woe_place(std::function<std::string()> place);

// The suite I/O status of the platform status IOSTAT: 0 success; -6 end of
// file (any negative status); -1 not found (6416); -101 not a number (6101,
// 6103, and 6102 in the standard mapping).  6413 (the file is already open
// on another unit) and every status it does not know end the run through
// WOE(-2) after their report.  The mapping is that of the installed
// library profile (lib/profile.hpp): the standard one, or the replay
// program's own, which does not take 6102 (an integer out of range).
int IOERR(int iostat);

enum class IoerrVariant { Standard, Replay };
// IOERR by the mapping of VARIANT.
int ioerr_impl(int iostat, IoerrVariant variant);

// The framed report of the platform status IOSTAT (" *** C++ error number
// NNNN has occured. ***" between empty records), its cause on standard
// error; returns.
void ERRNUM(int iostat);
// Reports the platform status IOSTAT, framed as ERRNUM does (FRAME) or as
// one plain record ("     C++ error number  NNNN has occured."), with its
// cause on standard error.  ICODE is a WOE code: 0 or more writes "Calling
// WOE:" and calls WOE(ICODE), which returns only for 1; a negative code
// returns, a framed report then closed by "***".
void ERRRPT(int iostat, bool frame, int icode);
// Whether the units IUNIT1 and IUNIT2 are an interactive terminal: always
// true here.
bool ISTERM(int iunit1, int iunit2);
