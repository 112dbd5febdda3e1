// The splitter's main program and its keyword finder.
#pragma once

#include <string>
#include <string_view>

// The program: turns the command line into the input and table-of-contents
// names and the upper-casing switch, and hands them to PXSPLT.
void PXMAIN();

// FLAG is set when KEY occurs in LINE as a separate word (blank, comma, "="
// or the line's start or end on each side); only its first occurrence is
// examined.  The word and the character on each side are then blanked.
void KEYOPT(bool& FLAG, std::string_view KEY, std::string& LINE);
