// The volume-1 header block.
#include "converter/hdvol1.hpp"

#include <cmath>

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/txthdr.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

// Gets past one series' header in two stages: TXTHDR takes the free text, then a loop takes a
// block of numeric lines whose length depends on the style. Both stages advance the same LINE,
// NLINE and IEND, and a nonzero IEND from either returns before the summary is written, with DT
// untouched. A sampling rate that cannot be used ends the run through WOE.
void HDVOL1(KrmContext& ctx, int iunit, int lunmsg, int iecho, std::string_view prog, int inull, float rnull,
            std::string& line, float& style, int& nline, int& iend, int& nsamp, int& idtype, float& dt, float& scale) {
  iend = 0;
  nsamp = 0;
  idtype = 0;
  TXTHDR(ctx, iunit, lunmsg, iecho, prog, 1, inull, rnull, line, style, nline, iend, nsamp, scale);
  if (iend != 0) return;

  const int k = static_cast<int>(std::fabs(style));
  // The sign of STYLE plays no part: -1 and 1 both give 13 lines. A style not listed, 7 included,
  // gives 14.
  const int n = k == 1 ? 13 : k == 4 ? 2 : k == 5 ? 1 : k == 6 ? 0 : 14;
  int rate_kind = 0;
  float rate = 0.0f;
  for (int j = 1; j <= n; ++j) {
    if (!read_header_line(iunit, lunmsg, line, nline, iend)) return;
    if (iecho != 0) plat::write_record(lunmsg, " " + std::string(krm::trimmed(line)));
    // The CIT/EERL block is counted without blank lines in its second place.
    if (k == 1 && j == 2 && NBLAST(line) == 0) j = 1;
    if (k == 7 && j == 9) {
      int pos = 1, kb, ke, iv;
      NXTOKN(line, pos, kb, ke, rate_kind, iv, rate);
    }
  }
  plat::write_record(lunmsg, "        Info retrieved from input integer header lines:");
  plat::write_record(lunmsg, "           (none)");
  plat::write_record(lunmsg, "        Info retrieved from input real header lines:");
  if (k == 7) {
    plat::write_record(lunmsg, "           Sampling rate =" + plat::fmt_g(rate, 13, 5) + " sps.");
    // The token's kind counts as well as its value: "200." gives DT = 0.005, while "200" and "1.0"
    // are refused.
    if (rate_kind == 2 && rate > 1.0f) {
      dt = 1.0f / rate;
    } else {
      plat::write_record(lunmsg, " *** Sorry, invalid sampling rate.  Ending run. ***");
      WOE(-2);
    }
  } else {
    plat::write_record(lunmsg, "           (none)");
  }
  if (iecho == 1) plat::write_record(lunmsg, "     End of header lines.");
}
