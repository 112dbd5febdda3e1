// Opening or checking an input file, finding out whether it is a
// blocked-binary file or a text file when its kind is "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// KIND: a kind word of OPNFIL, or "?": a blocked-binary file when NAME
// opens as one, else a text file ("SFF"); "?" needs STATUS OLD (else
// WOE(0)).  STATUS and ACCESS as OPNFIL takes them; LNOUSE has no effect.
// IOSTAT out: 0, or -1 after a failure has been reported on LUNMSG (a text
// check without LOPEN returns its trial-open status unreported).  KINDOUT
// (3 characters) the kind used.  LOPEN keeps the file open: IKEY is its
// blocked-binary key or text unit (0 otherwise).  LSTORE stores the name
// (NAMEH; in: an earlier name whose stem is kept when it matches) and its
// extension (EXTH, 0 for none); a name without "." then ends the run
// through WOE(0).  WORK: text work space; BUF: LENBUF (at least 256) words
// for the blocked-binary open.
void OPNINP(int lunmsg, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            bool lnouse, int& iostat, std::string& kindout, bool lopen, int& ikey, bool lstore, int& nameh, int& exth,
            std::string& work, std::int32_t* buf, int lenbuf);
