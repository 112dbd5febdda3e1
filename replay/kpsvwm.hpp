// KPSVU's main program: checks a KPS file's header and replays its pages on
// the screen through the plotting layer.
#pragma once

#include <string>

// The whole run: the units and the run stamp, the file name from the command
// line, the header check, then the replay of every page through the
// plotting layer on the installed driver.  The file's trailer ends the run
// normally (ENDRUN); a file that fails the check, ends early or holds too
// many problems ends it through WOE.
void KPSVWM();

// The text string whose "(" stands at record position B (1-based): the text
// up to the line's last ")", with each escaping backslash dropped, blank-padded
// to BUFFER's size (record positions past the record read as blanks).  CLOSE
// gets the record position of that ")".  Returns 1, 0 when nothing but blanks
// follows the "(", -1 when no ")" follows it.
int kps_string(const std::string& record, int b, std::string& buffer, int& close);
