// Conversion of file names and source lines between VAX/VMS and PC/DOS.
#include "splitter/vmsconv.hpp"

#include <algorithm>
#include <array>

#include "splitter/textutil.hpp"

namespace {

struct ExtPair {
  const char* from;
  const char* to;
};

constexpr std::array<ExtPair, 6> kToPc = {
    {{"COM", "VXC"}, {"BAT", "VXB"}, {"LNK", "VXL"}, {"MAK", "VXM"}, {"OUT", "VXO"}, {"WRK", "VXW"}}};
constexpr std::array<ExtPair, 5> kToVax = {
    {{"BAT", "PCB"}, {"MAK", "PCM"}, {"INC", "PCI"}, {"OUT", "PCO"}, {"WRK", "PCW"}}};

enum class Direction { ToPc, ToVax };

// Position (from 1) of the first C in TEXT, 0 when there is none.
int index_of(std::string_view text, char c) {
  std::size_t p = text.find(c);
  return p == std::string_view::npos ? 0 : static_cast<int>(p + 1);
}

// A and B equal when the shorter is blank-padded to the longer.
bool padded_equal(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = i < a.size() ? a[i] : ' ';
    char y = i < b.size() ? b[i] : ' ';
    if (x != y) return false;
  }
  return true;
}

void convert_name(std::string& out, std::string_view in, bool& changed, int& status, Direction dir) {
  status = 0;
  changed = false;
  const std::size_t size = out.size();
  out.assign(in.substr(0, std::min(size, in.size())));
  out.resize(size, ' ');

  int d = index_of(in, '.');
  if (d == 0) {
    status = 1;
    if (dir == Direction::ToPc) {
      int open = index_of(in, '(');
      int close = index_of(in, ')');
      int dollar = index_of(in, '$');
      if (open < close && dollar > open) status = 2;
    }
    return;
  }
  const int dot = d;
  if (dir == Direction::ToPc && d > 9) {
    // Only the first 8 characters before the "." are kept.
    changed = true;
    d = 9;
    if (size >= 9) out[8] = '.';
  }
  std::string ext;
  int last = px::NBLAST(in);
  if (last > dot) ext.assign(in.substr(static_cast<std::size_t>(dot), static_cast<std::size_t>(last - dot)));
  ext.resize(3, ' ');
  auto replace = [&](const auto& table) {
    for (const ExtPair& e : table)
      if (ext == e.from) {
        ext = e.to;
        return;
      }
  };
  if (dir == Direction::ToPc)
    replace(kToPc);
  else
    replace(kToVax);
  // Whatever followed the extension's first three characters (a version
  // number, say) is dropped.
  for (std::size_t i = static_cast<std::size_t>(d); i < size; ++i) {
    std::size_t j = i - static_cast<std::size_t>(d);
    out[i] = j < 3 ? ext[j] : ' ';
  }
  if (!padded_equal(ext, in.substr(static_cast<std::size_t>(dot)))) changed = true;
}

// The character at position P (from 1), blank beyond the end.
char at(const std::string& line, int p) {
  return p >= 1 && static_cast<std::size_t>(p) <= line.size() ? line[static_cast<std::size_t>(p - 1)] : ' ';
}

void blank_range(std::string& line, int from, int to) {
  for (int p = std::max(from, 1); p <= to && static_cast<std::size_t>(p) <= line.size(); ++p)
    line[static_cast<std::size_t>(p - 1)] = ' ';
}

}  // namespace

void VX2PC(std::string& OUT, std::string_view IN, bool& CHANGED, int& STATUS) {
  convert_name(OUT, IN, CHANGED, STATUS, Direction::ToPc);
}

void PC2VX(std::string& OUT, std::string_view IN, bool& CHANGED, int& STATUS) {
  convert_name(OUT, IN, CHANGED, STATUS, Direction::ToVax);
}

void save_rule(std::string& line) {
  const int f = px::NBFRST(line);
  if (f < 7) return;
  std::string word;
  for (int p = f; p < f + 5; ++p) word += at(line, p);
  if (word != "SAVE " && word != "save ") return;
  // "SAVE = 3" assigns to a variable named SAVE.
  if (line.size() > static_cast<std::size_t>(f + 4) &&
      line.find('=', static_cast<std::size_t>(f + 4)) != std::string::npos)
    return;
  // Positions 1 to f + 4 (as far as the line goes) become the comment head.
  std::string head = "c ### save ";
  head.resize(std::min(static_cast<std::size_t>(f + 4), line.size()), ' ');
  line.replace(0, head.size(), head);
}

void save_restore_rule(std::string& line) {
  if (line.size() < 11 || line.compare(2, 3, "###") != 0) return;
  std::string head = line.substr(0, 11);
  px::UCASE(head);
  if (head == "C ### SAVE ") line.replace(0, 11, "      save ");
}

bool include_rule(std::string& line, bool keepcmt) {
  std::size_t found = line.find("include");
  if (found == std::string::npos) found = line.find("INCLUDE");
  if (found == std::string::npos) return true;
  const int k = static_cast<int>(found) + 1;
  if (k != px::NBFRST(line) || k < 7) return true;

  // The closing position: the end of the statement before its comment.
  const int bang = index_of(line, '!');
  int c = px::NBLAST(line);
  if (bang > 0 && keepcmt) {
    c = px::NBLAST(std::string_view(line).substr(0, static_cast<std::size_t>(bang - 1)));
    if (c <= k + 8) c = px::NBLAST(line);
  }
  if (at(line, c) != '\'') return true;
  if (!keepcmt) blank_range(line, c + 1, static_cast<int>(line.size()));

  const int q = index_of(line, '\'');
  int s = index_of(line, '/');
  if (s > 0) {
    if (s > c) return false;
    // The qualifier goes with the old closing quote.
    blank_range(line, s, c);
    line[static_cast<std::size_t>(s - 1)] = '\'';
  } else {
    s = c;
  }
  if (s - 1 < q + 1) return false;  // no name between the quotes
  const std::string name = line.substr(static_cast<std::size_t>(q), static_cast<std::size_t>(s - 1 - q));
  std::string conv(std::max<std::size_t>(132, name.size()), ' ');
  bool changed = false;
  int status = 0;
  VX2PC(conv, name, changed, status);
  if (status == 1) return false;
  if (status == 2 || !changed) return true;

  const int m = px::NBLAST(conv);
  const int e = index_of(line, '!');
  std::string repl = conv.substr(0, static_cast<std::size_t>(m)) + "'";
  if (q + m + 1 < e) {
    // The comment keeps its column.
    repl.resize(static_cast<std::size_t>(e - 1 - q), ' ');
  } else {
    // Anything after the name, a comment included, is dropped.
    if (line.size() < static_cast<std::size_t>(q) + repl.size())
      line.resize(static_cast<std::size_t>(q) + repl.size(), ' ');
    repl.resize(line.size() - static_cast<std::size_t>(q), ' ');
  }
  line.replace(static_cast<std::size_t>(q), repl.size(), repl);
  return true;
}
