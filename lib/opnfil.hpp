// Opening files by kind, status and access word; direct-access records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void OPNFIL(int iu, std::string_view name, std::string_view kind, std::string_view status,
            std::string_view access, int mode, int& iostat);
void OPNFLX(int iu, std::string_view name, std::string_view kind, std::string_view status,
            std::string_view access, int mode, int& iostat);
void OPNDA(int iu, std::string_view name, int nrec, std::string_view status, std::string_view access,
           int& iostat);
// BUF holds 128 32-bit integers (512 bytes, little-endian in the file) per record.
void DAIO(int iu, std::string_view mode, int irec, int nrec, std::int32_t* buf, int& iostat);
void DAIOC(int iu, std::string_view mode, int irec, int nrec, std::string& text, int& iostat);
void CLSDEL(int iu, std::string_view disp);
bool DAEXTN(int iu);
int NAMBEG(std::string_view name);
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
