// Item scanner.
#include "lib/atitem.hpp"

#include <string>

#include "lib/filenames.hpp"
#include "lib/profile.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/blanks.hpp"
#include "platform/onebased.hpp"

namespace {

// Column I (1-based) of LINE.
char col(std::string_view line, int i) { return line[plat::at1(i)]; }

// The first column of C in LINE(FROM:TO), or 0.
int find_col(std::string_view line, int from, int to, char c) {
  // An empty range, with FROM above TO, gives 0, the same answer as a character that is not there.
  for (int i = from; i <= to; ++i)
    if (col(line, i) == c) return i;
  return 0;
}

bool has_blank(std::string_view line, int from, int to) { return find_col(line, from, to, ' ') != 0; }

// The converter's bracketed comma: between the first "[" and the first "]"
// of LINE(POS:LAST), with no blank from the one to the other.
bool revised_bracketed(std::string_view line, int pos, int last, int i) {
  // In "X[A,B]Y" the brackets stand in columns 2 and 6, so the comma in column 4 is kept in the
  // item. A "]" that comes before the "[" fails the order test.
  int p1 = find_col(line, pos, last, '[');
  int p2 = find_col(line, pos, last, ']');
  if (p1 == 0 || p2 == 0) return false;
  return p1 < i && i < p2 && !has_blank(line, p1, p2);
}

// The converter's "[" that opens a bracketed group kept inside one item.
bool opens_group(std::string_view line, int first, int last, int i, bool brackt) {
  // A "[" qualifies only where this call began or right after a colon. In "A[B]" it follows "A"
  // and ends that item; the next call begins at the "[" and may then open the group.
  if (i != first && !(i > 1 && col(line, i - 1) == ':')) return false;
  int j = find_col(line, i, last, ']');
  if (j == 0 || has_blank(line, i, j)) return false;
  // An empty pair is kept whatever BRACKT says, a filled one only with BRACKT.
  return j == i + 1 || brackt;
}

// The skip request: POS past the first SKPMRK in LINE(POS:LAST) (to it
// when ISKIP is negative), or past LAST when there is none.  SKIPOK when
// the mark was found or is blank.
void skip_to_mark(std::string_view line, int& pos, int last, int iskip, std::string_view skpmrk, bool& skipok) {
  const int m = NBLAST(skpmrk);
  if (m == 0) {
    skipok = true;
    return;
  }
  if (pos > last) return;
  std::string_view part = line.substr(plat::at1(pos), static_cast<std::size_t>(last - pos + 1));
  std::size_t k = part.find(skpmrk.substr(0, static_cast<std::size_t>(m)));
  if (k == std::string_view::npos) {
    pos = last + 1;
    return;
  }
  pos += static_cast<int>(k);
  if (iskip > 0) pos += m;
  skipok = true;
}

// The kind of the item LINE(IBEG:IEND) by RDREAL: an integer, a real, or
// text (kind 3, values 0).
void classify(std::string_view line, int ibeg, int iend, int& kitem, int& ival, float& rval) {
  if (iend < ibeg || iend <= 0) WOE(0);
  std::string_view text = line.substr(plat::at1(ibeg), static_cast<std::size_t>(iend - ibeg + 1));
  kitem = RDREAL(ival, rval, text);
  if (kitem == 0) {
    kitem = 3;
    ival = 0;
    rval = 0.0f;
  }
}

}  // namespace

void atitem_impl(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
                 std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival,
                 float& rval, bool& skipok, ScanVariant variant) {
  const bool revised = variant == ScanVariant::Revised;
  skipok = false;
  if (pos <= 0 || last <= 0 || last > static_cast<int>(line.size())) WOE(0);
  lpos = pos == 1 ? 1 : 0;

  if (iskip != 0) skip_to_mark(line, pos, last, iskip, skpmrk, skipok);

  if (pos > last) {
    kitem = 0;
    psep = ',';
    if (lpos == 0) lpos = 2;
    return;
  }

  const int first = pos;
  const int ns = static_cast<int>(plat::nonblank_length(specs));

  bool group = false;  // a bracketed group is open (converter's rules)
  bool item_done = false;
  ibeg = 0;
  iend = 0;
  for (int i = pos; i <= last; ++i) {
    char ch = col(line, i);
    if (ch == ',' && psep == ',') {
      kitem = 4;
      ibeg = iend = i;
      item_done = true;
      break;
    }
    bool bracketed = false;
    if (ch == ',' && brackt) bracketed = revised ? revised_bracketed(line, pos, last, i) : INBRKT(pos, last, i, line);
    if (ch == ' ' || (ch == ',' && !bracketed)) {
      if (ibeg != 0) break;
      if (psep != ',') psep = ch;
      continue;
    }
    std::size_t k = std::string_view::npos;
    for (int j = 0; j < ns; ++j)
      if (specs[static_cast<std::size_t>(j)] == ch) {
        k = static_cast<std::size_t>(j);
        break;
      }
    if (k != std::string_view::npos && revised) {
      if (ch == '[' && opens_group(line, first, last, i, brackt)) {
        group = true;
        k = std::string_view::npos;
      } else if (ch == ']' && group) {
        group = false;
        k = std::string_view::npos;
      }
    }
    if (k != std::string_view::npos) {
      if (ibeg != 0) break;
      psep = ch;
      kitem = -(static_cast<int>(k) + 1);
      ibeg = iend = i;
      item_done = true;
      break;
    }
    psep = ch;
    if (ibeg == 0) ibeg = i;
    iend = i;
  }

  if (!item_done) {
    if (ibeg != 0) {
      classify(line, ibeg, iend, kitem, ival, rval);
    } else {
      ibeg = iend = last;
      kitem = 0;
    }
  }

  pos = iend + 1;
  if (kitem != 4 && psep == ',') pos += 1;
  if (iend > last) WOE(0);
  if (iend < last && lpos == 1) lpos = 0;
  if (iend == last && lpos == 0) lpos = 2;
}

void ATITEM(std::string_view line, int& pos, int last, char& psep, int iskip, std::string_view skpmrk,
            std::string_view specs, bool brackt, int& lpos, int& ibeg, int& iend, int& kitem, int& ival, float& rval,
            bool& skipok) {
  atitem_impl(line, pos, last, psep, iskip, skpmrk, specs, brackt, lpos, ibeg, iend, kitem, ival, rval, skipok,
              library_profile().scan);
}
