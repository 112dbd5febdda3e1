// The converter's main program: one input accelerogram file into one SMC
// file per time series.
#pragma once

#include <string_view>

#include "converter/krmrec.hpp"

void KRMAIN();

// Stores TEXT, cut or blank-padded to 30 characters, as the earthquake name
// of CTX.
void SAVPRE(KrmContext& ctx, std::string_view text);
