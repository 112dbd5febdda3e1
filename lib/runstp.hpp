// The run stamp: program, user, date, time and a free fifth piece.
#pragma once

#include <string>
#include <string_view>

// ICODE 0 builds the stamp with TEXT as the program piece; 5 sets the fifth
// piece; -1 to -5 read a piece into TEXT.  TEXT is in for 0 and 5 and out
// for -1 to -5 (so a std::string whose size is its declared length).
void RUNSTP(int icode, std::string& text);
void STPUSR(std::string& text);
void STPDAT(std::string& text);
void STPTIM(std::string& text);
