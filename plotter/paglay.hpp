// Page layout: the plot area, the boxes of a sheet and the amplitude range
// of every trace's box.
#pragma once

#include <span>

// Sets the plot area of the window and fills the layout values and the
// ranges of the N traces (YLOW = YHIGH: not plotted).
void PAGLAY(int n, std::span<float> ylow, std::span<float> yhigh, int& nboxpg, float& boxh, float& boxgap,
            float& boxy0);
