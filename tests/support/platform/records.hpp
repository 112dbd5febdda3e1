// The console text that message records give: records joined by line ends,
// each without its carriage-control column (an empty record is an empty line).
#pragma once

#include <string>
#include <vector>

namespace kt {

inline std::string records(const std::vector<std::string>& recs) {
  std::string out;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (i > 0) out += '\n';
    if (!recs[i].empty()) out += recs[i].substr(1);
  }
  return out;
}

// The console text of WOE(0), a program error: the opening, trace-back and
// ending lines, then the stop line.
inline const std::string kWoeZero =
    "\n*** WOE: abnormal end.\n    Sorry, but GCC PC version of WOE is unable to generate trace-back here.\n\n"
    "    Ending run in subroutine WOE.\n\nReturn code 2\n";

}  // namespace kt
