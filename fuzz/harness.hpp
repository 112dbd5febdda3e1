// The fuzz targets' harness.  Each input runs one program's entry in
// process, as the program's main runs it (plat::run_program with an argv),
// in a scratch folder that the process makes once and empties before every
// run; the input is written as the file the program reads.
//
// An end through the program's own ends (a RunEnd of status 0 or 2) is a
// normal end.  Findings abort the process, after a line beginning
// "==kestr-fuzz== finding:" on the fuzzer's standard error, so that the
// fuzzer keeps the input:
// - a file created, replaced, removed or opened for writing outside the run
//   folder (the call is refused as well, so a run never touches anything
//   outside it), or a change in the folder above it that the calls did not
//   show;
// - an input file written, truncated, replaced or removed, or different
//   after the run;
// - more than kOutputBound bytes written into files, or on the console;
// - an exit status other than 0 and 2, or an exception that escapes the
//   program's entry.
// Crashes, sanitizer reports, leaks and time-outs are the fuzzer's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fz {

// Bytes a run may write into its files and, apart, on its console.
inline constexpr long long kOutputBound = 20LL * 1024 * 1024;

struct File {
  std::string name;
  std::string bytes;
};

struct Run {
  std::string program;            // argv[0]: the program's name
  std::vector<std::string> args;  // the arguments after it
  std::vector<File> files;        // written into the run folder before the run
  std::string input;              // standard input (unit 5); its end comes at once
  // Names among FILES that the run may replace or remove (a command line
  // from the input can name them as outputs); every other one is an input
  // that must be left as it was.
  std::vector<std::string> may_change;
  // The run's texts can name places outside the run folder (a command line
  // with "..", "/" or "\" in it): a write there is refused, not a finding.
  bool outside_named = false;
};

// Files put once into the folder above the run folder, before the first
// run (a data file that "../" names, say).  Called before run(), if at all.
void above(const std::vector<File>& files);

// Runs R through ENTRY, the program's entry; returns its exit status (0 or
// 2: anything else is a finding).
int run(const Run& r, void (*entry)());

// The run of a program that reads one file: ENTRY with ARGS, the input
// DATA written as the file NAME.
int run_on_file(const std::string& program, const std::vector<std::string>& args, const std::string& name,
                const unsigned char* data, std::size_t size, void (*entry)());

// The bytes of the file NAME that the last run left in the run folder (""
// when there is none).
std::string result(const std::string& name);

// The input as text.
inline std::string_view text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// TEXT cut at each SEP (N + 1 pieces for N separators).
std::vector<std::string> split(std::string_view text, char sep);

// Whether a command line TEXT can name a place outside the run folder.
bool names_outside(std::string_view text);

// Upper-case copy of TEXT (ASCII letters).
std::string upper(std::string_view text);

}  // namespace fz
