// The converter's number decoding: a single character that is not an
// integer is no number.
#include "lib/strings.hpp"

int RDREAL(int& ival, float& rval, std::string_view text) {
  return rdreal_impl(ival, rval, text, RdrealVariant::Revised);
}
