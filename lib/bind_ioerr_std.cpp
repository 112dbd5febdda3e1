// The standard status mapping.
#include "lib/woe.hpp"

int IOERR(int iostat) { return ioerr_impl(iostat, IoerrVariant::Standard); }
