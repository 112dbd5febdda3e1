// Extension editing for numbered output files: OUT.AS1, OUT.AS2, ...
// ERR reports only whether NAME parsed on entry; an edit that leaves a name
// that no longer parses ends the run.
#pragma once

#include <string>
#include <string_view>

// Puts EXT in as NAME's extension (only when it has none, unless FORCE).
void FSREPL(std::string& name, std::string_view ext, bool force, bool& err);
// Writes N right-justified into the trailing characters of the extension.
void FSNUMX(std::string& name, int n, bool& err);
// Advances the number at the end of the extension by one.
void FSNEXT(std::string& name, bool& err);
