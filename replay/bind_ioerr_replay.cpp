// The replay program's status mapping: 6102 is not taken as a bad number.
#include "lib/woe.hpp"

int IOERR(int iostat) { return ioerr_impl(iostat, IoerrVariant::Replay); }
