// Small utilities: case conversion, normal run end, ceiling and floor, day
// of year, packed text, integer text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void UCASE(std::string& text);
void LCASE(std::string& text);
[[noreturn]] void ENDRUN();
float RCEIL(float x);
float RFLOOR(float x);
void JDAYMD(int& jday, int& month, int& iday, int iyear);
int HWORD(int n);
int HFIRST(int w);
char HGETC(const std::int32_t* ipack, int n);
void HUNPK(int istart, int nchar, const std::int32_t* ipack, std::string& text);
void HPACK(std::string_view text, int istart, int n, std::int32_t* ipack);
// The result has the declared length LEN.
std::string ITOSTR(int ival, int len);
