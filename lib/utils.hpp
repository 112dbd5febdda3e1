// Small utilities: case conversion, normal run end, ceiling and floor, day
// of year, packed text, integer text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The letters a to z of TEXT to capitals, in place; every other byte stays.
void UCASE(std::string& text);
// The letters A to Z of TEXT to small letters, in place.
void LCASE(std::string& text);
// The normal end of a run: the platform's stop with a one-blank message,
// exit status 0.
[[noreturn]] void ENDRUN();
// The smallest whole number not below X; NaN and values beyond the 32-bit
// integer range come back as they are.
float RCEIL(float x);
// The largest whole number not above X; the same exceptions.
float RFLOOR(float x);
// JDAY 0 or less: JDAY := the day of the year of IDAY, MONTH, IYEAR (a
// MONTH outside 1..12 ends the run through WOE(0)).  JDAY above 0: MONTH
// and IDAY := the month and day of day JDAY of IYEAR.  Leap years are
// Gregorian, on IYEAR as given (92 is one); nothing else is checked, so a
// JDAY past the year's end gives December with a day above 31.
void JDAYMD(int& jday, int& month, int& iday, int iyear);

// Packed text holds four characters a 32-bit word: character N (from 1)
// is byte (N - 1) % 4, counted from the low end, of word (N - 1) / 4 + 1.
// The word that holds character N.
int HWORD(int n);
// The position of the first character of word W.
int HFIRST(int w);
// Character N of the packed text IPACK; "?" when N is 0 or less.
char HGETC(const std::int32_t* ipack, int n);
// TEXT := characters ISTART, ISTART + 1, ... of IPACK, at most NCHAR of
// them and at most TEXT's size; the rest of TEXT blank.
void HUNPK(int istart, int nchar, const std::int32_t* ipack, std::string& text);
// Stores the first N characters of TEXT (at most its size) into IPACK from
// character ISTART on; the other characters of the words it touches stay.
// ISTART below 1 ends the run through WOE(0).
void HPACK(std::string_view text, int istart, int n, std::int32_t* ipack);
// The decimal digits of IVAL ("-" before a negative value), left-justified
// in a text of the declared length LEN; when they do not fit, its last
// character is "*".
std::string ITOSTR(int ival, int len);
