// Input-format recognition: the volume and, where the first lines show
// it, the style code of an accelerogram file.
#pragma once

#include <string>

// Reads at most 11 lines of IUNIT into LINE (130 characters, upper-cased),
// counting them in NLINE.  VOLUME: 1 uncorrected, 2 corrected, left 0 when
// not recognised or when the input ends or cannot be read first.  STYLE is
// set only to 4.0, 5.0, 6.0 or 7.0; for 4, 5 and 6 the input is rewound,
// NLINE is 0 and LINE blank.
void IDFMT(int iunit, std::string& line, int& nline, int& volume, float& style);
