// The splitter's normal run end.
#include "splitter/exit.hpp"

#include "platform/platform.hpp"

namespace px {

void ENDRUN() { plat::stop(0, " "); }

}  // namespace px
