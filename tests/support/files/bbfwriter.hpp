// Makes blocked-binary time-series files for tests and samples, through the
// library's own open, transfer and close routines (it takes a slot and a
// unit while it writes, and gives them back).
#pragma once

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kt {

struct BbfContent {
  int nint = 1;   // integer header blocks
  int nreal = 1;  // real header blocks
  // Header words set by number (counted from 1 across the blocks of the
  // region); every other word keeps the undefined marker.
  std::map<int, int> ints;
  std::map<int, float> reals;
  std::vector<std::string> texts;  // one text block each (at most 512 characters)
  char kind = 'F';                 // data kind: 'F' reals, 'I' 16-bit integers
  std::vector<float> values;       // data for kind F
  std::vector<int> counts;         // data for kind I
  bool vax = false;                // reals in VAX F-floating form
};

// Writes NAME; the last data block is filled up with the undefined marker.
void write_bbf(const std::string& name, const BbfContent& content);

// Writes each (name, content) of FILES into folder DIR, in a library run of
// its own (it starts afresh with kt::fresh()).
void write_bbf_files(const std::string& dir, const std::vector<std::pair<std::string, BbfContent>>& files);

// The data blocks that CONTENT needs.
int bbf_data_blocks(const BbfContent& content);

// The bytes of a blocked-binary file gone wrong, drawn from RNG: random
// bytes; a header whose counts, count words and markers lie near and beyond
// their limits, with about as many blocks on disk as it claims; or such a
// file with a few bytes changed.  Often cut short.
std::string malformed_bbf(std::mt19937& rng);

}  // namespace kt
