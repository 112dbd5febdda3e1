// DBS instrument constants.
#include "plotter/dbscnv.hpp"

#include <cmath>

#include "lib/filenames.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kLine = 80;  // columns read of a DBS file line

// One full set of constants, filled either by DBSRDH or by defaults.
struct Constants {
  float coil = 0.0f, gain = 0.0f, cpv = 0.0f, nfreq = 0.0f, damp = 0.0f;
};

// What lasts between calls: the values of the last lookup.
struct DbsState {
  Constants dbs;
};

DbsState& state() { return plat::module_record<DbsState>(); }

// Indexed by the constant's number less one; the equal widths keep the listed values in one
// column.
const char* const kNames[] = {"coil constant", "gain         ", "counts/volt  ", "nfrequency   ", "damping      "};
// In the order of the source codes 1, 2 and 3 that DBSLST gives.
const char* const kSources[] = {"(from data file header block) ", "(from DBS file)               ",
                                "( *** default value *** )     "};

Constants defaults(int itype) {
  Constants c;
  // Type 2 is the one DBSRDH sets for a file starting with V; every other value, even one never
  // set, gets the first choice.
  c.coil = itype == 2 ? 0.5f : 0.0068f;
  c.gain = 128.0f;
  c.cpv = 204.8f;
  c.nfreq = itype == 2 ? 2.0f : 50.0f;
  c.damp = 0.6f;
  return c;
}

// Columns FROM..TO (from 1) of LINE.
std::string_view cols(const std::string& line, int from, int to) {
  return std::string_view(line).substr(plat::at1(from), static_cast<std::size_t>(to - from + 1));
}

// A fixed-column real with one implied decimal, blanks ignored.
bool real_field(const std::string& line, int from, int to, float& v) {
  return plat::read_real(cols(line, from, to), v, 1, true) == 0;
}
bool int_field(const std::string& line, int from, int to, int& v) {
  return plat::read_int(cols(line, from, to), v, true) == 0;
}

// The next line, blank-padded; false at the end of the file or on a failure.
bool next_line(int iu, std::string& line) {
  line.assign(kLine, ' ');
  return plat::read_record(iu, line) == plat::kOk;
}

// A time line: day of the year, hour and minute, as days.
bool time_line(int iu, float& t) {
  std::string line;
  int day = 0, hour = 0, minute = 0;
  if (!next_line(iu, line)) return false;
  // Columns 4 and 7 are separators and are not checked.
  if (!int_field(line, 1, 3, day) || !int_field(line, 5, 6, hour) || !int_field(line, 8, 9, minute)) return false;
  // Day 45 at 12:30 becomes 45.5208. The year plays no part, so times compare properly only within
  // one year.
  t = static_cast<float>(day) + static_cast<float>(hour) / 24.0f + static_cast<float>(minute) / 1440.0f;
  return true;
}

// TEXT cut to at most N characters of its non-blank length.
std::string cut(std::string_view text, int n) {
  int len = NBLAST(text);
  if (len > n) len = n < 0 ? 0 : n;
  return std::string(text.substr(0, static_cast<std::size_t>(len)));
}

}  // namespace

void DBSLST(int iu, const std::string& prefix, int index, float& value, float dbsval, int istat, float rmark,
            int& isrc) {
  if (index < 1 || index > 5) WOE(0);
  if (value != rmark) {
    isrc = 1;
  } else {
    isrc = istat == 0 ? 2 : 3;
    value = dbsval;
  }
  if (iu > 0)
    plat::write_record(iu, " " + prefix + kNames[plat::at1(index)] + " =" + plat::fmt_g(value, 12, 5) + " " +
                               kSources[plat::at1(isrc)]);
}

void DBSRDH(int iu, int& istat, float tevt, int kcomp, int& itype, float& coil, float& gain, float& cpv, float& nfreq,
            float& damp) {
  std::string line;
  istat = -1;
  if (!next_line(iu, line)) return;
  const char letter = line[0];
  if (letter != 'F' && letter != 'V') return;
  if (!real_field(line, 4, 9, cpv)) return;
  itype = letter == 'F' ? 1 : 2;
  if (kcomp < 0 || kcomp > 9) return;
  const int g = kcomp == 0 ? 1 : (kcomp - 1) % 3 + 1;
  // The second line's groups are read but not used.
  if (!next_line(iu, line)) return;
  float t = 0.0f;
  if (!time_line(iu, t)) return;
  istat = 1;
  if (tevt < t) return;
  istat = 2;
  for (;;) {
    std::string data;
    data.assign(kLine, ' ');
    const int s = plat::read_record(iu, data);
    if (s == plat::kEof) return;
    if (s != plat::kOk) {
      istat = -1;
      return;
    }
    float further = 0.0f;
    int unused = 0;
    if (!real_field(data, 6 * g - 5, 6 * g, coil) || !real_field(data, 18 + 6 * g - 5, 18 + 6 * g, gain) ||
        !real_field(data, 37, 42, further) || !int_field(data, 43, 44, unused) || !real_field(data, 45, 48, nfreq) ||
        !real_field(data, 49, 52, damp)) {
      istat = -1;
      return;
    }
    if (!time_line(iu, t)) return;  // after the end
    if (tevt < t) {
      istat = 0;
      return;
    }
  }
}

std::string dbs_file_name(std::string_view name) {
  // The data file's node, device and folder, then its extension as the
  // name and ".DBS".
  const SpecParts sp = fsparts(name);
  const int e = sp.iext > 0 ? sp.ilast - sp.iext + 1 : 0;
  const int start = sp.iname > 0 ? sp.iname : sp.idot;
  if (e <= 0 || start <= 0) return "";
  return std::string(name.substr(0, plat::at1(start))) +
         std::string(name.substr(plat::at1(sp.iext), static_cast<std::size_t>(e))) + ".DBS";
}

namespace {

// The event time TEVT (days) and component KCOMP that the data file's NAME
// carries: day of the year, hour and minute in its first seven characters,
// the component as its ninth (or last) one.  A name of nine characters that
// the parser refuses loses its eighth.  ISTAT -2: no name to parse; -3: no
// event time in it.
void event_from_name(std::string& name, int& istat, float& tevt, int& kcomp) {
  SpecParts sp = fsparts(name);
  const auto name_len = [&] { return sp.iname > 0 && sp.idot > sp.iname ? sp.idot - sp.iname : 0; };
  if (sp.err && name_len() == 9) {
    name.erase(plat::at1(sp.iname + 7), 1);
    name.push_back(' ');
    sp = fsparts(name);
  }
  if (sp.err) istat = -2;
  const int len = name_len();
  if (istat == 0) {
    int day = 0, hour = 0, minute = 0;
    float r = 0.0f;
    const auto piece = [&](int from, int count) {
      return std::string_view(name).substr(plat::at1(sp.iname + from - 1), static_cast<std::size_t>(count));
    };
    if (len < 7 || RDREAL(day, r, piece(1, 3)) != 1 || RDREAL(hour, r, piece(4, 2)) != 1 ||
        RDREAL(minute, r, piece(6, 2)) != 1) {
      istat = -3;
    } else {
      tevt = static_cast<float>(day) + static_cast<float>(hour) / 24.0f + static_cast<float>(minute) / 1440.0f;
    }
  }
  kcomp = 0;
  if (len > 0) {
    const int at = len < 9 ? len : 9;
    const char c = name[plat::at1(sp.iname + at - 1)];
    if (c >= '0' && c <= '9') kcomp = c - '0';
  }
}

// Looks the constants up in the DBS file, whose name replaces NAME, on unit
// IU; the defaults of instrument type ITYPE when the lookup fails (ISTAT not
// 0).  No file is opened when the name has no event time (ISTAT -3).
void lookup(int iu, std::string& name, int& istat, float tevt, int kcomp, int& itype) {
  std::string dbs = dbs_file_name(name);
  if (dbs.empty() || dbs.size() > name.size()) WOE(0);
  dbs.resize(name.size(), ' ');
  name = dbs;

  Constants& d = state().dbs;
  if (istat != -3) {
    int ios = 0;
    OPNFIL(iu, name, "SFF", "OLD", "RO", 1, ios);
    if (ios != 0) {
      istat = -2;
    } else {
      DBSRDH(iu, istat, tevt, kcomp, itype, d.coil, d.gain, d.cpv, d.nfreq, d.damp);
      CLSDEL(iu, "KEEP");
    }
  }
  if (istat != 0) d = defaults(itype);
}

// The lines about the DBS file NAME and what its lookup gave (ISTAT) for
// the event time TEVT, indented by N (PREFIX).
void report_lookup(int lunmsg, int n, const std::string& prefix, const std::string& name, int istat, float tevt) {
  plat::write_record(lunmsg, std::string(static_cast<std::size_t>(n + 8), ' ') + "and   " + cut(name, 116 - n));
  const std::string lead = " *** " + prefix + "   ";
  if (istat == -2) {
    plat::write_record(lunmsg, lead + "but could not open " + cut(name, 81 - n) + ".  (Is it missing?) ***");
  } else if (istat == -1) {
    plat::write_record(lunmsg, lead + "but cannot read " + cut(name, 102 - n) + "! ***");
  } else if (istat == 1) {
    plat::write_record(lunmsg, lead + "but EQ time (" + plat::fmt_f(tevt, 7, 3) + ") is before the start");
    plat::write_record(lunmsg, std::string(12, ' ') + "of the DBS information. ***");
  } else if (istat == 2) {
    plat::write_record(lunmsg, lead + "but EQ time (" + plat::fmt_f(tevt, 7, 3) + ") is after the end");
    plat::write_record(lunmsg, std::string(5, ' ') + prefix + "   of the DBS information. ***");
  }
}

// The lines that give the conversion FACTOR and its formula (the gain in
// decibels when ISRCG is 1), indented by PREFIX.
void report_factor(int lunmsg, const std::string& prefix, float factor, int isrcg) {
  plat::write_record(lunmsg, " " + prefix + "Conversion factor for converting digital recorded instrument");
  plat::write_record(lunmsg, "    " + prefix + "counts to cm/sec/sec");
  plat::write_record(lunmsg, std::string(15, ' ') + prefix + "=" + plat::fmt_e(factor, 12, 5, 2, 1));
  plat::write_record(lunmsg, std::string(15, ' ') + prefix +
                                 (isrcg == 1 ? "= 1.0/(coil constant * 10.0**(gain/20.) * counts per volt)"
                                             : "= 1.0/(coil constant * gain * counts per volt)"));
}

}  // namespace

void DBSGET(int nind, int lunmsg, int iu, std::string& name, int& itype, float rmark, float& factor, int& isrcg,
            float& gain, float& coil, float& cpv, bool lnfreq, float& nfreq, bool ldamp, float& damp) {
  int n = nind < 0 ? (nind == -2147483647 - 1 ? 20 : -nind) : nind;
  if (n < 1) n = 1;
  if (n > 20) n = 20;
  const std::string prefix(static_cast<std::size_t>(n), ' ');
  int istat = 0;

  const bool header =
      coil != rmark && gain != rmark && cpv != rmark && !(lnfreq && nfreq == rmark) && !(ldamp && damp == rmark);
  if (!header) {
    float tevt = 0.0f;
    int kcomp = 0;
    event_from_name(name, istat, tevt, kcomp);
    lookup(iu, name, istat, tevt, kcomp, itype);
    if (lunmsg > 0 && nind > 0 && istat != -3) report_lookup(lunmsg, n, prefix, name, istat, tevt);
  }

  const Constants& d = state().dbs;
  const int list = nind < 0 ? -(lunmsg < 0 ? -lunmsg : lunmsg) : lunmsg;
  int isrc = 0;
  DBSLST(list, prefix, 1, coil, d.coil, istat, rmark, isrc);
  DBSLST(list, prefix, 2, gain, d.gain, istat, rmark, isrcg);
  DBSLST(list, prefix, 3, cpv, d.cpv, istat, rmark, isrc);
  if (lnfreq) DBSLST(list, prefix, 4, nfreq, d.nfreq, istat, rmark, isrc);
  if (ldamp) DBSLST(list, prefix, 5, damp, d.damp, istat, rmark, isrc);

  // A gain from the header is in decibels; from the DBS file or the
  // defaults it is a plain factor.
  const float p = isrcg == 1 ? coil * std::pow(10.0f, gain / 20.0f) * cpv : coil * gain * cpv;
  factor = p == 0.0f ? 1.0f : 1.0f / p;
  if (lunmsg > 0 && nind > 0) report_factor(lunmsg, prefix, factor, isrcg);
}

void DBSCNV(int nind, int lunmsg, float rmark, float coil, float gain, float cpv, std::string& name, int& itype,
            float& factor) {
  int iu = 0;
  GETLUN(iu);
  float c = coil, g = gain, v = cpv, nf = rmark, dm = rmark;
  int isrcg = 0;
  DBSGET(nind, lunmsg, iu, name, itype, rmark, factor, isrcg, g, c, v, false, nf, false, dm);
  RELLUN(iu);
}

float DBSHDR(int nind, int lunmsg, int iu, std::string& name, int& itype, const float* rhdr, bool lnfreq, bool ldamp,
             float* cnst, int& isrcg) {
  // The header carries its own marker for absent values as its second real.
  const float rmark = rhdr[1];
  float coil = rhdr[50], gain = rhdr[51], cpv = rhdr[45], nfreq = rhdr[48], damp = rhdr[49];
  float factor = 0.0f;
  DBSGET(nind, lunmsg, iu, name, itype, rmark, factor, isrcg, gain, coil, cpv, lnfreq, nfreq, ldamp, damp);
  // CNST starts with the gain, not the coil constant, unlike the numbering DBSLST uses.
  cnst[0] = gain;
  cnst[1] = coil;
  cnst[2] = cpv;
  cnst[3] = nfreq;
  cnst[4] = damp;
  return factor;
}

float DBSHD4(int lunmsg, int iu, std::string& name, int& itype, const float* rhdr, bool lnfreq, bool ldamp, float* cnst,
             int& isrcg) {
  return DBSHDR(4, lunmsg, iu, name, itype, rhdr, lnfreq, ldamp, cnst, isrcg);
}

float DBSAT(int lunmsg, int iu, int imark, float rmark, float& coil, float& gain, float& cpv, float& period,
            bool lperiod, float& damp, bool ldamp, std::string& name, int& itype, int& irec, int& ipos) {
  float nfreq = rmark;
  // A period of zero or the marker leaves the frequency absent, so it comes from the DBS file or
  // the defaults.
  if (lperiod && period != 0.0f && period != rmark) nfreq = 1.0f / period;
  float factor = 0.0f;
  int isrcg = 0;
  DBSGET(4, lunmsg, iu, name, itype, rmark, factor, isrcg, gain, coil, cpv, lperiod, nfreq, ldamp, damp);
  // The settled frequency is turned back into a period; zero has no period and gives the marker.
  if (lperiod) period = (nfreq == 0.0f || nfreq == rmark) ? rmark : 1.0f / nfreq;
  DBSREC(imark, irec, ipos);
  return factor;
}

void DBSREC(int imark, int& irec, int& ipos) {
  // A position equal to the marker stands for the end of the 256-value record.
  if (ipos == imark) ipos = 256;
  const int q = (ipos - 1) / 128;
  // Record 3, position 200 becomes record 6, position 72; both are value 712 counted from the
  // start. Position 128 stays in the first half, since 127 / 128 is 0.
  irec = 2 * (irec - 1) + q + 1;
  ipos = ipos - 128 * q;
}
