// File specifications: taking names apart, completing them from defaults,
// storing them in the substring store, trial opens.  Positions are 1-based,
// 0 for a part that is absent.  "/" and "\" both separate directories.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Position of the last "." at or before the end of the first word; 0 when none.
int FNEXTP(std::string_view spec);

// Whether IPOS lies strictly between the first "[" and the first "]" of
// TEXT(IBEG:IEND).
bool INBRKT(int ibeg, int iend, int ipos, std::string_view text);

// Splits SPEC into its parts; ERR when it breaks a PC/DOS naming rule.
// FLAG has no effect.
void FSPARS(std::string_view spec, bool flag, int& ifirst, int& inode, int& idev, int& idir, int& iname, int& idot,
            int& iext, int& ires1, int& ires2, int& ilast, bool& err);

// FSPARS's results in one record (FLAG false).
struct SpecParts {
  int ifirst = 0, inode = 0, idev = 0, idir = 0, iname = 0, idot = 0, iext = 0, ires1 = 0, ires2 = 0, ilast = 0;
  bool err = true;
};
SpecParts fsparts(std::string_view spec);

// OUT := SPEC completed from the default DFLT.
void FSDFLT(std::string& out, bool& err, std::string_view spec, std::string_view dflt, bool flag);

// Trial open of NAME with the code words of OPNFIL: IOSTAT the suite I/O
// status (-1 for a missing file with STATUS OLD, without any open).  A file
// that existed before the trial is kept; one the trial created is deleted
// again.
void FCHECK(int& iostat, std::string_view name, std::string_view kind, std::string_view status,
            std::string_view access);

// NAME := the text of NAMEH with its extension set to the text of EXTH
// (EXTH 0: the name's own extension kept); LEN := its nonblank length.  A
// NAMEH of 0, or an extension that does not fit NAME, ends the run through
// WOE(0).
void FNDEXT(int nameh, int exth, std::string& name, int& len);

// Stores NAME up to its last nonblank character in the substring store;
// NAMEH := its handle, 1 for a wildcard name ("*" or "%" in it), which is
// not stored.  IEXTB, IEXTE := the first and last position of its
// extension, both 0 when it has no ".".
void FSSTOR(int& nameh, int& iextb, int& iexte, std::string_view name);
// FSSTOR, with NEXT := the extension's length (0 when there is none).
void FSEXTL(int& nameh, int& iextb, int& next, std::string_view name);
// FSSTOR, then the trial open of FCHECK on NAME.  IOSTAT: 2 for a wildcard
// name (nothing tried), else FCHECK's status; a name whose trial fails is
// deleted from the store again (NAMEH 0).
void FSTRYO(int& iostat, int& nameh, int& iextb, int& iexte, std::string_view name, std::string_view kind,
            std::string_view status, std::string_view access);

// OUT := a name for entry I of a list of stored names, built from SPEC
// (ERR when it does not parse or has no "."): when J1 lies after I and
// HANDLES(J1) holds a name, that name's stem with SPEC's extension; when J2
// lies after I, the extension EXT3 from EXTDEF (3 characters) or, unless
// LNOEXT, from the name of HANDLES(J2) ("000" padded; LKEEP1 and LKEEP3
// keep EXTDEF's first and third character).  HANDLES(J) is handles[J-1]; a
// J outside it ends the run through WOE(0).  IDUM and FLAG have no effect.
void FSINHT(std::string& out, bool& err, std::string_view spec, std::string_view extdef, bool lnoext, bool lkeep1,
            bool lkeep3, int i, int idum, int j1, int j2, std::span<const int> handles, bool flag);
