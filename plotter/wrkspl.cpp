// The work-array split: per-trace arrays and the sample buffer, carved from
// the main program's two arrays.  The sizes fix the chunk length of every
// read (256 points with 20 traces).
#include "plotter/wrkspl.hpp"

#include "lib/woe.hpp"
#include "plotter/pltall.hpp"

namespace {

// Elements OFFSET + 1 to OFFSET + LENGTH of ARRAY; a slice that does not fit
// is a program error.
template <class T>
std::span<T> slice(std::span<T> array, long long offset, long long length) {
  const auto size = static_cast<long long>(array.size());
  if (offset < 0 || length < 0 || offset > size || length > size - offset) WOE(0);
  return array.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

}  // namespace

EngineArrays carve_work(std::span<int> iwork, std::span<float> rwork, int n, bool lpriv) {
  const auto niw = static_cast<long long>(iwork.size());
  const auto nrw = static_cast<long long>(rwork.size());
  if (n < 0 || 5LL * n > niw) WOE(0);
  if (nrw < 4LL * n + 256) WOE(0);
  const long long nrem = nrw - 4LL * n;
  if (lpriv ? 256LL * n > nrem : nrem < 256) WOE(0);
  EngineArrays e;
  e.lpriv = lpriv;
  e.rdstat = slice(iwork, 0, n);
  e.idone = slice(iwork, n, n);
  e.ngot = slice(iwork, 2LL * n, n);
  e.itbeg = slice(iwork, 3LL * n, n);
  e.ivbeg = slice(iwork, 4LL * n, n);
  e.tlast = slice(rwork, 0, n);
  e.vlast = slice(rwork, n, n);
  e.ylow = slice(rwork, 2LL * n, n);
  e.yhigh = slice(rwork, 3LL * n, n);
  e.smpbuf = slice(rwork, 4LL * n, nrem);
  return e;
}

void WRKSPL(PlotContext& ctx, bool lpriv) {
  ctx.engine = carve_work(ctx.iwork, ctx.rwork, ctx.trccom.NTRC, lpriv);
  PLTALL(ctx);
}
