// The splitter's own text utilities: non-blank positions and upper case.
// They live in namespace px so that a test program that also links the
// suite library keeps the two sets apart.
#pragma once

#include <string>
#include <string_view>

namespace px {

// The last position (from 1) of TEXT that holds neither a blank nor a NUL;
// 0 when there is none.
int NBLAST(std::string_view text);
// The first such position; 0 when there is none.
int NBFRST(std::string_view text);

// The letters a to z of TEXT to upper case, in place.
void UCASE(std::string& text);

}  // namespace px
