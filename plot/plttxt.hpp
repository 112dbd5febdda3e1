// Text, numbers and marker symbols at the current character height.
#pragma once

#include <string>
#include <string_view>

void PLTCSZ(float h, float& linspy, float& chrszx, float& chrspx, float& chrszy);
void PLTTXT(float x, float y, std::string_view text);
void PLTTXC(float x, float y, std::string_view text);
void PLTSYM(float x, float y, float size, int icode);
void PLTSY2(float x, float y, float size, int icode, int nfill);
void PLTNUM(float x, float y, int just, int kind, int ival, float rval, int ndig, std::string& text, int& status);
