// Placeholder until the string module lands: nonblank search only.
#include "lib/strings.hpp"

#include "lib/woe.hpp"

namespace {
bool blank(char c) { return c == ' ' || c == '\0'; }
}  // namespace

int NBLAST(std::string_view t) {
  for (int i = static_cast<int>(t.size()); i >= 1; --i)
    if (!blank(t[static_cast<std::size_t>(i - 1)])) return i;
  return 0;
}
int NBLEN(std::string_view t) { int n = NBLAST(t); return n == 0 ? 1 : n; }
int NBFRST(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!blank(t[i])) return static_cast<int>(i) + 1;
  return 0;
}

int rdreal_impl(int& ival, float& rval, std::string_view, RdrealVariant) {
  ival = 0;
  rval = 0.0f;
  return 0;
}
