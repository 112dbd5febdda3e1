// The standard input and item scanner.
#include "lib/atitem.hpp"
#include "lib/atscan.hpp"

void ATSCAN(int& mode, int iunit, int lunat1, int lunat2, int lunmsg, int iecho, std::string_view prompt,
            std::string& specs, std::string_view cmark, int& iskip, std::string_view skpmrk, bool lupper,
            bool atok, std::string& atdef, std::string& line, int* istack, int nistk, std::string& cstack,
            int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval) {
  atscan_impl(mode, iunit, lunat1, lunat2, lunmsg, iecho, prompt, specs, cmark, iskip, skpmrk, lupper, atok, atdef,
              line, istack, nistk, cstack, lpos, ibeg, iend, kitem, ival, rval, ScanVariant::Standard);
}

void ATITEM(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
            std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival,
            float& rval, bool& skipok) {
  atitem_impl(line, pos, last, psep, iskip, skpmrk, specs, brackt, lpos, ibeg, iend, kitem, ival, rval, skipok,
              ScanVariant::Standard);
}
