// The splitter's normal run end.
#pragma once

namespace px {

// Ends the run with a stop whose message is one blank; exit status 0.
[[noreturn]] void ENDRUN();

}  // namespace px
