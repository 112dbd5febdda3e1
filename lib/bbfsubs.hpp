// Blocked-binary file access: a table of 10 slots; a program names an open
// file by its key, the slot number 1..10 (0: no file).  Block arguments are
// block numbers (from 1) or position codes: -1 current, -2 first integer
// header, -3 first real header, -4 first text, -5 first data, -6 end block
// (the first block after the data).  Mode, kind, status, access and
// disposition words are taken in either case.  Program errors (a bad key,
// word, code or count, an exhausted table, a header block that does not
// agree with the file's counts) and a transfer that fails end the run
// through WOE(0); only an open that fails comes back to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kBbfSlots = 10;

// All slots free.
void BBFINI();

// Opens (STATUS "OLD") or creates ("NEW") the file NAME, with ACCESS "RO"
// or "RW" (each word by its first three characters).  IBBF out: the key,
// or a negative status: the suite status of an open that failed (-1 not
// found), or -3, not a usable blocked-binary file.  NINT, NREAL, NTEXT and
// NDATA, the blocks of the four regions, are in for a new file (whose
// header and text blocks are written at once), out for an old one.  BUF:
// LENBUF (at least 256) work words.
void BBFOPN(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access);
// The same, with the name built from a name handle and an extension handle
// (0: keep the name's own extension).
void BBFOSS(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf, int nameh,
            int exth, std::string_view status, std::string_view access);

// Closes the file with the disposition DISP, "KEEP" or "SAVE" (kept) or a
// word beginning "DEL" (deleted), and frees the slot; IBBF := 0.  Key 0 or
// a free slot: nothing.
void BBFCLS(int& ibbf, std::string_view disp);

// Current block := IBLK (a block number or a position code), limited to
// the end block.
void BBFPOS(int ibbf, int iblk);

// The block that position code ICODE names (-6: the last block).
int BBFBLK(int icode, int ibbf);

// Reads or writes (MODE "READ" or "WRITE") whole blocks of kind KIND, by
// its first letter: I 16-bit integers held as 32-bit values, 256 a block;
// F reals, 128 a block; H characters, 4 a word, 512 a block; from block
// IBLK (number or position code) on.  N values asked for (whole blocks
// only), NDONE moved: fewer when a read reaches the end block.  Integer
// writes leave BUF packed; the reals of a VAX file are converted on reading
// and back on writing.  Writing a first header block checks its counts
// against the file's.
void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, std::int32_t* buf, int n, int& ndone);
// The same on an array of reals.
void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, float* buf, int n, int& ndone);

// Reads or writes CBUF.size() / 512 whole blocks (at least one) without
// conversion; NBYTES := the bytes moved.
void BBFDIO(int ibbf, std::string_view mode, int iblk, std::string& cbuf, int& nbytes);

// The file's integer undefined marker: -32768 for a file created here,
// else the one its header gives.
int BBFIUD(int ibbf);
// The file's real undefined marker: 1.7E+38 for a file created here, else
// the one its header gives, converted.
float BBFRUD(int ibbf);

// Changing block counts is not provided: reports so and ends the run.
void BCHNGL(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf);

// Internal routines.  BBFOCR: the common body of BBFOPN and BBFOSS.
void BBFOCR(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access);
// The position check of every transfer and of BBFPOS (MODE "READ", "WRITE"
// or "POS"): JBLK := the block that IBLK names; N (in/out) the blocks to
// move.  A write past the end block extends the file by at least five
// blocks; a read or position is cut short at the end block (N 0 at or past
// it).  The current block moves past the N blocks.  JINT, JREAL, JDATA :=
// the first integer header, real header and data blocks.
void BBFPSN(int ibbf, int iblk, std::string_view mode, int& n, int& jblk, int& jint, int& jreal, int& jdata);
// End block := NEWEND + 1 (NEWEND 0: the end block + 5); the blocks come
// into being in the file when they are written.
void BBFEXT(int ibbf, int newend);
// Block counts from a first integer header block held as 32-bit words.
void BBFHDC(long long& ni, long long& nt, long long& nd, const std::int32_t* buf);

// A slot's fields, for tests.
struct BbfSlot {
  int unit = 0;
  int current = 0;
  int end = 0;  // 0 free, -1 while an open is under way
  int firstInt = 0;
  int firstReal = 0;
  int firstText = 0;
  int firstData = 0;
  int intUndef = 0;
  float realUndef = 0.0f;
  int format = 0;     // REAL format code
  std::string name;   // the name the file was opened with, trailing blanks cut
  int announced = 0;  // blocks its header gives (an old file); 0 for a new one
};
const BbfSlot& bbf_slot(int ibbf);
