// Logical-unit pool, message unit and library start-up.  The pool hands out
// up to 10 unit numbers above the highest unit that the program's plot
// driver keeps for itself, skipping the input unit 5 and the message unit.
// A full pool or a bad pool size is a program error: the run ends through
// WOE(0).
#pragma once

#include <string>

// The library's start-up, a program's first call: a pool of 10 units
// (LUNINI), the substring store with error mode 0 (SSINIT) and every
// blocked-binary slot free (BBFINI).  All outputs: NLUN 10, IN 5, IMSG the
// message unit, MAXSS and MAXCH the store's handles and characters.
void LIBINI(int& nlun, int& in, int& imsg, int& maxss, int& maxch);
// Message unit := IU.
void SETMSU(int iu);
// IU := the message unit: 6 (the console) unless SETMSU has set another.
void MSGUNT(int& iu);
// The message unit as a value.
int MSGUNT();
// Numbers the pool anew, every entry free: N units (0..10) above the
// highest unit that the program's plot driver keeps for itself, which it
// learns from the device inquiry below; N -12345: 10 units from 50 on,
// whatever the driver keeps.  Any other N ends the run through WOE(0).
// IN := 5, IMSG := the message unit.
void LUNINI(int n, int& in, int& imsg);
// IU := a free unit of the pool, now in use; when no LUNINI has run, the
// pool is first numbered from 50 (N -12345).  A full pool writes its
// program-error report, then WOE(0).
void GETLUN(int& iu);
// GETLUN's body: KIND, a 3-character word ("sff", "bbf", "suf"; anything
// else counts as an unknown kind), is recorded with the unit.
void GETLNK(int& iu, const char* kind);  // KIND: a 3-character word
// Gives unit IU back to the pool and sets IU := 0 (a unit that is not in
// the pool: only IU := 0).
void RELLUN(int& iu);
// RELLUN's body: KIND (out, 3 characters) := the kind word recorded with
// the unit, "?" when there is none.
void RELLNK(int& iu, std::string& kind);  // KIND out: 3 characters
int pool_unit(int i);                     // entry i of the pool (1-based), for tests
int pool_size();

// The plot driver's device inquiry (DVINQ's arguments), through which
// LUNINI learns the driver's highest unit.  The plotting layer sets it when
// a program installs its driver; without one no unit is kept for a device
// (every driver of the suite answers 0).
using DeviceInquiry = void (*)(int& idev, int& luntop, float& xmax, float& ymax);
void set_device_inquiry(DeviceInquiry inquiry);
