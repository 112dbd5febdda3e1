// The work-array split: per-trace arrays and the sample buffer, carved from
// the main program's two arrays.  The sizes fix the chunk length of every
// read (256 points with 20 traces).
#include "plotter/wrkspl.hpp"

#include <span>

#include "lib/woe.hpp"
#include "plotter/pltall.hpp"

namespace {

// Elements OFFSET + 1 to OFFSET + LENGTH of an array of SIZE elements; a
// slice that does not fit is a program error.
template <class T>
std::span<T> slice(T* array, int size, int offset, int length) {
  if (offset < 0 || length < 0 || offset > size || length > size - offset) WOE(0);
  return std::span<T>(array + offset, static_cast<std::size_t>(length));
}

}  // namespace

void WRKSPL(RunOptions& opt, const int* keys, int n, bool lpriv, int* iwork, int niw, float* rwork, int nrw) {
  if (n < 0 || 5LL * n > niw) WOE(0);
  if (nrw < 4LL * n + 256) WOE(0);
  const int nrem = nrw - 4 * n;
  if (lpriv ? 256LL * n > nrem : nrem < 256) WOE(0);
  PLTALL(opt, std::span<const int>(keys, static_cast<std::size_t>(n)), n, lpriv, slice(rwork, nrw, 4 * n, nrem),
         nrem, slice(rwork, nrw, 0, n), slice(rwork, nrw, n, n), slice(rwork, nrw, 2 * n, n),
         slice(rwork, nrw, 3 * n, n), slice(iwork, niw, 0, n), slice(iwork, niw, n, n), slice(iwork, niw, 2 * n, n),
         slice(iwork, niw, 3 * n, n), slice(iwork, niw, 4 * n, n));
}
