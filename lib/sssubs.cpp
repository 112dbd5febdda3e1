// Substring store: variable-length strings kept by handle in one character
// area.  Handle 1 is the permanent "*"; every other string starts at a
// position of the form 4k+1 and is followed by the separator.
#include "lib/sssubs.hpp"

#include <array>
#include <cstring>

#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kHandles = 100;
constexpr int kChars = 16384;

// /SSICOM/ and /SSCCOM/, positions and handles 1-based as the routines use
// them (index 0 of each array is unused).
struct Store {
  int lastcl = 0;
  int perm = 0;
  int next = 0;
  std::array<int, kHandles + 1> beg{};
  std::array<int, kHandles + 1> end{};
  char sep = ' ';
  std::array<char, kChars + 1> chars{};
  // Module-private: message unit and error mode given to SSINIT.
  int imsg = 0;
  int mode = 0;
  bool ready = false;
  int savedLastcl = 0;  // LASTCL before sslower, 0 when not lowered
};

Store& ss() { return plat::module_record<Store>(); }

// The first position of the form 4k+1 after POS.
int next_slot(int pos) { return 4 * ((pos - 1) / 4 + 1) + 1; }

void report_failure(const Store& s, std::string_view string, bool noHandle) {
  int iu = s.imsg;
  plat::write_record(iu, "");
  plat::write_record(iu, "");
  if (noHandle) {
    plat::write_record(iu, std::string(" *** Program ERROR in S2IN/SSSUBS: ") + " Need more than" +
                               plat::fmt_i(kHandles, 4) + " substrings in /SSICOM/. ");
  } else {
    plat::write_record(iu, " *** Program ERROR in S2IN/SSSUBS: ");
    plat::write_record(iu, "     Need more than" + plat::fmt_i(s.lastcl, 5) + " characters as LASTCL in /SSCCOM/.");
  }
  int k = NBLAST(string);
  if (k > 107) k = 107;
  plat::write_record(iu, "     Cannot store: " + std::string(string.substr(0, static_cast<std::size_t>(k))) + " ***");
  plat::write_record(iu, "");
}

// Stores STRING under the lowest free handle and returns that handle. On failure a mode of 0 or
// more reports, and mode 0 or 2 and above then calls WOE; modes below 0 are silent. Where the call
// returns after a failure, the result is 1, the handle of "*", so a caller can't tell it from that
// string.
int store(std::string_view string, bool upper) {
  Store& s = ss();
  if (!s.ready) WOE(0);
  const int len = static_cast<int>(string.size());
  int n = 0;
  // Handle 1 is taken for good. A deleted handle is given out again here, so an old copy of its
  // number may later mean another string.
  for (int h = 2; h <= kHandles; ++h) {
    if (s.beg[h] == 0) {
      n = h;
      break;
    }
  }
  bool noHandle = (n == 0);
  bool ok = !noHandle;
  if (ok) {
    // The separator goes to next + len, which may equal lastcl but not pass it. Packing is tried
    // before giving up, and moves strings but keeps their handles.
    if (s.next + len >= s.lastcl) {
      int last;
      SSPACK(last);
    }
    if (s.next + len > s.lastcl) ok = false;
  }
  if (!ok) {
    if (s.mode >= 0) report_failure(s, string, noHandle);
    if (s.mode == 0 || s.mode >= 2) WOE(s.mode);
    return 1;
  }
  s.beg[n] = s.next;
  s.end[n] = s.next + len - 1;
  std::string copy(string);
  if (upper) UCASE(copy);
  if (len > 0) std::memcpy(&s.chars[static_cast<std::size_t>(s.next)], copy.data(), copy.size());
  s.chars[static_cast<std::size_t>(s.next + len)] = s.sep;
  // A string of 5 at position 5 fills 5 to 9 with its separator at 10, so the next one starts at
  // 13. An empty string gets end = beg - 1 and still uses a slot.
  s.next = next_slot(s.next + len);
  return n;
}

bool live_range(const Store& s, int n) {
  return n > 0 && n <= kHandles && s.beg[n] > 0 && s.beg[n] <= s.lastcl && s.end[n] > 0 && s.end[n] <= s.lastcl &&
         s.end[n] >= s.beg[n];
}

}  // namespace

void SSINIT(int imsg, int mode, int& maxss, int& lastcl) {
  Store& s = ss();
  s.imsg = imsg;
  s.mode = mode;
  s.chars.fill('Q');
  s.beg.fill(0);
  s.end.fill(0);
  s.chars[1] = '*';
  s.sep = '%';
  s.chars[2] = s.sep;
  s.beg[1] = 1;
  s.end[1] = 1;
  s.perm = 2;
  s.next = 5;
  s.lastcl = kChars;
  s.savedLastcl = 0;
  s.ready = true;
  maxss = kHandles;
  lastcl = s.lastcl;
}

void S2IN(int& n, std::string_view string) { n = store(string, false); }

int IS2IN(std::string_view string) { return store(string, false); }

int IS2INU(std::string_view string) { return store(string, true); }

int IS2INF(bool upflag, std::string_view string) { return store(string, upflag); }

void SSGET(int n, std::string& text) {
  const Store& s = ss();
  if (!live_range(s, n)) WOE(0);
  const std::size_t len = static_cast<std::size_t>(s.end[n] - s.beg[n] + 1);
  const char* p = &s.chars[static_cast<std::size_t>(s.beg[n])];
  const std::size_t size = text.size();
  text.assign(p, len < size ? len : size);
  text.resize(size, ' ');
}

std::string SSGETF(int n, int len) {
  std::string text(static_cast<std::size_t>(len < 0 ? 0 : len), ' ');
  SSGET(n, text);
  return text;
}

// Unlike SSGET, a handle that is not in use gives false instead of ending the run, even when
// compared with itself. Two empty strings are equal.
bool SSEQ(int n1, int n2) {
  const Store& s = ss();
  auto ok = [&](int n) { return n >= 1 && n <= kHandles && s.beg[n] >= 1 && s.beg[n] < s.next; };
  if (!ok(n1) || !ok(n2)) return false;
  if (s.end[n1] - s.beg[n1] != s.end[n2] - s.beg[n2]) return false;
  const int len = s.end[n1] - s.beg[n1] + 1;
  if (len <= 0) return true;
  return std::memcmp(&s.chars[static_cast<std::size_t>(s.beg[n1])], &s.chars[static_cast<std::size_t>(s.beg[n2])],
                     static_cast<std::size_t>(len)) == 0;
}

// Frees the handle and sets N to 0; the characters stay until SSPACK closes the gap. Handle 1 and
// a handle already free are left alone, and N then keeps its value.
void SSDEL(int& n) {
  Store& s = ss();
  if (n < 0 || n > kHandles) WOE(0);
  if (n == 0) return;
  if (s.beg[n] <= s.perm) return;
  s.beg[n] = 0;
  s.end[n] = 0;
  n = 0;
}

// Closes the gaps by moving strings down, lowest position first, so that a move never overwrites a
// string still waiting. With 5 to 12 free, a string of 3 at 13 moves to 5 to 7, its separator to
// 8, and next becomes 9. LAST comes back as next - 1, here 8.
void SSPACK(int& last) {
  Store& s = ss();
  if (s.perm < 1) s.perm = 1;
  last = s.end[1] + 1;
  s.next = next_slot(last);
  for (;;) {
    int h = 0;
    for (int i = 1; i <= kHandles; ++i) {
      if (s.beg[i] > 0 && s.beg[i] >= s.next && (h == 0 || s.beg[i] < s.beg[h])) h = i;
    }
    if (h == 0) {
      last = s.next - 1;
      return;
    }
    const int len = s.end[h] - s.beg[h] + 1;
    if (s.beg[h] > s.next) {
      // Down into the freed space, separator included; the areas may overlap.
      std::memmove(&s.chars[static_cast<std::size_t>(s.next)], &s.chars[static_cast<std::size_t>(s.beg[h])],
                   static_cast<std::size_t>(len + 1));
      s.beg[h] = s.next;
      s.end[h] = s.next + len - 1;
    }
    last = s.end[h] + 1;
    s.next = next_slot(last);
  }
}

// Lends out the top COUNT characters and returns the first of them: with lastcl 16384 and a count
// of 1000 the limit drops to 15384 and the result is 15385. Only one loan can be open; ssrestore
// ends it. The run ends if the strings don't fit below the new limit even after packing.
int sslower(int count) {
  Store& s = ss();
  if (!s.ready || s.savedLastcl != 0 || count < 0) WOE(0);
  // The strings held must stay below the lowered limit.
  if (s.lastcl - count < s.next - 1) {
    int last;
    SSPACK(last);
  }
  if (s.lastcl - count < s.next - 1) WOE(0);
  s.savedLastcl = s.lastcl;
  s.lastcl -= count;
  return s.lastcl + 1;
}

void ssrestore() {
  Store& s = ss();
  if (s.savedLastcl == 0) WOE(0);
  s.lastcl = s.savedLastcl;
  s.savedLastcl = 0;
}

void sspos(int n, int& beg, int& end, int& next, int& lastcl) {
  const Store& s = ss();
  beg = end = 0;
  if (n >= 1 && n <= kHandles) {
    beg = s.beg[n];
    end = s.end[n];
  }
  next = s.next;
  lastcl = s.lastcl;
}

// The bound is the whole area, not lastcl, so characters lent out by sslower can be read as well.
char sschar(int pos) {
  if (pos < 1 || pos > kChars) return ' ';
  return ss().chars[static_cast<std::size_t>(pos)];
}
