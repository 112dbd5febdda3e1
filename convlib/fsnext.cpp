// Extension editing for numbered output files.
#include "convlib/fsnext.hpp"

#include "lib/filenames.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/onebased.hpp"

namespace {

// Used after an edit, when NAME has already changed and ERR could no longer mean "left alone"; a
// failure therefore ends the run.
void must_parse(std::string_view name) {
  if (fsparts(name).err) WOE(0);
}

}  // namespace

void FSREPL(std::string& name, std::string_view ext, bool force, bool& err) {
  const SpecParts p = fsparts(name);
  err = p.err;
  if (err) return;
  if (p.iext > 0 && !force) return;
  const int first = NBFRST(ext);
  // A blank extension changes nothing, even with FORCE.
  if (first == 0) return;
  const std::string_view e = ext.substr(plat::at1(first));
  const std::size_t from = static_cast<std::size_t>(p.idot);  // the position after the "."
  const std::size_t room = name.size() - from;
  // Only the nonblank part must fit; trailing blanks may be cut off.
  if (static_cast<std::size_t>(NBLAST(e)) > room) WOE(0);
  std::string v(e.substr(0, e.size() < room ? e.size() : room));
  // Blanks fill the rest of NAME, so "X" put over "ABC" leaves "X" and not "XBC".
  v.resize(room, ' ');
  name.replace(from, room, v);
  must_parse(name);
}

void FSNUMX(std::string& name, int n, bool& err) {
  const SpecParts p = fsparts(name);
  err = p.err;
  if (err) return;
  int e = p.ilast;
  // Nothing follows the dot, so a three-digit field is made first.
  if (p.idot == e) {
    e = p.idot + 3;
    if (e > static_cast<int>(name.size())) WOE(0);
    name.replace(plat::at1(p.idot), 4, ".000");
  }
  const int w = e - p.idot;
  int m = 1;
  for (int i = 0; i < w; ++i) m *= 10;
  if (n >= m) {
    // Zeros go in before the high digits are dropped, so 1000 in three places gives "000" with no
    // old letters left.
    for (int i = p.idot + 1; i <= e; ++i) name[plat::at1(i)] = '0';
    n %= m;
  }
  std::string field = name.substr(static_cast<std::size_t>(p.idot), static_cast<std::size_t>(w));
  int status;
  ITXFLD(n, field, false, true, status);
  name.replace(static_cast<std::size_t>(p.idot), static_cast<std::size_t>(w), field);
  must_parse(name);
}

void FSNEXT(std::string& name, bool& err) {
  const SpecParts p = fsparts(name);
  err = p.err;
  if (err) return;
  int e = p.ilast;
  // A short extension is filled on the right: "A" becomes "A00" and then "A01".
  if (e - p.idot < 3) {
    if (p.idot + 3 > static_cast<int>(name.size())) WOE(0);
    for (int i = e + 1; i <= p.idot + 3; ++i) name[plat::at1(i)] = '0';
    e = p.idot + 3;
    // The zeros may have joined the extension to text behind the name.
    must_parse(name);
  }
  // The trailing digits of the extension, read from the right.
  int value = 0, multiplier = 1;
  for (int i = e; i > p.idot; --i) {
    const char c = name[plat::at1(i)];
    // Stops at the first non-digit: "AS9" yields 9, and writing 10 over it gives "A10".
    if (c < '0' || c > '9') break;
    value += (c - '0') * multiplier;
    multiplier *= 10;
  }
  FSNUMX(name, value + 1, err);
}
