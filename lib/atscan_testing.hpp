// The input scanner as its tests run it: on a line and work space of its
// own, set up as the plotter's command-line reader uses it.
#pragma once

#include <string>
#include <vector>

#include "lib/atscan.hpp"
#include "lib/lunsubs.hpp"

namespace kt {

// A scanner's line and work space, owned by the test.
struct ScanSpace {
  std::string line_text = std::string(512, ' ');
  std::string atdef_text = "noname.tmp" + std::string(123, ' ');
  std::vector<int> stack = std::vector<int>(256, 0);
  std::string cstack_text = std::string(1024, ' ');
};

// Starts on the command line with the specials "=()", the comment mark "!"
// and the skip mark "*/", upper-cases, opens "@" files on two units from the
// pool and completes their names from "noname.tmp".
struct OwnScanner : ScanSpace, Scanner {
  OwnScanner()
      : Scanner{.line = line_text,
                .atdef = atdef_text,
                .istack = stack,
                .cstack = cstack_text,
                .specs = "=()",
                .cmark = "!  ",
                .skpmrk = "*/ ",
                .lupper = true,
                .atok = true} {
    GETLUN(lunat1);
    GETLUN(lunat2);
  }
  OwnScanner(const OwnScanner&) = delete;

  // ATSCAN on the scanner's own stack, which the test may have resized:
  // the item's kind.
  int scan() {
    istack = stack;
    ATSCAN(*this);
    return kitem;
  }
};

}  // namespace kt
