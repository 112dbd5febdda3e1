// The converter's command line: "outnam. = input.fil".
#pragma once

#include <string>
#include <string_view>

#include "converter/krmrec.hpp"

// Takes the command line into the input file name and the output stem
// (128 characters each, upper-cased) and opens the input on IUNIT.  LINE
// (130 characters) is a work area, and so is the scratch line of CTX.  An
// empty command line writes the usage text and ends the run normally;
// errors end it through WOE(-2).
void KRMARG(KrmContext& ctx, int lunmsg, int iunit, std::string& line, std::string& infile, std::string& outstem,
            std::string_view prog);

// The column after the last "/" or "\" of TEXT (1 when there is none).
int name_part_start(std::string_view text);
