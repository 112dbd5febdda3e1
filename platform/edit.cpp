// Placeholder until the edit module lands: integer forms only.
#include "platform/edit.hpp"

#include <cmath>
#include <climits>

namespace plat {

std::string fmt_i(long long value, int w) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fmt_i(long long value, int w, int) { return fmt_i(value, w); }
std::string fmt_f(float, int w, int) { return std::string(static_cast<std::size_t>(w), '*'); }
std::string fmt_e(float, int w, int, int, int) { return std::string(static_cast<std::size_t>(w), '*'); }
std::string fmt_g(float, int w, int, int) { return std::string(static_cast<std::size_t>(w), '*'); }
int read_int(std::string_view, int& value) { value = 0; return 6101; }
int read_real(std::string_view, float& value, int) { value = 0; return 6103; }

int nint(float x) {
  if (std::isnan(x)) return 0;
  double r = std::round(static_cast<double>(x));
  if (r >= 2147483647.0) return INT_MAX;
  if (r <= -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace plat
