// Splitting a concatenated file into its subfiles, with a table of contents.
#pragma once

#include <string>
#include <string_view>

// Splits INFILE into its subfiles and writes the table of contents TOCFIL;
// both names are upper-cased in place.  CMPUTR is the target computer,
// "PC/DOS" or "VAX/VMS"; CCC must be "NONE" and INCLUD false.  UPPER upper-
// cases every line written; KEEPCMT keeps the "!" comment of a rewritten
// INCLUDE line.  Every run ends here: exit status 0 after a normal end, 2
// after an error end.
[[noreturn]] void PXSPLT(std::string& INFILE, std::string& TOCFIL, std::string_view CMPUTR, std::string_view CCC,
                         bool UPPER, bool INCLUD, bool KEEPCMT);

// Opens unit IU on NAME: with STAT "OLD" (or "old") an existing file read-
// only, else for writing anew as a whole file, which gets its name at its
// close (created when missing, replaced when present).  CONFINED: NAME came
// from the input and must stay inside the working folder (plat::open_confined).
// IOS receives the platform's status of the open, 0 on success.
void OPNUNT(int IU, std::string_view NAME, std::string_view STAT, int& IOS, bool CONFINED = false);

// Splits PARTIX.IN into its subfiles with PARTIX.OUT as the table of contents.
[[noreturn]] void PXDFLT();
