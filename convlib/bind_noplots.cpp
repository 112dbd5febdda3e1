// noplots, the plot driver of programs that draw nothing: it shows texts on
// the console.  It has no device: drawing or the packed-text symbol call end
// the run.  Its device inquiry and start (bind_noplots_device.cpp) and its
// font lookup (bind_noplots_fonts.cpp) are bound beside it, so that the
// library's test driver can reuse the rest with fonts of its own.
#include <string>

#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"

void DVSETF(std::string_view) {}

void DVGETF(std::string& reply) { reply.assign(reply.size(), ' '); }

void DVOPT(std::string_view, int) {}

void DVPLOT(float, float, int) { WOE(0); }

void DVSYMB(float, float, float, const std::int32_t*, float, int) { WOE(0); }

void CYMBL2(float, float, float, std::string_view text, float, int nchar, int, int, bool) {
  plat::write_record(plat::kConsoleUnit, " from noplots/CYMBL2:" + plat::fmt_i(nchar, 3) + ":" +
                                             std::string(text.substr(0, static_cast<std::size_t>(NBLAST(text)))));
}

void NEWPEN(int) {}

void DVFONT(int) {}

void DVCSIZ(float&, bool) {}
