// The SMC header writer and the instrument-code lookup.
#include "converter/wrsmch.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "converter/coltext.hpp"
#include "converter/krmrec.hpp"
#include "lib/runstp.hpp"
#include "lib/strings.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

using krm::fixed;
using krm::trimmed;

namespace {

// Names here carry no padding, because INSTCD strips the field's trailing blanks before it
// compares whole names.
struct Instrument {
  std::string_view name;
  int code;
};

// The last five names are longer than the 10-character field and never match.
constexpr Instrument kInstruments[] = {
    {"SMA-1", 101},
    {"AR-240", 103},
    {"RFT-250", 104},
    {"RFT-350", 105},
    {"RMT-280", 107},
    {"SMA-2/3", 108},
    {"DCA-300", 110},
    {"DCA-310", 118},
    {"SSA-2", 120},
    {"BIDRA", 122},
    {"DCA-333", 111},
    {"A-700", 112},
    {"SSA-1", 113},
    {"CRA-1", 114},
    {"MO-2", 115},
    {"FBA-3", 116},
    {"SMA-2", 117},
    {"FBA-13", 119},
    {"SSR-1", 121},
    {"Sprengnether SA-3000 3-component fba", 2},
    {"Kinemetrics FBA-13   3-component fba", 30},
    {"Kinemetrics FBA-11   1-component fba", 31},
    {"C&GS Standard", 102},
    {"DSA-1/DSA-3", 109},
};

// Only trailing blanks go; leading ones stay and make a name differ. The result is a view into the
// caller's text, and an all-blank field gives an empty view.
std::string_view unpadded(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

bool blank(std::string_view t) { return NBLAST(t) == 0; }

// The source label of the first comment record.
std::string source_label(const TxtCom& t, float style) {
  // The magnitude of STYLE picks the label and the sign only adds a mark: -6.0 gives s = 6 and the
  // label ends in "?".
  const int s = static_cast<int>(std::fabs(style));
  std::string label = blank(t.AGENCY) ? "unknown-format" : std::string(trimmed(t.AGENCY)) + "-format";
  // The assignments from here on run from weak to strong: a later one replaces the label made from
  // AGENCY, so styles 4 to 7 win whatever the agency field holds.
  if (unpadded(t.AGENCY) == "INEL") label = "USC? INEL? -format";
  if (s == 4) label = "NEMB-format (Lunn Dabro style)";
  if (s == 5) label = "NEMB-format (Emric Quasta style?)";
  if (s == 6) label = "NEMB-format (Tavon Brox style)";
  if (s == 7) label = "Kinnemetrics PELX-format";
  if (style < 0.0f) label += "?";
  return label;
}

// Record 4: zone, year, month, day, time and the earthquake name.
std::string date_record(const TxtCom& t) {
  // One filled field is enough for the normal layout. The 26 blanks equal the widths before the
  // name (3 + 6 + 4 + 4 + 8 + 1), so "unknown EQ" starts in the name's column.
  if (blank(t.TZONTX) && blank(t.YEARTX) && blank(t.MONTTX) && blank(t.DAYTX) && blank(t.TIMETX) && blank(t.EQNAME))
    return std::string(26, ' ') + "unknown EQ";
  // The zone and year fields are wider than their columns and are cut: "GMT " gives "GMT" and "
  // 1992  " gives "  1992".
  std::string r = fixed(t.TZONTX, 3) + fixed(t.YEARTX, 6) + t.MONTTX + t.DAYTX + t.TIMETX + " ";
  return r + std::string(trimmed(t.EQNAME));
}

}  // namespace

int INSTCD(std::string_view name) {
  const std::string_view n = unpadded(name);
  for (const Instrument& i : kInstruments)
    if (i.name == n) return i.code;
  // Every code in the table is positive, so WRSMCH can tell a miss by the sign alone.
  return -1;
}

void WRSMCH(KrmContext& ctx, int iout, int inull, float rnull, int dtype, int nvals, float dt, int volume, float style,
            std::string_view ordinal, std::string_view infile, std::string_view prog, std::string_view version) {
  const HdrCom& h = ctx.hdr;
  const TxtCom& t = ctx.txt;
  SmcCom& s = ctx.smc;
  LinCom& l = ctx.lin;

  static constexpr std::string_view kTypes[] = {"UNCORRECTED ACCELEROGRAM", "CORRECTED ACCELEROGRAM", "VELOCITY",
                                                "DISPLACEMENT"};
  // -1 has to be caught before the general rule, which would make it 2. Otherwise the sign is
  // dropped and 1 added, so -2 gives 3, and values outside -3 to 3, the integer null among them,
  // give 4.
  int code = dtype == -1 ? 1 : (dtype < -3 || dtype > 3 ? 4 : std::abs(dtype) + 1);
  krm::assign(l.LINTXT, kTypes[plat::at1(code)]);

  // Only the slots named below are set; the others go out as they stand in /SMCCOM/, so SMCNUL
  // must have run for them to hold nulls.
  s.IHDR[0] = inull;
  s.IHDR[15] = 4;
  s.IHDR[16] = nvals;
  s.IHDR[29] = h.ISTANO;
  s.IHDR[12] = h.IVERT;
  s.IHDR[13] = h.IHORIZ;
  s.IHDR[1] = h.IYEAR;
  s.IHDR[2] = h.JDAY;
  s.IHDR[3] = h.IHOUR;
  s.IHDR[4] = h.IMINUT;
  s.IHDR[5] = h.ISECND;
  s.IHDR[6] = h.IFRSEC;
  s.IHDR[7] = h.ISERNO;
  const int icode = INSTCD(t.INSTYP);
  // An unlisted type leaves the slot as it was, which after an earlier header can be that header's
  // code.
  if (icode > 0) s.IHDR[14] = icode;

  s.RHDR[0] = rnull;
  // A zero, negative or null step has no rate and gives RNULL; 0.01 gives 100.
  s.RHDR[1] = (dt > 0.0f && dt != rnull) ? 1.0f / dt : rnull;
  // The bounds keep out zero and the real null and keep the quotient finite. Outside them the slot
  // keeps its old value.
  if (h.TPERIO > 1.0E-20f && h.TPERIO < 1.0E+20f) s.RHDR[21] = 1.0f / h.TPERIO;
  s.RHDR[22] = h.TDAMP;
  s.RHDR[23] = h.TSENS;
  for (int k = 0; k < 4; ++k) s.RHDR[32 + k] = h.FBANDS[k];
  s.RHDR[10] = h.STALAT;
  s.RHDR[11] = h.STALON;
  s.RHDR[2] = h.EQLAT;
  s.RHDR[3] = h.EQLON;
  s.RHDR[16] = h.EPIDST;
  s.RHDR[4] = h.EQDEPT;
  // MAGSLT is a one-based slot number, so 8 stores the magnitude in RHDR[7]; a value outside 6 to
  // 9 stores none.
  if (h.MAGSLT >= 6 && h.MAGSLT <= 9) s.RHDR[plat::at1(h.MAGSLT)] = h.EQMAG;

  // The order of the calls is the record order: 1 to 11 text, 12 to 17 integers, 18 to 27 reals,
  // 28 to 31 comments. Unit IOUT must already be open.
  auto put = [iout](const std::string& r) { plat::write_record(iout, r); };
  put(std::to_string(code) + " " + std::string(trimmed(l.LINTXT)));
  put("*");
  put(blank(t.STACOD) ? std::string("*") : t.STACOD);
  put(date_record(t));
  put("Moment Mag= " + t.MMAGTX + " Ms= " + t.MSMGTX + " Ml= " + t.MLMGTX);
  put("station = " + t.STANAM + " component=" + t.COMPTX);
  put("epicentral dist = " + t.DISTTX + "      " + " pk acc = " + t.PKACTX);
  put("inst type=" + t.INSTYP + " data source = " + t.AGENCY);
  for (int k = 0; k < 3; ++k) put("*");
  for (int r = 0; r < 6; ++r) {
    std::string rec;
    for (int k = 0; k < 8; ++k) rec += plat::fmt_i(s.IHDR[8 * r + k], 10);
    put(rec);
  }
  for (int r = 0; r < 10; ++r) {
    std::string rec;
    for (int k = 0; k < 5; ++k) rec += plat::fmt_e(s.RHDR[5 * r + k], 15, 7);
    put(rec);
  }

  // LINTXT can be reused here because the type title it held went out in record 1.
  krm::assign(l.LINTXT, source_label(t, style));
  put("| This is the " + std::string(trimmed(ordinal)) + " time series from the " + std::string(trimmed(l.LINTXT)) +
      ",");
  const std::string_view name = trimmed(infile);
  put("|   vol" + plat::fmt_i(volume, 2) +
      " file named: " + std::string(name.substr(0, std::min<std::size_t>(name.size(), 110))) + ",");
  put("|   which was reformatted to SMC format via the " + std::string(trimmed(prog)) + " (" +
      std::string(trimmed(version)) + " version)");
  std::string date(7, ' ');
  STPDAT(date);
  put("|   program on " + std::string(trimmed(date)) + ".");
}
