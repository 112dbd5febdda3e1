// Run-time state and routines shared by the platform's own files; nothing
// outside platform/ includes this header.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "platform/reader.hpp"

namespace plat::detail {

inline TextReader stdin_reader() {
  TextReader r;
  r.from_stream(0);
  return r;
}

// Records read ahead from a read-only direct-access file, in two windows of
// consecutive records: the library reads a data file block by block and,
// with many files read in turn, reopens it and reads its headers again for
// every block, so one read serves the headers and another the next blocks.
// They belong to the descriptor: kept and reused with it, dropped with it,
// and dropped with a kept descriptor when the run opens its file for
// writing.
struct RecordWindows {
  static constexpr int kRecords = 16;
  struct Window {
    int first = 0;           // the number of the first record held
    int count = 0;           // whole records held; 0: none
    unsigned long used = 0;  // when the window last served a read
    std::uint8_t bytes[kRecords * kRecordBytes];
  };
  Window window[2];
  unsigned long clock = 0;
};

struct Unit {
  int fd = -1;
  Form form = Form::Formatted;
  bool readonly = false;
  std::string path;   // absolute, as opened (a whole output: the name it gets)
  std::string where;  // the same file as resolved from the working folder
  std::string temp;   // a whole output: the temporary file written meanwhile
  std::string given;  // the name as the program gave it, for the causes told
  dev_t dev = 0;
  ino_t ino = 0;
  struct stat sb {};                       // the file's status when it was opened
  std::unique_ptr<RecordWindows> windows;  // a read-only direct-access file's records read ahead
  TextReader reader;                       // sequential text records read
  long records = 0;                        // records read since the open or the last rewind
  std::string wbuf;                        // pending record bytes
  off_t wpos = 0;                          // where the next bytes go
  bool writing = false;                    // the last transfer was a write
  bool held = false;                       // no file yet: WBUF holds the records (open_held)
  bool unnamed = false;                    // a whole output written to a file without a name yet
  // Whether the file gets its name only at a close that succeeds.
  bool whole() const { return unnamed || !temp.empty(); }
};

// The last operation that failed: the file's name as the program gave it,
// the status returned and the system's error number behind it.
struct Failure {
  std::string name;
  int status = 0;
  int err = 0;
};

// A read-only file closed with keep whose descriptor the run holds on to,
// so that opening the same name again (the library reopens a data file for
// each block it reads when many are in use) needs one stat instead of an
// open, a close and the name lookups between them.
struct KeptFile {
  std::string name;  // as given to the open
  std::string path;  // absolute, as opened
  int fd = -1;
  Form form = Form::Formatted;
  struct stat sb {};
  std::unique_ptr<RecordWindows> windows;  // the descriptor's records read ahead
};

struct State {
  std::map<int, std::unique_ptr<Unit>> units;
  std::vector<KeptFile> kept;  // oldest first
  // console
  bool line_open = false;
  std::string out;  // pending console bytes
  bool capture = false;
  std::string captured;
  bool fail_console = false;
  // unit 5: standard input, or a text fed by a test
  TextReader input = stdin_reader();
  // run end
  bool ending = false;
  bool end_failed = false;
  std::vector<int> end_errors;  // statuses of writes that failed during it
  std::string cmdline;
  std::vector<std::string> args;
  std::function<DateTime()> clock;
  std::optional<Failure> failure;
  bool stdout_told = false;  // the console's failure is told once
  std::string program;       // argv[0]'s last component
};

State& st();

// names
std::string clean_name(std::string_view name);
std::optional<std::string> match_entry(const std::string& dir, const std::string& name);
std::string join(const std::string& dir, const std::string& name);
std::optional<std::pair<std::string, std::string>> resolve_dirs(const std::string& path);
std::string resolve_regular(const std::string& name);
std::string absolute(const std::string& path);
// The working folder's path (getcwd), found once and kept while "." stays
// the same folder (one stat); "" with errno set when it cannot be found.
const std::string& working_folder();
// The working folder's device and inode from the status of "." that the
// folder index took a moment ago (see kTrustNanoseconds); false when it has
// none that recent.  Spares working_folder a stat of its own.
bool recent_working_folder(dev_t& dev, ino_t& ino);
// PATH's folder ("" none, "/" the root) and last component.
std::pair<std::string, std::string> split_last(const std::string& path);
// Deletes the file at PATH; returns 0 or 7000+errno.
int unlink_file(const std::string& path);
int confine(std::string_view name_in, std::string& dir, std::string& last);

// The entry of folder DIR ("" the working folder) for NAME: NAME itself
// when it exists, else the unique entry whose name is NAME without regard to
// ASCII case (none when there are several, of any type).  True with the
// entry's name in FOUND and its lstat in SB (when given); false when there
// is none.  A folder whose index is current answers from the index (one
// stat of the folder; for an OUTPUT's name, none when the folder's status
// was taken a moment ago); another is read only when NAME is not there as
// spelled.
bool lookup(const std::string& dir, const std::string& name, std::string& found, struct stat* sb = nullptr,
            bool output = false);

// Brackets a change that the run makes to folder DIR: made before it, told
// of the name created or deleted after it succeeded.
class FolderChange {
 public:
  explicit FolderChange(const std::string& dir);
  void created(const std::string& name) { done(name, true); }
  void deleted(const std::string& name) { done(name, false); }

 private:
  void done(const std::string& name, bool created);
  std::string dir_;
  bool indexed_ = false;  // the folder's index was current before the change
};

// console and unit 5
int console_flush();
int console_record(std::string_view text);
int console_stop_text(std::string_view text);
int input_line(std::string& line, std::size_t cap, std::size_t& full);

// causes: notes the failure of an operation on NAME that returned STATUS
// (ERR the error number; 0 takes it from a 7000+errno STATUS); returns
// STATUS.  Success (0) and end of file note nothing.
int note(std::string_view name, int status, int err = 0);
inline constexpr std::string_view kStdout = "standard output";
inline constexpr std::string_view kStdin = "standard input";

// units
int close_unit(Unit& u, bool del);
// Closes every descriptor kept for a later open.
void drop_kept();

// Whole outputs.  A temporary name begins with kTempPrefix, which no name
// lookup of the run matches (see is_temp_name).
inline constexpr std::string_view kTempPrefix = ".kestr~";
// Whether the last component LAST is a temporary name (any case).
bool is_temp_name(std::string_view last);
// Creates a new temporary file in folder DIR ("" the working folder) with
// the permissions of the file whose status is REPLACED when that is a
// regular file (nullptr: none); returns its descriptor (O_RDWR,
// close-on-exec) and its absolute path in TEMP, or -1 with errno set.  The
// file is removed by a signal that ends the run until it is renamed or
// removed (commit_temp, discard_temp).
int create_temp(const std::string& dir, const struct stat* replaced, std::string& temp);
// Creates a file without a name in folder DIR (O_TMPFILE), which leaves no
// trace when the run ends before it is named; returns its descriptor, or
// -1 with errno set when the system has no such files there.
int create_unnamed(const std::string& dir);
// Gives the file FD made by create_unnamed the name PATH.  Returns 0 with
// NAMED true when PATH was free and is now the file's; 0 with NAMED false
// and TEMP set when a file stands at PATH: FD's file then has the temporary
// name TEMP, to be renamed onto PATH (commit_temp).  Else 7000+errno.
int name_unnamed(int fd, const std::string& path, std::string& temp, bool& named);
// Removes the temporary file TEMP (nothing when TEMP is "").
void discard_temp(std::string& temp);
// Renames the temporary file TEMP onto PATH; on failure TEMP is removed.
// Returns 0 or 7000+errno; TEMP is "" afterwards.
int commit_temp(std::string& temp, const std::string& path);
// Names the file that the next writes go to, for the cause told when the
// system ends the run with SIGPIPE or SIGXFSZ during one of them.
void writing(std::string_view name);
// The run's start: standard descriptors opened on /dev/null when closed,
// the ending signals caught.
void start_run();

}  // namespace plat::detail
