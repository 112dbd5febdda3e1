// TEMPORARY: the sequential-file open the driver needs, until the library's
// OPNFIL is merged.  Removed at that merge.
#include "lib/opnfil.hpp"

#include "lib/woe.hpp"
#include "platform/platform.hpp"

void OPNFIL(int iu, std::string_view name, std::string_view, std::string_view, std::string_view, int,
            int& iostat) {
  iostat = IOERR(plat::open(iu, name, plat::OpenRequest{plat::Form::Formatted, plat::Disp::Unknown, false, true}));
}
