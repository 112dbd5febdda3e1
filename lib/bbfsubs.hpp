// Blocked-binary file access: a table of 10 slots; a program names an open
// file by its key, the slot number 1..10.  Block arguments are block numbers
// (from 1) or position codes: -1 current, -2 first integer header, -3 first
// real header, -4 first text, -5 first data, -6 end block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kBbfSlots = 10;

// All slots free.
void BBFINI();

// Opens (STATUS "OLD") or creates ("NEW") NAME.  IBBF out: the key, or a
// negative status (-3: not a usable blocked-binary file).  The counts are in
// for a new file, out for an old one.  BUF: LENBUF (at least 256) work words.
void BBFOPN(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access);
// The same, with the name built from a name handle and an extension handle
// (0: keep the name's own extension).
void BBFOSS(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            int nameh, int exth, std::string_view status, std::string_view access);

// Closes with "KEEP", "SAVE" or "DEL..." and frees the slot; IBBF := 0.
void BBFCLS(int& ibbf, std::string_view disp);

// Current block := IBLK, limited to the end block.
void BBFPOS(int ibbf, int iblk);

// The block that position code ICODE names (-6: the last block).
int BBFBLK(int icode, int ibbf);

// Reads or writes whole blocks of kind KIND (I: 16-bit integers held as
// 32-bit values, F: reals, H: characters, 4 a word) from block IBLK.  N
// values asked for, NDONE moved.  Integer writes leave BUF packed.
void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, std::int32_t* buf, int n,
           int& ndone);
// The same on an array of reals.
void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, float* buf, int n, int& ndone);

// Reads or writes CBUF.size() / 512 whole blocks without conversion.
void BBFDIO(int ibbf, std::string_view mode, int iblk, std::string& cbuf, int& nbytes);

// The file's undefined markers.
int BBFIUD(int ibbf);
float BBFRUD(int ibbf);

// Changing block counts is not provided: reports so and ends the run.
void BCHNGL(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf);

// Internal routines.
void BBFOCR(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access);
void BBFPSN(int ibbf, int iblk, std::string_view mode, int& n, int& jblk, int& jint, int& jreal, int& jdata);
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
  int format = 0;  // REAL format code
  std::string name;   // the name the file was opened with, trailing blanks cut
  int announced = 0;  // blocks its header gives (an old file); 0 for a new one
};
const BbfSlot& bbf_slot(int ibbf);
