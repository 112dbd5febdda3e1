// Text, numbers and marker symbols at the current character height.
#pragma once

#include <string>
#include <string_view>

// Sets the character height: H above 0, that fraction of the device's y
// extent; below 0, -H device units; 0, unchanged.  A changed height goes
// through the driver's DVCSIZ.  Out, as page proportions: LINSPY the line
// spacing along y (1.5 heights), CHRSZX the character size along x, CHRSPX
// the character spacing along x (1.5 sizes), CHRSZY the height along y.
void PLTCSZ(float h, float& linspy, float& chrszx, float& chrspx, float& chrszy);
// TEXT, up to its last nonblank character, starting at (X, Y), page
// proportions, at the current character height and text angle (PLTANG); a
// blank text draws nothing.
void PLTTXT(float x, float y, std::string_view text);
// The same, centred on (X, Y).
void PLTTXC(float x, float y, std::string_view text);
// Marker ICODE (shape MOD(ICODE, 14), none when negative) of SIZE, centred
// on (X, Y), device units along the plot axes.
void PLTSYM(float x, float y, float size, int icode);
// The same in NFILL concentric copies (SYMSTK).
void PLTSY2(float x, float y, float size, int icode, int nfill);
// A number at (X, Y), page proportions: the integer IVAL (KIND 1) or the
// real RVAL with NDIG as RTOTXT takes it (KIND 2), formatted into the work
// field TEXT (NUMFLD; its size is the width, STATUS NUMFLD's status) and
// drawn from the point (JUST 0) or centred on it (JUST 3).  Any other JUST
// ends the run through WOE(0), after the formatting.
void PLTNUM(float x, float y, int just, int kind, int ival, float rval, int ndig, std::string& text, int& status);
