// The process environment, and the wait of a pause on standard input
// together with one more descriptor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The value of environment variable NAME (compared exactly), or none when
// it is not set.  KSROOT, the suite's root, when it is not set: the root of
// the installation that the running program belongs to (install_root of its
// own path, /proc/self/exe), as an installation on DOS set it.
std::optional<std::string> env(std::string_view name);

// The root of an installed suite for the program file EXE (an absolute
// path, links resolved): DIR when EXE stands in DIR/bin/ and DIR/EXES is a
// folder, the place of the suite's font file; none otherwise (a program in
// the build tree).
std::optional<std::string> install_root(std::string_view exe);

// Waits until unit 5 can give a record or its end (something left in the
// unit-5 reader, a line or end of file on standard input), or until FD can
// be read.  True for unit 5.  FD below 0 waits for unit 5 alone.
bool wait_input(int fd);

// Whether unit 5 has reached its end: end of file, a read error or a closed
// descriptor.  The end is sticky.
bool input_ended();

}  // namespace plat
