// The splitter's command line.
#pragma once

#include <string>

namespace px {

// LINE (blanked first) receives the program's arguments joined by one blank
// each, up to the first empty argument; LINE grows when they need more than
// its size.  N is their total length, 0 when there are none.
void GETCL(std::string& line, int& n);

}  // namespace px
