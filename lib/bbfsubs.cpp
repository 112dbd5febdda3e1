// Blocked-binary file access.
#include "lib/bbfsubs.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lib/bbformat.hpp"
#include "lib/filenames.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "lib/words.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

struct Table {  // NOLINT(bugprone-reserved-identifier): __i0 is clang's, the index of the reset's array copy
  BbfSlot slot[kBbfSlots];
};

Table& table() { return plat::module_record<Table>(); }

// Does no range check, so the caller must already know that ibbf lies in 1..kBbfSlots.
BbfSlot& slot_of(int ibbf) { return table().slot[ibbf - 1]; }

// The slot of an open file; anything else is a program error.
BbfSlot& open_slot(int ibbf) {
  if (ibbf < 1 || ibbf > kBbfSlots) WOE(0);
  BbfSlot& s = slot_of(ibbf);
  // The end field doubles as the slot's state: 0 is free, -1 is a file whose headers are not yet
  // accepted, and a positive value is one past the last block of an open file.
  if (s.end <= 0) WOE(0);
  return s;
}

// The first N characters of TEXT, blank-padded and upper-cased.
std::string word_of(std::string_view text, std::size_t n) {
  // Padding lets callers compare with fixed-width literals: "ro" with n = 3 becomes "RO ", and
  // longer words are cut to n characters.
  std::string w(n, ' ');
  for (std::size_t k = 0; k < n && k < text.size(); ++k) w[k] = text[k];
  UCASE(w);
  return w;
}

void say(const std::string& text) { plat::write_record(MSGUNT(), text); }

// An integer block takes NRPIB() records, so the distance is divided to get back the block count;
// the other kinds take one record per block.
int file_nint(const BbfSlot& s) { return (s.firstReal - s.firstInt) / NRPIB(); }
int file_nreal(const BbfSlot& s) { return s.firstText - s.firstReal; }
int file_ntext(const BbfSlot& s) { return s.firstData - s.firstText; }
// This count grows with the file, because BBFEXT moves end.
int file_ndata(const BbfSlot& s) { return s.end - s.firstData; }

// The number of whole blocks that the file of S holds, at most its
// header's count: the last block that can still be read.
int blocks_held(const BbfSlot& s) {
  std::int32_t probe[bbf::kBlockBytes / 4];
  int lo = 0, hi = s.announced;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    int iostat = 0;
    DAIO(s.unit, "READ", mid, 1, probe, iostat);
    if (iostat == 0)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// A read that met the end of an old file inside the blocks its header
// gives: says on standard error how far the file is cut short.
void tell_cut_short(const BbfSlot& s) {
  if (s.announced <= 0) return;
  const int held = blocks_held(s);
  if (held >= s.announced) return;
  plat::tell(s.name + ": holds " + std::to_string(held) + " blocks, its header announces " +
             std::to_string(s.announced));
}

void transfer(const BbfSlot& s, const char* mode, int irec, int nrec, std::int32_t* buf) {
  int iostat = 0;
  DAIO(s.unit, mode, irec, nrec, buf, iostat);
  if (iostat == -6) tell_cut_short(s);
  if (iostat != 0) WOE(0);
}

// Reads and checks the headers of an old file; false refuses it.
bool read_headers(BbfSlot& s, std::int32_t* buf, int& nint, int& nreal, int& ntext, int& ndata) {
  int iostat = 0;
  DAIO(s.unit, "READ", 1, NRPIB(), buf, iostat);
  if (iostat != 0) return false;
  I2TOI4(buf, buf, bbf::kIntWords);
  int ni = 0, nt = 0, nd = 0, marker = 0;
  if (!bbf::int_header_counts(buf, ni, nt, nd, marker)) return false;
  DAIO(s.unit, "READ", ni * NRPIB() + 1, 1, buf, iostat);
  if (iostat != 0) return false;
  if (static_cast<std::uint32_t>(buf[bbf::kWordRealUndef - 1]) == bbf::kIeeeSmallUndefBits)
    plat::tell(s.name + ": its reals are marked by the IEEE -3.0E-39, a real format that is not supported");
  int format = RFMTCK(buf[bbf::kWordRealUndef - 1]);
  if (format == bbf::kFormatUnknown) return false;
  if (format == bbf::kFormatVax) VAXIEE(buf, bbf::kRealWords);
  int nr = 0;
  float undef = bbf::word_float(buf[bbf::kWordRealUndef - 1]);
  if (!bbf::real_header_count(bbf::word_float(buf[bbf::kWordRealExtra - 1]), undef, nr)) return false;
  s.intUndef = marker;
  s.realUndef = undef;
  s.format = format;
  nint = ni;
  nreal = nr;
  ntext = nt;
  ndata = nd;
  return true;
}

// Writes the header and text blocks of a new file.
void write_new_file(const BbfSlot& s, std::int32_t* buf, int nint, int nreal, int ntext, int ndata) {
  for (int b = 1; b <= nint; ++b) {
    bbf::new_int_header(buf, b == 1, nint, ntext, ndata);
    SQUISH(buf, buf, bbf::kIntWords);
    transfer(s, "WRITE", s.firstInt + (b - 1) * NRPIB(), NRPIB(), buf);
  }
  for (int b = 1; b <= nreal; ++b) {
    bbf::new_real_header(buf, b == 1, nreal);
    transfer(s, "WRITE", s.firstReal + b - 1, 1, buf);
  }
  bbf::new_text_block(buf);
  for (int b = 1; b <= ntext; ++b) transfer(s, "WRITE", s.firstText + b - 1, 1, buf);
}

// The checks of a header block written through BBFIO.
void check_real_header(const BbfSlot& s, const std::int32_t* buf) {
  float x = bbf::word_float(buf[bbf::kWordRealExtra - 1]);
  // A count that is NaN or beyond the 32-bit range never matches.
  bool valid = std::isfinite(x) && std::trunc(x) >= -2147483648.0f && std::trunc(x) < 2147483648.0f;
  long long k = valid ? static_cast<long long>(std::trunc(x)) + 1 : 0;
  if (valid && k == file_nreal(s)) return;
  say("");
  say(" *** Oops! Real header count (" + (valid ? plat::fmt_i(k, 3) : std::string("***")) + ")");
  say("      is not the same as that given (" + plat::fmt_i(file_nreal(s), 3) + ") when the file was opened. ");
  say("     Message from BBFIO/BBFSUBS. ***");
  say("");
  WOE(0);
}

void check_int_header(const BbfSlot& s, const std::int32_t* buf) {
  long long ni = 0, nt = 0, nd = 0;
  BBFHDC(ni, nt, nd, buf);
  if (ni == file_nint(s) && nt == file_ntext(s)) return;
  say("");
  say(" *** Oops! integer, text or data block count (" + plat::fmt_i(ni, 3) + plat::fmt_i(nt, 3) + plat::fmt_i(nd, 3) +
      ")");
  say("      isn t the same as those given (" + plat::fmt_i(file_nint(s), 3) + plat::fmt_i(file_ntext(s), 3) +
      plat::fmt_i(file_ndata(s), 3) + ") when the file was opened. ");
  say("     Message from BBFIO/BBFSUBS. ***");
  say("");
  WOE(0);
}

}  // namespace

// Marks all slots free without closing files or releasing units, so files still open would lose
// their slots.
void BBFINI() {
  for (BbfSlot& s : table().slot) {
    s.end = 0;
    s.unit = 0;
    s.format = 0;
  }
}

void BBFOPN(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access) {
  BBFOCR(ibbf, nint, nreal, ntext, ndata, buf, lenbuf, name, status, access);
}

void BBFOSS(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf, int nameh,
            int exth, std::string_view status, std::string_view access) {
  std::string name(132, ' ');
  int len = 0;
  FNDEXT(nameh, exth, name, len);
  BBFOCR(ibbf, nint, nreal, ntext, ndata, buf, lenbuf, name, status, access);
}

void BBFOCR(int& ibbf, int& nint, int& nreal, int& ntext, int& ndata, std::int32_t* buf, int lenbuf,
            std::string_view name, std::string_view status, std::string_view access) {
  std::string st = word_of(status, 3);
  std::string ac = word_of(access, 3);
  if (lenbuf < bbf::kIntWords) WOE(0);
  if (st != "NEW" && st != "OLD") WOE(0);
  const bool create = st == "NEW";
  // The counts are only read for a new file (for an old one they are outputs).
  long long nrec = create ? static_cast<long long>(nint) + nreal + ntext + ndata : 0;
  if (create) {
    if (nint < 1 || nreal < 1 || ntext < 0 || ndata < 0) WOE(0);
    // Every block number of the file must stay a 32-bit number.
    if (static_cast<long long>(nint) * NRPIB() + nrec - nint + 1 > INT_MAX) WOE(0);
  }
  int slot = 0;
  for (int k = 1; k <= kBbfSlots && slot == 0; ++k)
    if (slot_of(k).end == 0) slot = k;
  if (slot == 0) {
    say("");
    say(" *** Sorry, but program is trying to open more than" + plat::fmt_i(kBbfSlots, 3) +
        " blocked binary data files.");
    say("     (Message from BBFOSS/BBFSUBS) ***");
    WOE(0);
  }
  BbfSlot& s = slot_of(slot);
  GETLUN(s.unit);
  int iostat = 0;
  OPNDA(s.unit, name, static_cast<int>(std::clamp<long long>(nrec, INT_MIN, INT_MAX)), st, ac, iostat);
  if (iostat != 0) {
    RELLUN(s.unit);
    ibbf = iostat;
    return;
  }
  s.end = -1;
  s.name = std::string(name.substr(0, static_cast<std::size_t>(std::max(NBLAST(name), 0))));
  s.announced = 0;
  ibbf = slot;
  if (!create && !read_headers(s, buf, nint, nreal, ntext, ndata)) {
    BBFCLS(ibbf, "KEEP");
    ibbf = -3;
    return;
  }
  if (ac != "RO " && ac != "RW ") WOE(0);
  s.current = 1;
  s.firstInt = 1;
  s.firstReal = nint * NRPIB() + 1;
  s.firstText = s.firstReal + nreal;
  s.firstData = s.firstText + ntext;
  s.end = s.firstData + ndata;
  if (!create) s.announced = s.end - 1;
  if (create) {
    s.intUndef = bbf::kIntUndef;
    s.realUndef = bbf::kRealUndef;
    s.format = bbf::kFormatNative;
    write_new_file(s, buf, nint, nreal, ntext, ndata);
  }
}

void BBFCLS(int& ibbf, std::string_view disp) {
  std::string d = word_of(disp, 6);
  if (ibbf == 0) return;
  if (ibbf < 1 || ibbf > kBbfSlots) WOE(0);
  BbfSlot& s = slot_of(ibbf);
  // Closing a slot that is already free does nothing, whatever the disposition, and leaves ibbf
  // unchanged.
  if (s.end == 0) return;
  // Three letters are enough to delete, while SAVE and KEEP must match in full.
  bool del = d.compare(0, 3, "DEL") == 0;
  if (d != "SAVE  " && d != "KEEP  " && !del) WOE(0);
  CLSDEL(s.unit, del ? "DELETE" : "KEEP");
  RELLUN(s.unit);
  s.end = 0;
  ibbf = 0;
}

void BBFPSN(int ibbf, int iblk, std::string_view mode, int& n, int& jblk, int& jint, int& jreal, int& jdata) {
  std::string md = word_of(mode, 5);
  BbfSlot& s = open_slot(ibbf);
  if (md != "READ " && md != "WRITE" && md != "POS  ") WOE(0);
  jint = s.firstInt;
  jreal = s.firstReal;
  jdata = s.firstData;
  jblk = iblk;
  if (iblk <= 0) {
    switch (iblk) {
      case -1:
        jblk = s.current;
        break;
      case -2:
        jblk = s.firstInt;
        break;
      case -3:
        jblk = s.firstReal;
        break;
      case -4:
        jblk = s.firstText;
        break;
      case -5:
        jblk = s.firstData;
        break;
      case -6:
        jblk = s.end;
        break;
      default:
        WOE(0);
    }
  }
  long long next = static_cast<long long>(jblk) + n;
  if (next > s.end) {
    if (md == "WRITE") {
      // A write past the end grows the file by at least five blocks.
      long long newend = std::max(static_cast<long long>(s.end) + 5, next);
      if (newend > INT_MAX) WOE(0);
      BBFEXT(ibbf, static_cast<int>(newend - 1));
    } else {
      next = s.end;
      jblk = std::min(jblk, s.end);
      n = s.end - jblk;
    }
  }
  s.current = static_cast<int>(next);
}

// newend is the last block wanted, and 0 asks for five more: an end of 17 becomes 22.
void BBFEXT(int ibbf, int newend) {
  if (newend < 0) WOE(0);
  BbfSlot& s = open_slot(ibbf);
  long long end = (newend == 0 ? static_cast<long long>(s.end) + 4 : newend) + 1;
  if (end > INT_MAX) WOE(0);  // block numbers stay 32-bit
  s.end = static_cast<int>(end);
  // Direct-access files extend themselves when a block past the end is
  // written; there is no other way to extend one here.
  if (!DAEXTN(s.unit)) WOE(0);
}

void BBFPOS(int ibbf, int iblk) {
  // With n at 0 BBFPSN just moves the position; a block past the end is pulled back to end.
  int n = 0, jblk = 0, jint = 0, jreal = 0, jdata = 0;
  BBFPSN(ibbf, iblk, "POS", n, jblk, jint, jreal, jdata);
}

int BBFBLK(int icode, int ibbf) {
  const BbfSlot& s = open_slot(ibbf);
  switch (icode) {
    case -1:
      return s.current;
    case -2:
      return s.firstInt;
    case -3:
      return s.firstReal;
    case -4:
      return s.firstText;
    case -5:
      return s.firstData;
    case -6:
      return s.end - 1;
    default:
      WOE(0);
  }
  return 0;  // not reached
}

void BBFHDC(long long& ni, long long& nt, long long& nd, const std::int32_t* buf) {
  // Added in 64 bits because the header word may hold the largest 32-bit value. Undefined markers
  // are not turned into 0 here.
  ni = static_cast<long long>(buf[bbf::kWordIntExtra - 1]) + 1;
  nt = buf[bbf::kWordNText - 1];
  nd = buf[bbf::kWordNData - 1];
}

void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, std::int32_t* buf, int n, int& ndone) {
  char k = word_of(kind, 1)[0];
  std::string md = word_of(mode, 5);
  if ((k != 'F' && k != 'H' && k != 'I') || (md != "READ " && md != "WRITE")) WOE(0);
  bool write = md == "WRITE";
  int nblk = k == 'I'   ? static_cast<int>(static_cast<long long>(n) * NRPIB() / bbf::kIntWords)
             : k == 'F' ? n / bbf::kRealWords
                        : n / bbf::kTextChars;
  int jblk = 0, jint = 0, jreal = 0, jdata = 0;
  BBFPSN(ibbf, iblk, md, nblk, jblk, jint, jreal, jdata);
  const BbfSlot& s = slot_of(ibbf);
  // Header blocks written here must agree with the counts the file was
  // opened with (checked only when a block is actually written).
  if (write && nblk > 0 && jblk == jreal) check_real_header(s, buf);
  if (write && nblk > 0 && jblk == jint) check_int_header(s, buf);
  ndone = k == 'I' ? nblk * bbf::kIntWords / NRPIB() : k == 'F' ? nblk * bbf::kRealWords : nblk * bbf::kTextChars;
  if (k == 'I' && write) SQUISH(buf, buf, ndone);
  std::int32_t* out = buf;
  std::vector<std::int32_t> vax;
  if (k == 'F' && write && s.format == bbf::kFormatVax && ndone > 0) {
    // A VAX file stays VAX: convert a copy, the caller's reals stay IEEE.
    vax.resize(static_cast<std::size_t>(ndone));
    for (int i = 0; i < ndone; ++i)
      vax[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(bbf::ieee_to_vax(bbf::word_float(buf[i])));
    out = vax.data();
  }
  if (nblk > 0) transfer(s, write ? "WRITE" : "READ", jblk, nblk, out);
  if (k == 'I' && !write) I2TOI4(buf, buf, ndone);
  if (k == 'F' && !write) {
    if (s.format == bbf::kFormatVax) VAXIEE(buf, ndone);
    if (s.format == bbf::kFormatReserved) RF1IEE(buf, ndone);
  }
}

void BBFIO(int ibbf, std::string_view mode, int iblk, std::string_view kind, float* buf, int n, int& ndone) {
  // The reals travel as their bit patterns in 32-bit words, so only real
  // blocks may be moved through a float array (N counts other units for
  // the other kinds).
  if (word_of(kind, 1)[0] != 'F') WOE(0);
  std::vector<std::int32_t> words(static_cast<std::size_t>(std::max(n, 0)));
  // Copied in for reads too, though what returns to the caller is limited to the ndone reals
  // actually moved; the rest of buf stays untouched.
  if (n > 0) std::memcpy(words.data(), buf, words.size() * sizeof(float));
  BBFIO(ibbf, mode, iblk, kind, words.data(), n, ndone);
  if (ndone > 0) std::memcpy(buf, words.data(), static_cast<std::size_t>(ndone) * sizeof(float));
}

void BBFDIO(int ibbf, std::string_view mode, int iblk, std::string& cbuf, int& nbytes) {
  std::string md = word_of(mode, 5);
  if (md != "READ " && md != "WRITE") WOE(0);
  if (cbuf.size() < static_cast<std::size_t>(bbf::kBlockBytes)) WOE(0);
  int nblk = static_cast<int>(std::min<std::size_t>(cbuf.size() / bbf::kBlockBytes, INT_MAX));
  int jblk = 0, jint = 0, jreal = 0, jdata = 0;
  BBFPSN(ibbf, iblk, md, nblk, jblk, jint, jreal, jdata);
  nbytes = nblk * bbf::kBlockBytes;
  if (nblk > 0) {
    int iostat = 0;
    const BbfSlot& s = slot_of(ibbf);
    DAIOC(s.unit, md == "WRITE" ? "WRITE" : "READ", jblk, nblk, cbuf, iostat);
    if (iostat == -6) tell_cut_short(s);
    if (iostat != 0) WOE(0);
  }
}

int BBFIUD(int ibbf) { return open_slot(ibbf).intUndef; }

float BBFRUD(int ibbf) { return open_slot(ibbf).realUndef; }

void BCHNGL(int&, int&, int&, int&, int&, std::int32_t*, int) {
  say(" *** Sorry, but I haven t written BCHNGL yet. ***");
  WOE(0);
}

// Does not require the file to be open, so a free slot can be inspected as well, but ibbf must be
// in range.
const BbfSlot& bbf_slot(int ibbf) { return slot_of(ibbf); }
