// Randomized robustness runs: odd plotter command lines with their "@" files
// and standard input, the folder they run in, and folder snapshots that show
// what a run changed.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

namespace kt {

// A generated plotter command line with everything it reads.
struct PlotterCase {
  std::vector<std::string> args;  // the arguments
  // Files of its own in the work folder (name, bytes): "@" files and a
  // malformed data file BAD.R01.
  std::vector<std::pair<std::string, std::string>> files;
  std::string input;  // standard input (read after "&")
  // A standalone "=" occurs: the first name read may then become the
  // run-message file, whatever it names.
  bool first_name_may_be_output = false;
  // Everything above, printable, for a failure report.
  std::string describe() const;
};

PlotterCase plotter_case(std::mt19937& rng);

// The files every plotter case may name, and the files of C: data files, a
// title file, an earlier plot and run-message file, a folder and FIFOs with
// the names of a data file and an "@" file (all in WORK), and a data file in
// PARENT; BYSTANDER is in WORK and never named.  Writes blocked-binary files
// through the library (and so starts afresh with kt::fresh()).
inline constexpr const char* kBystander = "KEEP.DAT";
void plotter_folder(const PlotterCase& c, const std::string& parent, const std::string& work);

// Every entry below DIR (relative path to its bytes, "-> target" for a
// symlink, "/" for a folder, "|" for anything else), leaving out the
// subfolder SKIP (relative).
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& dir, const std::string& skip = "");

// What a plotter run of C did wrong ("" for nothing), from its console and
// the work folder and the folder above it (the work folder left out) before
// and after: a program error reported, a file changed that the case did not
// name as an output, anything changed above the work folder.
std::string plotter_faults(const PlotterCase& c, const std::string& console, const Snapshot& before,
                           const Snapshot& after, const Snapshot& above_before, const Snapshot& above_after);

// A printable form of BYTES (control and non-ASCII bytes as \xNN).
std::string printable(const std::string& bytes);

// The open file descriptors of this process.
int open_descriptors();

}  // namespace kt
