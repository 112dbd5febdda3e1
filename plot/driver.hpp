// The plot-driver interface: exactly one driver is linked into each program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The device number (DVINQ) of a driver that writes a plot file, and the
// file it writes when it is given no name.
inline constexpr int kPlotFileDevice = 10;
inline constexpr std::string_view kDefaultPlotFile = "plots.kps";

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax);
void DVSETF(std::string_view name);
void DVGETF(std::string& reply);
void DVOPT(std::string_view text, int n);
void DVINIT(float a, std::string_view b, int mode);
void DVPLOT(float x, float y, int ipen);
void DVSYMB(float x, float y, float height, const std::int32_t* itext, float angle, int nchar);
void CYMBL2(float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
            int nfill, bool center);
void NEWPEN(int n);
void DVFNAM(int mode, bool& found, std::string& name, int& ifont);
void DVFONT(int ifont);
void DVCSIZ(float& height, bool flag);
