// The standard number decoding.
#include "lib/strings.hpp"

int RDREAL(int& ival, float& rval, std::string_view text) {
  return rdreal_impl(ival, rval, text, RdrealVariant::Standard);
}
