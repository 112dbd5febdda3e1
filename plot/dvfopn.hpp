// Start of a file-writing device.
#pragma once

#include <string_view>

void DVFOPN(float a, std::string_view name, int mode);
