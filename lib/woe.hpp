// Error end and I/O status: WOE, IOERR, ERRNUM, ERRRPT, ISTERM.
#pragma once

// Reports an abnormal end on the message unit; returns only for code 1.
void WOE(int icode);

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
