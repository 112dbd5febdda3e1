// Start-time labels: the date and time of a trace's first sample and the
// corrections applied to it, as one 65-character text.
#pragma once

#include <array>
#include <string>

// LBL := the label of the start-time fields F (year, day of the year, hour,
// minute, second, millisecond, microsecond; IUND where missing), the
// correction CORR and the pad PAD, in seconds.
void TFSTXT(std::string& lbl, int iund, const std::array<int, 7>& f, float corr, float pad);
