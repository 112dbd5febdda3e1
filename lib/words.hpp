// Word and real conversion for blocked-binary files: 16-bit words packed in
// 32-bit buffers, 2-character codes, and the real formats of the files.
// Packed 16-bit words follow the buffer byte order of lib/bbformat.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Records per integer header block: 1.  The argument is ignored.
int NRPIB(int idum = 0);

// Packs N 32-bit values of I4 into N 16-bit words of I2 (I2 may be I4).
// Values outside -32768..32767 are listed, stored as 0, and end the run
// after the whole array is packed.
void SQUISH(const std::int32_t* i4, std::int32_t* i2, int n);

// Widens N 16-bit words of I2 into N 32-bit values of I4 with sign (I4 may be I2).
void I2TOI4(std::int32_t* i4, const std::int32_t* i2, int n);

// A 2-character code in a 16-bit word, first character in the low byte,
// letters in capitals.  I := the word of the first two characters of CODE
// upper-cased, widened with sign; CODE itself stays.
void C2TOI(std::string_view code, int& i);
// The first two characters of CODE := the two characters in the low 16
// bits of I, upper-cased; the rest of CODE stays.
void ITOC2(std::string& code, int i);

// REAL format code of a file from word 2 of its first real header block as
// stored: 0 native, 2 VAX F-floating, -1 unknown; the unsupported IEEE
// -3.0E-39 ends the run.
int RFMTCK(std::int32_t x);

// Converts N VAX F-floating words of BUF in place to IEEE singles.
void VAXIEE(std::int32_t* buf, int n);

// The conversion for REAL format code 1: ends the run.
void RF1IEE(std::int32_t* buf, int n);

// Whether this platform's reals are IEEE singles: true.
bool ISIEEE(int idum = 0);
