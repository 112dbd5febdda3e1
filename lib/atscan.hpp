// Input scanner: one item per call from a stream of lines (a unit, a given
// line or the command line), with "@" files, comments, continuation from
// standard input, skips, upper-casing and echo lines.
#pragma once

#include <string>
#include <string_view>

#include "lib/atitem.hpp"

// MODE: -1 read lines from IUNIT, -2 scan LINE, -3 scan the command line,
// 0 go on, k > 0 go on at column k of the current line; set to 0 on return.
// ISTACK has NISTK elements (4 per nesting level).  Item kinds as ATITEM's.
// The rules are those of the installed library profile (lib/profile.hpp).
void ATSCAN(int& mode, int iunit, int lunat1, int lunat2, int lunmsg, int iecho, std::string_view prompt,
            std::string& specs, std::string_view cmark, int& iskip, std::string_view skpmrk, bool lupper,
            bool atok, std::string& atdef, std::string& line, int* istack, int nistk, std::string& cstack,
            int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval);

void atscan_impl(int& mode, int iunit, int lunat1, int lunat2, int lunmsg, int iecho, std::string_view prompt,
                 std::string& specs, std::string_view cmark, int& iskip, std::string_view skpmrk, bool lupper,
                 bool atok, std::string& atdef, std::string& line, int* istack, int nistk,
                 std::string& cstack, int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval,
                 ScanVariant variant);

// One echo record group on LUNMSG.  EKIND 1 start or line, 2 about to read
// an "@" file, 3 end of a source, 4 resuming a source, 5 the resumed line.
void ATECHO(int level, int ekind, int smode, int lunmsg, int depth, std::string_view text);

// The command-line arguments joined with one blank; the first empty
// argument ends the line.  LINE is blanked first; LEN the text's length.
void GETCL(std::string& line, int& len);

// The command line as GETCL joins it, whatever its length.
std::string joined_command_line();

// A line longer than the LEN characters it is read into would lose file
// names without notice: the report with its first 100 characters, then the
// run ends through WOE(-2).
[[noreturn]] void too_long_line(int lunmsg, std::string_view text, int len);

// The length of TEXT before the comment mark MARK (its nonblank part); a
// mark in column 1 or 2 makes the whole line a comment.
int NBLCMT(std::string_view text, std::string_view mark);
