// Input scanner: one item per call from a stream of lines (a unit, a given
// line or the command line), with "@" files, comments, continuation from
// standard input, skips, upper-casing and echo lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lib/atitem.hpp"

// One input scanner as its caller runs it: the caller's line and work
// space, the settings it scans with, and the item that each call finds.
// The line and the work space belong to the caller and outlive the scanner;
// the callers of ATSCAN share this one type.
struct Scanner {
  std::string& line;      // LINE: the current line; IBEG and IEND point into it
  std::string& atdef;     // ATDEF: completes "@" file names and keeps the last one; blank: none
  std::span<int> istack;  // ISTACK, its size NISTK: the input stack, 4 integers a nesting level
  std::string& cstack;    // CSTACK: the texts of the input stack

  // MODE: -1 read lines from IUNIT, -2 scan LINE, -3 scan the command line,
  // 0 go on, k > 0 go on at column k of the current line; set to 0 on return.
  int mode = -3;
  int iunit = 0;               // the base source's unit for MODE -1
  int lunat1 = 0, lunat2 = 0;  // the two units for "@" files, taken at a start
  int lunmsg = 6;              // echo lines, the prompt and the scanner's messages
  int iecho = 2;               // lines read at this depth or deeper are echoed (1 the base source); 0 never
  std::string prompt = " ";    // written before each line read from a terminal; blank: none
  std::string specs = " ";     // special characters, each an item of its own (at most 10); in and out
  std::string cmark = " ";     // comment mark: it and the rest of the line are left out
  int iskip = 0;               // nonzero: skip past SKPMRK (positive) or to it (negative) first; 0 on return
  std::string skpmrk = " ";    // the mark that ends a skip
  bool lupper = false;         // the scanned part of each line is upper-cased
  bool atok = false;           // items that begin with "@" open "@" files

  // The item: kind as ATITEM's (0 the end of input), its line position and
  // columns in LINE, and the values of a number.
  int lpos = 0, ibeg = 0, iend = 0, kitem = 0, ival = 0;
  float rval = 0.0f;

  // LINE(IBEG:IEND), the item's text; empty when there is none.
  std::string_view item() const;
};

// Finds the next item of the scanner S: its kind in KITEM (0 at the end of
// the input).  An "@" item opens that file and reads on from it; a lone
// "&" ending the command line continues from standard input.  An "@" file
// that cannot be opened ends the run through WOE(2); in a scan begun on
// the command line, a line longer than LINE through WOE(-2)
// (too_long_line); a line that cannot be read, a bad MODE or SPECS, and a
// work space too small for the "@" files through WOE(0).  The rules are
// those of the installed library profile (lib/profile.hpp): the standard
// ones, or the converter's revised ones.
void ATSCAN(Scanner& s);

// ATSCAN by the rules of VARIANT.
void atscan_impl(Scanner& s, ScanVariant variant);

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
