// The run stamp: program, user, date, time and a free fifth piece.
#pragma once

#include <string>
#include <string_view>

// The stamp (175 characters) is built from the clock at the first call of
// a run and again at each call with ICODE 0.  ICODE 0 builds it with TEXT
// as the program piece; 5 sets the fifth piece ("[]" until then); -1 to -5
// read piece 1 to 5 (program, user, date, time, fifth) into TEXT; other
// codes change nothing.  TEXT is in for 0 and 5 and out for -1 to -5 (so a
// std::string whose size is its declared length).
void RUNSTP(int icode, std::string& text);
// TEXT := the user piece: one blank (blank-padded).
void STPUSR(std::string& text);
// TEXT := the date piece: day, lower-case month and year in two digits
// (the year modulo 100), such as "07feb92".
void STPDAT(std::string& text);
// TEXT := the time piece, " hh:mm:ss.hh" (hundredths last).
void STPTIM(std::string& text);
