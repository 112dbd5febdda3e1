// Starting plotting, changing pages, ending plotting, asking the device.
#pragma once

#include <string_view>

void PLTBEG(bool landscape, int lunin, int lunmsg, int a4, int a5, std::string_view name);
void PLTINI(bool landscape, bool reset, bool open, int lunin, int lunmsg, int a4, int a5, std::string_view name);
void PLTNEW();
void PAGCHG();
void PLTEND();
void PLTINQ(int& idev, int& luntop, float& xmax, float& ymax);
