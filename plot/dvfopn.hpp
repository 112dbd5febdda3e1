// Start of a file-writing device.
#pragma once

#include <string_view>

// Starts a file-writing device: DVINIT(A, NAME, MODE) of the installed
// driver, nothing more.  The layer's start uses it for device 7 (A 8.0, the
// plot-file name, MODE 2).
void DVFOPN(float a, std::string_view name, int mode);
