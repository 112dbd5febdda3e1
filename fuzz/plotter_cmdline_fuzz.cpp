// The plotter's command line: pzlp's items from its arguments, an "@" file
// and standard input, in a folder of data files, a title file, a DBS file
// and a file no item names.
//
// Input: the arguments, one a line, then a NUL and the "@" file ITEMS.CMD,
// then a NUL and standard input.  The blocked-binary files are never
// written (the plotter refuses any output over a data file); any other file
// may be named as an output, and so may change when its name (before the
// ".") occurs in the input.
#include "fuzz/harness.hpp"
#include "fuzz/inputs.hpp"
#include "fuzz/programs.hpp"

namespace {

// At most this many arguments are passed on.
constexpr std::size_t kMaxArgs = 64;

const std::vector<fz::File>& folder() {
  static const std::vector<fz::File> files = {
      {"DATA.R01", fz::bbf_bytes(fz::analog_trace())},      {"DATA.R02", fz::bbf_bytes(fz::analog_trace(150, 50.0f))},
      {"12315302.R01", fz::bbf_bytes(fz::digital_trace())}, {"R01.DBS", fz::dbs_text()},
      {"TITLE.TTL", "Quake of the 23rd, station 15\n"},     {"KEEP.DAT", "not named by the seeds\n"},
  };
  return files;
}

bool blocked_binary(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 2, ".R") == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::vector<fz::File> outside = {{"OUTSIDE.R01", fz::bbf_bytes(fz::analog_trace(100))}};
  fz::above(outside);
  const std::string_view in = fz::text(data, size);
  const std::vector<std::string> parts = fz::split(in, '\0');
  fz::Run r;
  r.program = "pzlp";
  r.args = fz::split(parts[0], '\n');
  if (r.args.size() == 1 && r.args[0].empty()) r.args.clear();
  if (r.args.size() > kMaxArgs) r.args.resize(kMaxArgs);
  r.files = folder();
  r.files.push_back({"ITEMS.CMD", parts.size() > 1 ? parts[1] : ""});
  if (parts.size() > 2) r.input = parts[2];
  const std::string named = fz::upper(in);
  for (const fz::File& f : r.files) {
    if (blocked_binary(f.name)) continue;
    if (named.find(f.name.substr(0, f.name.find('.'))) != std::string::npos) r.may_change.push_back(f.name);
  }
  r.outside_named = fz::names_outside(in);
  fz::run(r, fz::pzlp_entry);
  return 0;
}
