// File specifications: node::device:\dir\name.ext taken apart, completed
// from defaults, stored by handle, and tried for opening.
#include "lib/filenames.hpp"

#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

bool blank(char c) { return c == ' ' || c == '\0'; }
bool separator(char c) { return c == '\\' || c == '/'; }

// Character at 1-based position P (blank outside the text).
char at(std::string_view s, int p) {
  return (p >= 1 && p <= static_cast<int>(s.size())) ? s[static_cast<std::size_t>(p - 1)] : ' ';
}

// S(B:E), empty when E < B.
std::string_view sub(std::string_view s, int b, int e) {
  // B must lie between 1 and one past the end of S whenever E is not below it, because substr
  // throws for a start further out; an E past the end is simply cut there.
  if (e < b) return {};
  return s.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
}

// Fortran substring assignment OUT(K:) := TEXT: blank-padded or cut.
void put_from(std::string& out, int k, std::string_view text) {
  if (k < 1 || k > static_cast<int>(out.size())) WOE(0);
  const std::size_t room = out.size() - static_cast<std::size_t>(k - 1);
  std::string v(text.substr(0, text.size() < room ? text.size() : room));
  v.resize(room, ' ');
  out.replace(static_cast<std::size_t>(k - 1), room, v);
}

// OUT := TEXT, blank-padded or cut to OUT's length.
void assign(std::string& out, std::string_view text) {
  const std::size_t n = out.size();
  // The new text is built in a separate string before OUT changes, so TEXT may be a view into OUT
  // itself.
  std::string v(text.substr(0, text.size() < n ? text.size() : n));
  v.resize(n, ' ');
  out = std::move(v);
}

// The specification word: from the first nonblank to ILAST.
std::string_view word(std::string_view spec, const SpecParts& p) {
  if (p.ifirst == 0) return {};
  return sub(spec, p.ifirst, p.ilast);
}

}  // namespace

SpecParts fsparts(std::string_view spec) {
  SpecParts p;
  FSPARS(spec, false, p.ifirst, p.inode, p.idev, p.idir, p.iname, p.idot, p.iext, p.ires1, p.ires2, p.ilast, p.err);
  return p;
}

// Cuts the text to its first word before searching backwards, so a "." in a later word is not
// seen: in "NODOT X.Y" the blank at 6 brings L down from 9 to 5 and the result is 0. Directories
// are not told apart, hence 7 for "C:\DIR.X\FILE".
int FNEXTP(std::string_view spec) {
  int l = NBLAST(spec);
  if (l == 0) return 0;
  const int f = NBFRST(spec);
  for (int i = f; i <= l; ++i) {
    if (blank(at(spec, i))) {
      l = i - 1;
      break;
    }
  }
  for (int i = l; i >= 1; --i)
    if (at(spec, i) == '.') return i;
  return 0;
}

bool INBRKT(int ibeg, int iend, int ipos, std::string_view text) {
  if (ibeg > iend || iend < 1 || ibeg < 1) WOE(0);
  // Nothing lies beyond the end of TEXT.
  const int n = static_cast<int>(text.size());
  std::string_view t = ibeg > n ? std::string_view() : sub(text, ibeg, iend < n ? iend : n);
  const std::size_t a = t.find('['), b = t.find(']');
  if (a == std::string_view::npos || b == std::string_view::npos) return false;
  const int rel = ipos - ibeg + 1;
  return static_cast<int>(a) + 1 < rel && rel < static_cast<int>(b) + 1;
}

// Works from left to right for node, device and directory, moving P past each part found, then
// from right to left for extension and name. Where it returns early, the parts already found keep
// their positions and the rest stay 0. A part that is too long sets ERR without stopping the scan.
void FSPARS(std::string_view spec, bool /*flag*/, int& ifirst, int& inode, int& idev, int& idir, int& iname, int& idot,
            int& iext, int& ires1, int& ires2, int& ilast, bool& err) {
  ifirst = inode = idev = idir = iname = idot = iext = ires1 = ires2 = ilast = 0;
  ifirst = NBFRST(spec);
  if (ifirst == 0) {
    err = true;
    return;
  }
  err = false;
  ilast = static_cast<int>(spec.size());
  for (int i = ifirst + 1; i <= static_cast<int>(spec.size()); ++i) {
    if (blank(at(spec, i))) {
      ilast = i - 1;
      break;
    }
  }
  if (at(spec, ilast) == ';') err = true;

  const std::string_view w = sub(spec, 1, ilast);
  int p = ifirst;
  if (std::size_t m = w.find("::"); m != std::string_view::npos) {
    const int mpos = static_cast<int>(m) + 1;
    inode = ifirst;
    p = mpos + 2;
    if (mpos == ifirst) err = true;
    if (p > ilast) {
      err = true;
      return;
    }
  }
  // The search starts after the node, so its "::" is not taken for a device. In "NODE::C:\X.Y" P
  // is 7, DPOS is 2, and P moves to 9, the directory.
  if (std::size_t d = sub(spec, p, ilast).find(':'); d != std::string_view::npos) {
    const int dpos = static_cast<int>(d) + 1;
    idev = p;
    p += dpos;
    if (dpos == 1) err = true;
    if (p > ilast) {
      err = true;
      return;
    }
  }
  const std::string_view rest = sub(spec, p, ilast);
  if (rest.find('\\') != std::string_view::npos || rest.find('/') != std::string_view::npos) {
    idir = p;
    // P passes the first character of the directory, so a leading separator is not met by the
    // backward scan below, and a component is measured only between two separators that the scan
    // does meet.
    p += 1;
  } else if (p == ifirst && at(spec, p) == '[' && p + 1 <= ilast && at(spec, p + 1) == ']') {
    idir = p;
    p += 2;
  }
  if (p > ilast) {
    err = true;
    return;
  }

  int right = 0;  // the separator to the right of the one being looked at
  for (int j = ilast; j >= p; --j) {
    const char c = at(spec, j);
    if (c == ';') {
      err = true;
    } else if (c == '.') {
      if (idot == 0) {
        idot = j;
        if (j < ilast) iext = j + 1;
      }
    } else if (separator(c)) {
      if (right == 0) {
        if (idot != j + 1) iname = j + 1;
      } else if (right - j - 1 > 8) {
        // The component between two separators is over 8 characters: in "A/123456789/X.Y" they
        // stand at 12 and 2, and 12 - 2 - 1 = 9.
        err = true;
      }
      right = j;
    }
  }

  // A word ending in a separator puts the name start one past ILAST: "C:\DIR\" gives 8 with ILAST
  // 7. The other branch covers words in which the scan set no name, which then starts at P unless
  // the "." is already there, as in ".DBS".
  if (iname > ilast) {
    err = true;
    iname = 0;
  } else if (iname == 0 && idot != p) {
    iname = p;
  }
  if (idot - iname > 8) err = true;
  if (ilast - idot > 3) err = true;
  if (idot == 0) err = true;
  const std::string_view used = sub(spec, 1, ilast);
  if (used.find('*') != std::string_view::npos || used.find('%') != std::string_view::npos) err = true;
}

void FSDFLT(std::string& out, bool& err, std::string_view spec_in, std::string_view dflt_in, bool /*flag*/) {
  // OUT may share storage with SPEC or DFLT.
  const std::string spec(spec_in), dflt(dflt_in);
  const SpecParts s = fsparts(spec), d = fsparts(dflt);
  err = false;
  if (s.err || d.err) {
    err = true;
    assign(out, word(spec, s));
    return;
  }
  std::string result;
  if (s.inode > 0 || sub(spec, s.ifirst, s.ifirst + 1) == "[]") {
    std::string_view w = word(spec, s);
    if (w.starts_with("[]")) w.remove_prefix(2);
    result = std::string(w);
  } else {
    const std::string_view dw = word(dflt, d);
    if (dw.size() > out.size()) WOE(0);
    // The default's word is parsed anew because D counts positions from the start of DFLT, leading
    // blanks included, while K must index DW.
    const SpecParts o = fsparts(dw);
    // A parse without error has IDOT above 0, so each fallback chain below ends in a real
    // position.
    if (o.err) WOE(0);
    // The first part that SPEC has, and where that part starts (or would
    // start) in the default.
    int x, k;
    if (s.idev > 0) {
      x = s.idev;
      // SPEC replaces everything from its first part rightwards, so a device in SPEC also drops
      // the default's directory: "D:A.B" with "N::C:\DAT\X.Y" has K 4 and gives "N::D:A.B".
      k = o.idev > 0 ? o.idev : o.idir > 0 ? o.idir : o.iname > 0 ? o.iname : o.idot;
    } else if (s.idir > 0) {
      x = s.idir;
      k = o.idir > 0 ? o.idir : o.iname > 0 ? o.iname : o.idot;
    } else if (s.iname > 0) {
      // A default whose name part is empty (SUB\.R01) has its name start
      // inside its directory: SPEC then goes after the directory.
      x = s.iname;
      k = o.iname > 0 && !separator(at(dw, o.idot - 1)) ? o.iname : o.idot;
    } else {
      x = s.idot;
      k = o.idot;
    }
    result = std::string(dw.substr(0, static_cast<std::size_t>(k - 1)));
    result += sub(spec, x, s.ilast);
  }
  if (result.size() > out.size()) WOE(0);
  assign(out, result);
}

void FCHECK(int& iostat, std::string_view name, std::string_view kind, std::string_view status,
            std::string_view access) {
  const std::string s3 = code_word(status);
  iostat = -1;
  const int b = NAMBEG(name);
  // Asked before the trial, which may itself create the file; afterwards the two cases could not
  // be told apart.
  const bool existed = plat::file_exists(b > 0 ? name.substr(static_cast<std::size_t>(b - 1)) : name);
  if (!existed && s3 == "OLD") return;
  int iu;
  GETLUN(iu);
  opnfil_trial(iu, name, kind, s3, access, 1, iostat);
  // Only a file that the trial itself created is removed again.
  if (iostat == 0) CLSDEL(iu, (s3 != "OLD" && !existed) ? "DELETE" : "KEEP");
  RELLUN(iu);
}

void FNDEXT(int nameh, int exth, std::string& name, int& len) {
  if (nameh == 0) WOE(0);
  SSGET(nameh, name);
  len = NBLAST(name);
  if (exth == 0) return;
  int p = FNEXTP(name);
  const int size = static_cast<int>(name.size());
  if (p == 0) {
    p = len + 1;
    if (p > size) WOE(0);
    name[static_cast<std::size_t>(p - 1)] = '.';
  }
  if (p + 3 > size) WOE(0);
  // The buffer spans the whole rest of NAME, so blanks overwrite what is left of a longer old
  // extension.
  std::string ext(static_cast<std::size_t>(size - p), ' ');
  SSGET(exth, ext);
  put_from(name, p + 1, ext);
  len = NBLAST(name);
}

void FSSTOR(int& nameh, int& iextb, int& iexte, std::string_view name) {
  nameh = 1;
  iextb = 0;
  iexte = 0;
  int l = NBLEN(name);
  if (l > static_cast<int>(name.size())) l = static_cast<int>(name.size());
  const std::string_view used = sub(name, 1, l);
  if (used.find('*') != std::string_view::npos || used.find('%') != std::string_view::npos) return;
  iextb = FNEXTP(name);
  if (iextb != 0) {
    iexte = l;
    // For "OUT." this gives 5 with IEXTE 4, an empty range that differs from the 0 and 0 of a name
    // without a ".".
    iextb += 1;
  }
  // Leading blanks are stored as well, so IEXTB and IEXTE index the stored text just as they index
  // NAME.
  nameh = IS2IN(used);
}

void FSEXTL(int& nameh, int& iextb, int& next, std::string_view name) {
  int iexte;
  FSSTOR(nameh, iextb, iexte, name);
  next = (iextb != 0 && iextb <= iexte) ? iexte - iextb + 1 : 0;
}

void FSTRYO(int& iostat, int& nameh, int& iextb, int& iexte, std::string_view name, std::string_view kind,
            std::string_view status, std::string_view access) {
  iostat = 2;
  FSSTOR(nameh, iextb, iexte, name);
  if (nameh <= 1) return;
  FCHECK(iostat, name, kind, status, access);
  if (iostat != 0) SSDEL(nameh);
}

void FSINHT(std::string& out, bool& err, std::string_view spec_in, std::string_view extdef, bool lnoext, bool lkeep1,
            bool lkeep3, int i, int /*idum*/, int j1, int j2, std::span<const int> handles, bool /*flag*/) {
  const std::string spec(spec_in);
  const SpecParts s = fsparts(spec);
  // This is the result for both early returns below; later OUT also serves as scratch space for
  // stored names and gets the word back.
  assign(out, word(spec, s));
  if (s.err || s.idot == 0) {
    err = true;
    return;
  }
  err = false;
  if (i >= j1 && i >= j2) return;
  auto handle = [&](int j) {
    if (j < 1 || j > static_cast<int>(handles.size())) WOE(0);
    return handles[static_cast<std::size_t>(j - 1)];
  };
  std::string ext3(3, ' ');
  for (std::size_t c = 0; c < 3 && c < extdef.size(); ++c) ext3[c] = extdef[c];
  if (!lnoext && j2 > i && handle(j2) > 1) {
    ext3 = "000";
    SSGET(handle(j2), out);
    const SpecParts o = fsparts(out);
    // An extension of one character is not inherited: "PREV.X" leaves "000", while "PREV.X12"
    // gives "X12".
    if (o.iext > 0 && o.ilast - o.idot >= 2) {
      const int n = o.ilast - o.idot < 3 ? o.ilast - o.idot : 3;
      for (int c = 0; c < n; ++c) ext3[static_cast<std::size_t>(c)] = at(out, o.iext + c);
    }
    if (lkeep1) ext3[0] = at(extdef, 1);
    if (lkeep3) ext3[2] = at(extdef, 3);
    assign(out, word(spec, s));
  }
  int k = FNEXTP(out) + 1;
  if (j1 > i && handle(j1) > 1) {
    SSGET(handle(j1), out);
    const SpecParts o = fsparts(out);
    // A name before its "." (not a directory ending there).
    if (!o.err && o.iname > 0 && o.iname < o.idot && !separator(at(out, o.idot - 1))) {
      // STEM keeps the "." and is copied because OUT, which the view points into, is overwritten
      // next.
      const std::string stem(sub(out, o.iname, o.idot));
      assign(out, stem);
      k = static_cast<int>(stem.size()) + 1;
      if (s.iext > 0) put_from(out, k, sub(spec, s.iext, s.ilast));
    } else {
      assign(out, word(spec, s));
    }
  }
  // Comes last so that it replaces whichever extension stands at K: "STEM.BBF" with EXT3 "X12"
  // becomes "STEM.X12".
  if (j2 > i) put_from(out, k, ext3);
}
