// The command line of the run.
#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace plat {

using detail::st;

// Skips the program name. The joined text cannot show blanks inside an argument, but the separate
// list keeps them.
void set_command_line(int argc, char** argv) {
  std::string s;
  st().args.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) s += ' ';
    s += argv[i];
    st().args.emplace_back(argv[i]);
  }
  st().cmdline = s;
}

const std::string& command_line() { return st().cmdline; }

const std::vector<std::string>& command_args() { return st().args; }

void set_command_line_text(std::string text) {
  st().args.clear();
  // Blanks do not split the text: it becomes one argument, copied before the move below empties
  // it.
  if (!text.empty()) st().args.push_back(text);
  st().cmdline = std::move(text);
}

void set_command_args(std::vector<std::string> args) {
  std::string s;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) s += ' ';
    s += args[i];
  }
  // The arguments are moved last, after the joined text has been built from them.
  st().cmdline = std::move(s);
  st().args = std::move(args);
}

}  // namespace plat
