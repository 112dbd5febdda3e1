// Opening files by kind, status and access word; direct-access records.
// The code words count by their first three characters, upper-cased: kind
// SFF (sequential formatted), SUF (sequential unformatted), BBF (blocked
// binary: direct access, 512-byte records), IOM (a read-only byte stream)
// or TSK (an executable image, never opened); status OLD (the file must
// exist) or NEW (the file is to be written: an existing one is emptied);
// access RO (read only) or RW.  A word or a combination that these routines
// do not take (RO with NEW, say) is a program error: the run ends through
// WOE(0) before anything is opened.  Statuses that come back are suite I/O
// statuses (IOERR).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Opens unit IU on NAME, from its first nonblank character and past a
// leading "[]".  IOSTAT: 0 opened (TSK: accepted, nothing is opened); 2
// refused before any file operation: a NAME without an extension point or
// whose extension is ".EXE" or ".TSK" (in capitals), or an IOM or TSK
// request that is not RO and OLD; otherwise the suite status of the open
// (-1 not found).  MODE 0: no status comes back: a failed open writes its
// error number and ends the run (WOE(-2)), and every IOM or TSK request
// ends it through WOE(0); 2: a failed open is first reported in one plain
// error-number record (ERRRPT); any other MODE (1 in use): the status only.
void OPNFIL(int iu, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            int mode, int& iostat);
// A second entry of OPNFIL, with the same behaviour.
void OPNFLX(int iu, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            int mode, int& iostat);
// Opens IU (above 0) on NAME for direct access with 512-byte records.
// STATUS: NEW creates the file (an existing one is emptied); OLD opens an
// existing one (read only with RO); IFE opens an existing one, else
// creates it (then read and write); EXT does nothing, since a file here
// extends itself.  NREC is not used.  IOSTAT := the suite status of the
// open (0 for EXT).
void OPNDA(int iu, std::string_view name, int nrec, std::string_view status, std::string_view access, int& iostat);
// Reads or writes NREC records from record IREC (from 1) on between the file
// on IU and BUF, which holds 128 32-bit integers (512 bytes, little-endian
// in the file) per record.  MODE is exactly "READ", "read", "WRITE" or
// "write" (trailing blanks aside); another MODE, or an IREC or NREC below
// 1, ends the run through WOE(0).  IOSTAT: 0, or the suite status of the
// first record that failed (-6 beyond the end of the file), where the
// transfer stops.
void DAIO(int iu, std::string_view mode, int irec, int nrec, std::int32_t* buf, int& iostat);
// DAIO on a text: record IREC + k is characters 512k + 1 .. 512(k + 1) of
// TEXT; a TEXT that ends before the records do ends the run through WOE(0).
void DAIOC(int iu, std::string_view mode, int irec, int nrec, std::string& text, int& iostat);
// Closes IU, deleting its file when DISP is exactly "DEL", "DELETE", "del"
// or "delete" (trailing blanks aside), else keeping it.  A close that fails
// ends the run (plat::fatal_io).
void CLSDEL(int iu, std::string_view disp);
// Whether a direct-access file on IU extends itself when a record past its
// end is written: always true here.
bool DAEXTN(int iu);
// The position from which NAME is handed to the platform: its first
// nonblank character, after an empty directory part "[]" standing there.
int NAMBEG(std::string_view name);
// Opens IU on NAME for direct access with 512-byte records, creating the
// file when it is missing; no status comes back: a failed open writes its
// error number and ends the run.  K is not used.
void OPNDAU(int iu, std::string_view name, int k);

// The trial open of FCHECK: OPNFIL's checks and request, except that NEW
// never empties an existing file.
void opnfil_trial(int iu, std::string_view name, std::string_view kind, std::string_view status,
                  std::string_view access, int mode, int& iostat);

// OPNFIL for an output that is data: NEW is written under a temporary name
// and gets its name only from a close that succeeds (CLSDEL with keep, or a
// run that ends well); a failed run leaves an earlier file of that name as
// it was.
void opnfil_whole(int iu, std::string_view name, std::string_view kind, std::string_view status,
                  std::string_view access, int mode, int& iostat);

// A code word as the open routines test it: its first three characters,
// upper-cased and blank-padded.
std::string code_word(std::string_view word);
