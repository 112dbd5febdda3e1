// The KPS driver's own operations beside the plot-driver interface: the
// line manager, path commands, text commands and the path state.
#pragma once

#include <string_view>

void KPSOUT(int need, int& pos);
void KPSCMD(int ix, int iy, char letter);
void KPSTXT(float ang, bool center, std::string_view text, float x, float y);
void KPSPRS();
void KPSMOV(float x, float y);
void KPSDRW(float x, float y);
void KPSFLS();
