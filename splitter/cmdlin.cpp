// The splitter's command line.
#include "splitter/cmdlin.hpp"

#include <algorithm>

#include "platform/platform.hpp"

namespace px {

void GETCL(std::string& line, int& n) {
  std::fill(line.begin(), line.end(), ' ');
  n = 0;
  for (const std::string& arg : plat::command_args()) {
    if (arg.empty()) break;
    const std::size_t at = static_cast<std::size_t>(n);
    if (line.size() < at + arg.size()) line.resize(at + arg.size(), ' ');
    line.replace(at, arg.size(), arg);
    // The extra 1 leaves a blank between arguments: for A and BC, n goes to 2, then 5.
    n += static_cast<int>(arg.size()) + 1;
  }
  // Takes back the blank counted after the last argument, so 5 becomes 4.
  if (n > 0) --n;
}

}  // namespace px
