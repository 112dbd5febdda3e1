// Opening or checking an input file of a given or unknown kind.
#include "lib/opninp.hpp"

#include <algorithm>

#include "lib/bbfsubs.hpp"
#include "lib/filenames.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

// The blocked-binary open works on one integer header block of 256 words.
constexpr int kWorkWords = 256;

// Cut or padded to three characters, so a KIND of "?" becomes "?  ", the form that OPNINP tests
// for.
std::string word3(std::string_view text) {
  std::string w(3, ' ');
  for (std::size_t k = 0; k < 3 && k < text.size(); ++k) w[k] = text[k];
  UCASE(w);
  return w;
}

// TEXT into OUT, blank-padded or cut to OUT's length.
void set_text(std::string& out, std::string_view text) {
  // OUT's own length decides the result and is not changed; an empty OUT stays empty.
  std::string v(text.substr(0, std::min(text.size(), out.size())));
  v.resize(out.size(), ' ');
  out = v;
}

void report(int lunmsg, std::string_view name, int iostat, const std::string& kindout) {
  // Trailing blanks are dropped and at most 94 characters of the name are printed.
  std::string nm(name.substr(0, static_cast<std::size_t>(std::min(NBLEN(name), 94))));
  const std::string sorry = "     Sorry, but the file doesn t seem to be a ";
  plat::write_record(lunmsg, "");
  if (iostat == -1) {
    plat::write_record(lunmsg, " *** no such file: " + nm);
  } else if (iostat == -2) {
    plat::write_record(lunmsg, " *** file name specification error: " + nm);
  } else {
    plat::write_record(lunmsg, " *** open error for file= " + nm);
    if (iostat == -3 && kindout == "SFF") plat::write_record(lunmsg, sorry + "text file.");
    if (iostat == -3 && kindout == "BBF") {
      plat::write_record(lunmsg, sorry + "KORB style blocked ");
      plat::write_record(lunmsg, "     binary data file.");
    }
  }
}

}  // namespace

// An unknown kind is tried as BBF first and, if that gives -3, as SFF; kindout follows the kind
// being tried. Failures that are reported to lunmsg come back as -1, whatever the finer status
// was.
void OPNINP(int lunmsg, std::string_view name, std::string_view kind, std::string_view status, std::string_view access,
            bool, int& iostat, std::string& kindout, bool lopen, int& ikey, bool lstore, int& nameh, int& exth,
            std::string& work, std::int32_t* buf, int lenbuf) {
  const std::string kd = word3(kind);
  const std::string st = word3(status);
  const std::string ac = word3(access);
  const bool guess = kd == "?  ";
  if (guess && st != "OLD") WOE(0);
  iostat = 0;
  ikey = 0;
  exth = 0;
  // The old handle is set aside before nameh is cleared, so the early error returns leave both
  // handles 0.
  const int h0 = nameh;
  nameh = 0;
  std::string ko = guess ? "BBF" : kd;
  set_text(kindout, ko);

  // Here text means every kind but BBF, so SUF also takes the OPNFIL path.
  bool text = ko != "BBF";
  if (!text) {
    if (lenbuf < kWorkWords) WOE(0);
    int nint = 1, nreal = 1, ntext = 0, ndata = 10;
    if (lopen) {
      BBFOPN(ikey, nint, nreal, ntext, ndata, buf, kWorkWords, name, st, ac);
      // A negative key is the failure status itself.
      if (ikey < 0) iostat = ikey;
    } else {
      FCHECK(iostat, name, "BBF", st, ac);
      // Only an old file is opened for its headers: a check never creates one.
      if (iostat == 0 && st == "OLD") {
        int key = 0;
        BBFOPN(key, nint, nreal, ntext, ndata, buf, kWorkWords, name, st, ac);
        if (key < 0)
          iostat = key;
        else
          BBFCLS(key, "KEEP");
      }
    }
    if (iostat != 0) {
      // Only a guess that met -3 goes on; a caller who asked for BBF gets the report.
      if (!(guess && iostat == -3)) {
        report(lunmsg, name, iostat, ko);
        iostat = -1;
        return;
      }
      text = true;
    }
  }

  if (text) {
    if (guess) ko = "SFF";
    set_text(kindout, ko);
    if (lopen) {
      int unit = 0;
      GETLUN(unit);
      OPNFIL(unit, name, ko, st, ac, 1, iostat);
      if (iostat != 0) {
        // Gives the unit back, or each failed open would use up one of the pool.
        RELLUN(unit);
        report(lunmsg, name, iostat, ko);
        iostat = -1;
        return;
      }
      ikey = unit;
    } else {
      FCHECK(iostat, name, ko, st, ac);
    }
  }

  if (!lstore) return;
  nameh = 0;
  exth = 0;
  int p = FNEXTP(name);
  if (p == 0) WOE(0);
  if (h0 != 0) {
    SSGET(h0, work);
    int q = FNEXTP(work);
    // The earlier name is kept when its stem, up to its ".", is this one's.
    if (q == p && work.substr(0, static_cast<std::size_t>(q)) == name.substr(0, static_cast<std::size_t>(p)))
      nameh = h0;
  }
  int l = NBLEN(name);
  if (nameh == 0) nameh = IS2IN(name.substr(0, static_cast<std::size_t>(l)));
  // For "DATA.TXT" p is 5 and l is 8, so "TXT" is stored. Nothing after the point leaves exth 0.
  if (l > p) exth = IS2IN(name.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(l - p)));
}
