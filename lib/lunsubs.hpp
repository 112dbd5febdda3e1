// Logical-unit pool, message unit and library start-up.
#pragma once

#include <string>

void LIBINI(int& nlun, int& in, int& imsg, int& maxss, int& maxch);
void SETMSU(int iu);
void MSGUNT(int& iu);
int MSGUNT();  // the message unit as a value
// Numbers the pool above the highest unit that the program's plot driver
// keeps for itself, which it learns from the device inquiry below.
void LUNINI(int n, int& in, int& imsg);
void GETLUN(int& iu);
void GETLNK(int& iu, const char* kind);  // KIND: a 3-character word
void RELLUN(int& iu);
void RELLNK(int& iu, std::string& kind);  // KIND out: 3 characters
int pool_unit(int i);  // entry i of the pool (1-based), for tests
int pool_size();

// The plot driver's device inquiry (DVINQ's arguments), through which
// LUNINI learns the driver's highest unit.  The plotting layer sets it when
// a program installs its driver; without one no unit is kept for a device
// (every driver of the suite answers 0).
using DeviceInquiry = void (*)(int& idev, int& luntop, float& xmax, float& ymax);
void set_device_inquiry(DeviceInquiry inquiry);
