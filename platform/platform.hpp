// The suite's run time: logical units, formatted records, sequential and
// direct-access files, status numbers, the command line, the clock and the
// end of a run.  Everything above this layer reaches the operating system
// only through these routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- statuses
// Status numbers reported by file operations and internal conversions.
inline constexpr int kOk = 0;
inline constexpr int kEof = -1;
inline constexpr int kNotFound = 6416;
inline constexpr int kSameFile = 6413;
inline constexpr int kNotInteger = 6101;
inline constexpr int kIntegerRange = 6102;
inline constexpr int kNotReal = 6103;
// A name that open_confined refuses (it would leave the working folder, or
// its form is not allowed there); not a run-time error number.
inline constexpr int kNameRefused = 6420;
inline int errno_status(int err) { return 7000 + err; }

// ---------------------------------------------------------------- run end
// Thrown by stop(); only a program's main (through run_program) catches it.
struct RunEnd {
  int status;
};

// Ends the run: ends an open console line, writes TEXT and "\n" to the
// console, flushes and closes every unit, then throws RunEnd.  A failure
// while closing turns status 0 into 2.  Never call from a destructor.
[[noreturn]] void stop(int status, std::string_view text);

// The plain stop: "Stop - Program terminated.".
[[noreturn]] void stop_plain(int status);

// A write or close that has no status path failed: the framed error-number
// report goes to the console and the run ends with status 2.
[[noreturn]] void fatal_io(int status);

// The framed error-number report, shared with the library's ERRNUM.
std::string errnum_text(int status);  // " *** C++ error number  NNNN has occured. ***"

// Called at the start of every run end, before the units are closed (a
// driver writes out what it still holds).
void at_run_end(void (*fn)());

// Runs a program's entry with the command line set from argv; returns the
// exit status (0 when the entry returns, else that of the RunEnd).  Before
// the entry, closed standard descriptors are opened on /dev/null, and
// SIGINT, SIGTERM, SIGHUP, SIGPIPE and SIGXFSZ (unless ignored at start) are
// made to remove the run's temporary files and end it with status 2.  At a
// run end, whole outputs still open are renamed onto their names when the
// run ends with status 0, and dropped otherwise.
int run_program(int argc, char** argv, void (*entry)());

// ---------------------------------------------------------------- causes
// Lines on standard error that name the cause of a failure; the console
// records stay as they are.  Each line is the program's name, ": " and a
// text, written at once.
void tell(std::string_view text);

// The line for the failure of the system that gave STATUS: "NAME: reason"
// for the file of the last operation that failed with STATUS, the system's
// reason (strerror) after it.  Nothing when no failure with STATUS was
// noted since the last line told (a look-up that was expected to fail is
// only told when it is reported).  Each failure is told once.
void tell_cause(int status);

// The same line told on a line of its own: the console's open line is
// ended first (the line break that its next record would begin with is
// written now, so the console's bytes stay the same) and the console
// flushed, so that where standard output and standard error share a
// terminal the line is not glued to the end of a console record.  A failing
// console ends the run as flush_console does.
void tell_apart(std::string_view text);

// The program's name: the last component of the run's argv[0] ("kestr"
// for a run without one).
const std::string& program_name();

// ---------------------------------------------------------------- units
inline constexpr int kInputUnit = 5;
inline constexpr int kConsoleUnit = 6;

enum class Form {
  Formatted,    // text records, one per line
  Unformatted,  // sequential bytes (opened only; no records are moved)
  Direct,       // 512-byte records by number
  Stream,       // read-only byte stream
};

enum class Disp {
  Old,      // must exist
  Unknown,  // open if it exists, else create
};

struct OpenRequest {
  Form form = Form::Formatted;
  Disp disp = Disp::Old;
  bool readonly = false;
  bool truncate = false;  // Unknown only: empty an existing file
  // Unknown only: a whole output.  The file is written under a temporary
  // name in its folder, which no name lookup matches, and renamed onto NAME
  // (replacing whatever non-folder stands there: a file, a link, a FIFO) by
  // a close that succeeds.  A close with DEL, a failed close and a run that
  // fails leave NAME as it was.  Implies truncate.
  bool whole = false;
};

// Opens UNIT on NAME (trailing blanks ignored).  Returns a status number:
// 0, 6416 not found (or not a regular file), 6413 the same file is open on
// another unit (tested before anything is created or truncated), 7000+errno.
// A unit that is already open is closed first; a failing close is
// returned as the status and nothing is opened.  A held unit (open_held)
// is not closed: its records begin the file it is opened on, which must be
// opened for formatted writing (else 7000+EBADF); when the open fails they
// stay held.
int open(int unit, std::string_view name, const OpenRequest& req);

// Makes UNIT a held unit: it has no file yet, and the records written to
// it are kept in memory (nothing is created or written) until open() gives
// it its file.  Closing a held unit, or the end of the run, drops them.
// Returns 0, or 7000+EBADF for units 5 and 6 and numbers below 1; a unit
// that is open on a file is closed first (a failing close is returned).
int open_held(int unit);

// Whether NAME may be opened by open_confined, a backslash counting as "/".
// Refused are a leading "/", a drive prefix ("C:"), an empty, "." or ".." component,
// a control byte, and folders that (resolved case-insensitively, symlinks
// followed) lead outside the working folder.  A folder that does not exist
// is not refused here (the open then fails); no folder is ever created.
bool confined_name(std::string_view name);

// Opens a file for writing anew, confined to the working folder (see
// confined_name).  The last component is never followed as a symlink and
// must be a regular file when it exists; an existing file is emptied only
// after the same-file test.  Returns 0, kNameRefused, kNotFound for a last
// component that is not a regular file, 6413 when the file is open on
// another unit, 7000+ELOOP for a symlink, or 7000+errno.  WHOLE: written
// as a whole output (see OpenRequest::whole).
int open_confined(int unit, std::string_view name, bool whole = false);

// Closes UNIT, deleting its file when DEL.  Returns 0 or 7000+errno; closing
// a unit that is not open is 0.  A whole output is renamed onto its name
// when the close succeeds; with DEL, or when the close fails, its temporary
// file goes and its name is left as it was.
int close(int unit, bool del = false);

// Writes BYTES as the whole file PATH (no name lookup): under a temporary
// name in PATH's folder, renamed onto PATH once written and closed, over a
// link or a FIFO at PATH rather than through it.  Returns 0 or 7000+errno;
// on failure PATH is left as it was.
int write_file_whole(std::string_view path, std::string_view bytes);

bool is_open(int unit);

// The absolute path under which UNIT's file was opened ("" for 5 and 6 and
// for units not open).
std::string unit_name(int unit);

// Whether NAME names an existing regular file (case-insensitive lookup).
bool file_exists(std::string_view name);

// The path that NAME resolves to, or "" when it names no regular file.
std::string resolve_existing(std::string_view name);

// Same file (device and inode) for two names; false when either is missing.
bool same_file(std::string_view a, std::string_view b);

// Deletes the file NAME; returns 0 or a status number.
int remove_file(std::string_view name);

// The first N bytes of the file NAME (all of a shorter one) into BYTES.
// Returns 0, kNotFound when NAME names no regular file, or 7000+errno.
int read_head(std::string_view name, std::size_t n, std::string& bytes);

// ---------------------------------------------------------------- records
// Reads the next record of UNIT into REC, cut or blank-padded to REC's
// size.  FULLLEN (when given) receives the line's own length.  Returns 0,
// kEof at end of file, or 7000+errno.  A trailing CR is dropped and a
// Ctrl-Z ends the file where it stands.
int read_record(int unit, std::string& rec, int* fulllen = nullptr);

// Reads the next record whole (never cut).
int read_line(int unit, std::string& line);

// The records read from UNIT (a file) since it was opened or last rewound:
// the line number of the last record read.  0 for a unit not open.
long records_read(int unit);

// Whether UNIT (5, or a text file being read) holds bytes already taken from
// its input that no read has returned yet, so that its next read needs no
// new input (a text fed to unit 5 is held whole).  Bytes after a Ctrl-Z do
// not count.
bool holds_unread_input(int unit);

// Writes one record.  On a file: TEXT and "\n", and the file ends after it
// (records not yet read, or the old contents after an open or a rewind, are
// cut off).  On the console (unit 6) the first character is the
// carriage-control column.  A failure ends the run (fatal_io); during the
// run end it is reported there.
void write_record(int unit, std::string_view text);

// The same, returning the status instead of ending the run.
int write_record_status(int unit, std::string_view text);

// Back to the first record.  Returns 0 or a status number.
int rewind(int unit);

// Direct access: record numbers from 1, 512 bytes each.  A missing or
// short record reads as end of file (kEof).
inline constexpr int kRecordBytes = 512;
int da_read(int unit, int rec, std::uint8_t* buf512);
int da_write(int unit, int rec, const std::uint8_t* buf512);

// Flushes the console.
void flush_console();

// ---------------------------------------------------------------- command line
void set_command_line(int argc, char** argv);
// The arguments joined with one blank.
const std::string& command_line();
// The arguments one by one (the program name not included); an empty
// argument stays in the list.
const std::vector<std::string>& command_args();
void set_command_line_text(std::string text);          // tests: one argument
void set_command_args(std::vector<std::string> args);  // tests

// ---------------------------------------------------------------- clock
struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
DateTime now();
// Replaces the clock (tests); an empty function restores the real one.
void set_clock(std::function<DateTime()> clock);

// ---------------------------------------------------------------- tests
// Unit 5 reads from TEXT instead of standard input.
void feed_input(std::string text);
// Text files and unit 5 read through buffers of BYTES from now on
// (0: the normal size), so that line ends can fall on buffer edges.
void set_text_buffer(std::size_t bytes);
// How many times the run has read a folder to look a name up in it.
long folder_reads();
// A run never changes its working folder; a caller that does (a test's
// temporary folder) says so after the change, so that no status taken of
// the folder before it is taken for the new one.
void working_folder_changed();
// Console output goes to an in-memory buffer; console_text() returns it.
void capture_console(bool on);
std::string console_text();
// The next console writes fail (an injected failing sink).
void fail_console_writes(bool on);

// Module-wide records register a reset so that reset_all() brings every one
// back to its program-start state.
void register_reset(void (*fn)());
void reset_all();

namespace detail {
// The record of module_record<T>, made and registered once.
template <class T>
[[gnu::noinline]] T* new_module_record() {
  static T rec{};
  register_reset([] { rec = T{}; });
  return &rec;
}
}  // namespace detail

// A module's record, created at first use in its program-start state and
// reset by reset_all().  After the first use a call is one guard test and
// one load, so hot paths may call it freely.
template <class T>
T& module_record() {
  static T* const rec = detail::new_module_record<T>();
  return *rec;
}

}  // namespace plat
