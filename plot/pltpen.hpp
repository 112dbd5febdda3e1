// Pen moves, off-page handling, unit conversion and the window.
#pragma once

#include <string_view>

void PLTPEN(float x, float y, int ipen);
bool OFFPAG(float x, float y);
void PLTOFF(float& x, float& y, bool& clamped);
void PLTCLP(float& x, float& y);
float PLTCNV(float value, std::string_view axis, std::string_view from, std::string_view to);
void PLTWIN(float u0x, float u1x, float u0y, float u1y, float p0x, float p1x, float p0y, float p1y);
void PLTANG(float angle);
