// Splitting a concatenated file into its subfiles, with a table of contents.
//
// Units: 1 the concatenated file, 2 the subfile being written, 3 the table of
// contents, 6 the console.
#include "splitter/partix.hpp"

#include <algorithm>

#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "splitter/textutil.hpp"
#include "splitter/vmsconv.hpp"

namespace {

constexpr int kInUnit = 1;
constexpr int kSubUnit = 2;
constexpr int kTocUnit = 3;
constexpr int kCon = plat::kConsoleUnit;
// Input lines are read whole and blank-padded to at least this length.
constexpr std::size_t kLineWidth = 132;

enum Mode { kNoConversion = 0, kToVax = 1, kToPc = 2 };

struct SplitRecord {
  std::string line;
  std::string name;
  std::string conv;
  int mode = kNoConversion;
  int count = 0;
  int lineno = 0;
  bool changed = false;
  int status = 0;
  int ios = 0;
  bool toc_failed = false;  // a write of the table of contents failed
  bool sub_failed = false;  // a write of the subfile being written failed
  // The names as shown (cut to 71 and 70 characters).
  std::string inshow;
  std::string tocshow;
};

SplitRecord& rec() { return plat::module_record<SplitRecord>(); }

void con(std::string_view text) { plat::write_record(kCon, text); }

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string trimmed(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(px::NBLAST(text))));
}

// Closes the output on UNIT at an error end: kept when KEEP and none of its
// writes failed, else dropped (its name stays as it was).
void close_at_error_end(int unit, bool keep, std::string_view name) {
  if (!plat::is_open(unit)) return;
  if (!keep) {
    plat::close(unit, true);
  } else if (const int rc = plat::close(unit)) {
    plat::tell_cause(rc);
    con("");
    con(" *** Error writing File = " + std::string(name));
  }
}

// The shared end of every run: an empty record, then the plain stop.  The
// outputs are whole files that get their names at their close.  After an
// error, what was written before it stays: the subfile being copied (unless
// its own write failed), and the table of contents once it lists a subfile;
// a table that lists none leaves its name as it was.
[[noreturn]] void stop_sequence(int status) {
  SplitRecord& r = rec();
  if (status != 0) {
    close_at_error_end(kSubUnit, !r.sub_failed, r.name);
    close_at_error_end(kTocUnit, r.count > 0 && !r.toc_failed, r.tocshow);
  }
  con("");
  plat::stop_plain(status);
}

[[noreturn]] void error_end(std::string_view text) {
  con("");
  con(text);
  stop_sequence(2);
}

[[noreturn]] void format_error() {
  SplitRecord& r = rec();
  con("");
  con(" *** Sorry, but the input file has a format error in line" + plat::fmt_i(r.lineno, 6) + ":");
  con("");
  con(" " + r.line.substr(0, static_cast<std::size_t>(std::max(1, px::NBLAST(r.line)))));
  con("");
  con("     Ending run. ***");
  stop_sequence(2);
}

// The error ends of failed writes, reads and opens; STATUS, the platform's,
// gives the cause on standard error.
[[noreturn]] void write_error(std::string_view name, int status) {
  plat::tell_cause(status);
  error_end(" *** Error writing File = " + std::string(name));
}

[[noreturn]] void read_error(int status) {
  plat::tell_cause(status);
  error_end(" *** Error reading File = " + rec().inshow);
}

[[noreturn]] void open_error(std::string_view name, int status) {
  plat::tell_cause(status);
  error_end(" *** Error opening File = " + std::string(name));
}

void put(int unit, std::string_view text, std::string_view name) {
  const int rc = plat::write_record_status(unit, text);
  if (rc == 0) return;
  (unit == kTocUnit ? rec().toc_failed : rec().sub_failed) = true;
  write_error(name, rc);
}

// Reads the next input line into the record's line; false at end of file.
// With PADDED (the mode scan, the conversions) the line is blank-padded to
// its full width; a plain copy needs it only up to its last non-blank.
bool next_line(bool padded) {
  SplitRecord& r = rec();
  int rc = plat::read_line(kInUnit, r.line);
  if (rc == plat::kEof) return false;
  if (rc != 0) read_error(rc);
  if (padded && r.line.size() < kLineWidth) r.line.resize(kLineWidth, ' ');
  return true;
}

void check_parameters(std::string_view cmputr, std::string_view ccc, bool includ) {
  auto sorry = [](std::string_view what, std::string_view value) {
    con("");
    con(" *** Sorry, but the C++ for " + std::string(what) + " = " + std::string(value) + " has not been coded (yet).");
    con("     Ending run. ***");
    stop_sequence(2);
  };
  const std::string target = trimmed(cmputr);
  if (target != "VAX/VMS" && target != "PC/DOS") sorry("CMPUTR", cmputr);
  if (trimmed(ccc) != "NONE") sorry("CCC", ccc);
  if (includ) {
    con("");
    con(" *** Sorry, but code for INCLUD = .TRUE. has not been coded yet.");
    con("     Ending run. ***");
    stop_sequence(2);
  }
}

void announce(const std::string& in, const std::string& toc) {
  con("");
  con("     PARTIX will disperx the concatinated subfiles in the file named");
  if (in.size() < 21) {
    con(blanks(12) + in + ", writing each to a separate file.");
  } else {
    con(blanks(12) + in + ",");
    con(blanks(12) + "writing each to a separate file.");
  }
  if (toc.size() < 20) {
    con(blanks(12) + "PARTIX will also generate a file named " + toc + " that");
    con(blanks(12) + "lists the names of the other files generated.  " + toc);
  } else {
    con(blanks(12) + "PARTIX will also generate a file named");
    con(blanks(12) + toc);
    con(blanks(12) + "that lists the names of the other files generated.");
    con(blanks(12) + toc);
  }
  con(blanks(12) + "can be used as input to the COLLEX program to recollect a");
  con(blanks(12) + "copy of all the separate files into another single file.");
}

// The head of the console table, with a row for the table of contents.
void table_head(const std::string& toc) {
  con("");
  con(blanks(9) + "   Input              Output file name");
  con(blanks(9) + "subfile name          if not= input name");
  con(blanks(9) + "============          ==================");
  con(blanks(31) + "(" + toc + ")");
}

// The first line that is neither blank nor a "^" line tells where the file
// was made; the end of the input leaves the mode at no conversion.
int prescan_mode(std::string_view cmputr) {
  SplitRecord& r = rec();
  while (next_line(true)) {
    if (px::NBLAST(r.line) == 0 || r.line[0] == '^') continue;
    std::string copy = r.line;
    px::UCASE(copy);
    std::size_t star = copy.find('*');
    std::string_view from = std::string_view(copy).substr(star == std::string::npos ? 0 : star);
    const std::string target = trimmed(cmputr);
    if (from.find("EDT ") != std::string_view::npos && target == "PC/DOS") return kToPc;
    if (from.find("VAX/VMS ") != std::string_view::npos && target == "PC/DOS") return kToPc;
    if (from.find("PC/DOS ") != std::string_view::npos && target == "VAX/VMS") return kToVax;
    return kNoConversion;
  }
  return kNoConversion;
}

// The subfile name of a header line ("^", dots, the name); false when the
// line is no header or names nothing.
bool header_name(const std::string& line, std::string& name) {
  const int last = px::NBLAST(line);
  if (line[0] != '^' || last < 2) return false;
  int p = 2;
  while (p <= last && line[static_cast<std::size_t>(p - 1)] == '.') ++p;
  if (p > last) return false;
  name = line.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(last - p + 1));
  px::UCASE(name);
  name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
  return true;
}

// The console row of a subfile: its number, its header name and, when the
// name was converted, the converted name from column 32 on.
std::string subfile_row(int count, const std::string& name, const std::string& conv, bool changed) {
  std::string row = "  " + plat::fmt_i(count, 5) + ": " + name;
  if (!changed) return row;
  const std::size_t col = 31;
  if (row.size() < col) row.resize(col, ' ');
  const std::string c = trimmed(conv);
  if (row.size() < col + c.size()) row.resize(col + c.size(), ' ');
  row.replace(col, c.size(), c);
  return trimmed(row);
}

// Copies the current subfile up to its closing line.  The run's parameters
// were checked at its start, and cannot change since.
void copy_subfile(const std::string& subname, bool upper, bool keepcmt) {
  SplitRecord& r = rec();
  for (;;) {
    if (!next_line(r.mode != kNoConversion)) {
      // Keep what was copied; the missing closing line is reported.
      if (const int rc = plat::close(kSubUnit)) write_error(subname, rc);
      error_end(" *** Warning: the input file ends inside subfile " + subname + " (no closing line).");
    }
    ++r.lineno;
    if (r.line[0] == '^') {
      if (const int rc = plat::close(kSubUnit)) write_error(subname, rc);
      return;
    }
    int last = px::NBLAST(r.line);
    if (last == 0) {
      put(kSubUnit, " ", subname);
      continue;
    }
    if (r.mode == kToVax) {
      save_restore_rule(r.line);
    } else if (r.mode == kToPc) {
      save_rule(r.line);
      if (!include_rule(r.line, keepcmt)) format_error();
    }
    if (r.mode != kNoConversion) last = px::NBLAST(r.line);
    if (upper) px::UCASE(r.line);
    // The line up to its last non-blank, written from where it stands.
    put(kSubUnit, std::string_view(r.line).substr(0, static_cast<std::size_t>(last)), subname);
  }
}

}  // namespace

void OPNUNT(int IU, std::string_view NAME, std::string_view STAT, int& IOS, bool CONFINED) {
  const std::string stat = trimmed(STAT);
  if (stat == "OLD" || stat == "old") {
    IOS = plat::open(IU, NAME, plat::OpenRequest{plat::Form::Formatted, plat::Disp::Old, true, false});
  } else if (CONFINED) {
    IOS = plat::open_confined(IU, NAME, true);
  } else {
    IOS = plat::open(IU, NAME, plat::OpenRequest{plat::Form::Formatted, plat::Disp::Unknown, false, true, true});
  }
}

void PXSPLT(std::string& INFILE, std::string& TOCFIL, std::string_view CMPUTR, std::string_view CCC, bool UPPER,
            bool INCLUD, bool KEEPCMT) {
  SplitRecord& r = rec();
  r = SplitRecord{};
  px::UCASE(INFILE);
  px::UCASE(TOCFIL);
  // Names are opened whole; only the texts shown are cut.
  const std::string in = trimmed(INFILE);
  const std::string toc = trimmed(TOCFIL);
  r.inshow = in.substr(0, 71);
  r.tocshow = toc.substr(0, 70);

  announce(r.inshow, r.tocshow);
  check_parameters(CMPUTR, CCC, INCLUD);

  // The input is opened before the table of contents is created, so that a
  // run whose input is missing (two names swapped, a mistyped keyword taken
  // as a name) leaves every file as it was.
  OPNUNT(kInUnit, in, "old", r.ios);
  if (r.ios != 0) {
    plat::tell_cause(r.ios);
    table_head(r.tocshow);
    con("");
    con(" *** Error opening File = " + r.inshow);
    con("     Is it missing?  Ending Run. ***");
    stop_sequence(2);
  }

  // Writing the table of contents over the input would destroy it.
  if (plat::same_file(toc, in)) error_end(" *** Error opening File = " + r.tocshow);
  OPNUNT(kTocUnit, toc, "new", r.ios);
  if (r.ios != 0) open_error(r.tocshow, r.ios);

  put(kTocUnit, "    " + std::string(CMPUTR), r.tocshow);
  put(kTocUnit, ";;", r.tocshow);
  put(kTocUnit, ";  This is " + r.tocshow + " = output from the PARTIX program", r.tocshow);
  put(kTocUnit, ";;", r.tocshow);
  table_head(r.tocshow);

  r.mode = prescan_mode(CMPUTR);
  if (r.mode != kNoConversion) {
    const bool to_pc = r.mode == kToPc;
    con("");
    con("     Converting from " + std::string(to_pc ? "VAX/VMS" : "PC/DOS") + " to " + std::string(CMPUTR) +
        " format.");
    con("");
  }
  if (const int rc = plat::rewind(kInUnit)) read_error(rc);

  while (next_line(r.mode != kNoConversion)) {
    ++r.lineno;
    if (px::NBLAST(r.line) == 0) continue;
    if (!header_name(r.line, r.name)) format_error();

    r.changed = false;
    r.status = 0;
    r.conv = std::string(std::max(kLineWidth, r.name.size()), ' ');
    if (r.mode == kToPc) VX2PC(r.conv, r.name, r.changed, r.status);
    if (r.mode == kToVax) PC2VX(r.conv, r.name, r.changed, r.status);
    if (r.status != 0) format_error();
    const std::string written = r.changed ? trimmed(r.conv) : r.name;
    // A name from the input may not leave the working folder.
    if (!plat::confined_name(written)) format_error();

    ++r.count;
    con(subfile_row(r.count, r.name, r.conv, r.changed));
    r.name = written;
    put(kTocUnit, r.name, r.tocshow);
    OPNUNT(kSubUnit, r.name, "new", r.ios, true);
    if (r.ios != 0) open_error(r.name, r.ios);
    copy_subfile(r.name, UPPER, KEEPCMT);
  }

  if (const int rc = plat::close(kTocUnit)) {
    r.toc_failed = true;
    write_error(r.tocshow, rc);
  }
  stop_sequence(0);
}

void PXDFLT() {
  std::string in = "PARTIX.IN";
  std::string toc = "PARTIX.OUT";
  PXSPLT(in, toc, "PC/DOS", "NONE", false, false, true);
}
