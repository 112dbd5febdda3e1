// Plot preparation.
#include "plotter/preplt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "lib/bbfsubs.hpp"
#include "lib/filenames.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "lib/words.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plotter/dbscnv.hpp"
#include "plotter/peaks.hpp"
#include "plotter/preplt_testing.hpp"
#include "plotter/synctf.hpp"
#include "plotter/tfstxt.hpp"
#include "plotter/titles.hpp"
#include "plotter/trcbuf.hpp"

namespace {

// Equals the default of TBEGIN, TEND and TPAGE. It is compared with ==, which works because -12345
// is exact in a float; a computed value must not replace it.
constexpr float kNotGiven = -12345.0f;
constexpr int kHeaderInts = 256;
constexpr int kRealHeader = 592;  // reals read of the real header at most
constexpr int kNameText = 132;
constexpr int kFilesOpen = 4;  // with more data files only one stays open
// The end of the engine's reading window when no end is known.
constexpr float kOpenEnd = 2000.0f;

// Filled by read_file, used by PREPLT, and read afterwards through prep_trace and prep_rate.
struct PrepState {
  std::array<std::int32_t, kHeaderInts> ihdr{};  // integer header, and the open's work array
  std::array<PrepTrace, kMaxTraces> traces{};
  StartTimes starts;
  float rate = 0.0f;
};

PrepState& state() { return plat::module_record<PrepState>(); }

// The name comes back in a blank-filled buffer of 132 characters, so callers cut it with LEN and
// not with the string's own size.
std::string full_name(int nameh, int exth, int& len) {
  std::string name(kNameText, ' ');
  FNDEXT(nameh, exth, name, len);
  return name;
}

void check_layout(const PlotContext& ctx) {
  const RunOptions& opt = ctx.opt;
  const PltCom& p = ctx.pltcom;
  const int u = opt.MSGLUN;
  const float l = std::fabs(p.XMARGL), r = std::fabs(p.XMARGR), b = std::fabs(p.YMARGB), t = std::fabs(p.YMARGT);
  if (l >= r || b >= t || r > 1.0f || t > 1.0f) {
    plat::write_record(u, "");
    plat::write_record(u, " *** Sorry, but plot margins given are unworkable.");
    plat::write_record(u, "     Unsigned values should all be between 0.0 and 1.0 with left < right and bottom < top.");
    plat::write_record(u, "     left, right =" + plat::fmt_e(l, 13, 5, 2, 1) + plat::fmt_e(r, 13, 5, 2, 1));
    plat::write_record(u, "     bottom,top  =" + plat::fmt_e(b, 13, 5, 2, 1) + plat::fmt_e(t, 13, 5, 2, 1));
    WOE(2);
  }
  const auto refuse = [&](const char* what, float v) {
    plat::write_record(u, "");
    plat::write_record(u, std::string(" *** Sorry, but ") + what + " =" + plat::fmt_f(v, 8, 3) + " is not allowed.");
    plat::write_record(u, "     It should be between 0.0 and 1.0.  See $HELP KESTR ***");
    WOE(2);
  };
  if (p.YSIZE > 1.0f || p.YSIZE < 0.0f) refuse("YSIZE", p.YSIZE);
  if (std::fabs(p.YSPACE) >= 1.0f) refuse("YSPACE", p.YSPACE);
}

// A time window that would need more than this many pages is refused: a
// real window is far below it, while a hostile header (an end time near
// the largest real, a pair far out) would page on until the disk is full.
constexpr double kMostPages = 100000.0;

void check_pages(const PlotContext& ctx) {
  const RunOptions& opt = ctx.opt;
  const PltCom& p = ctx.pltcom;
  if (opt.TPAGE == -1.0f) return;  // ALL: one page
  const float te = p.TEND > p.TBEGIN ? p.TEND : kOpenEnd;
  const double pages = (static_cast<double>(te) - static_cast<double>(p.TBEGIN)) / static_cast<double>(opt.TPAGE);
  if (pages <= kMostPages) return;
  const int u = opt.MSGLUN;
  plat::write_record(u, "");
  plat::write_record(u, " *** Sorry, but ZELPAR plots at most 100000 pages, and the time window");
  plat::write_record(u, "     from" + plat::fmt_e(p.TBEGIN, 13, 5, 2, 1) + " to" + plat::fmt_e(te, 13, 5, 2, 1) +
                            " seconds at" + plat::fmt_e(opt.TPAGE, 13, 5, 2, 1) + " seconds a page needs more. ***");
  WOE(2);
}

// The data kind from the header's codes and words.
int data_kind(const std::string& c1, const std::string& c2, int word4, int word254, int msglun) {
  // 4 stands for a kind not yet known, and the order of the tests below is their precedence: a
  // later assignment replaces an earlier one, and those that ask for kind 4 act only as a
  // fallback.
  int kind = 4;
  if (c1 == "BU") {
    plat::write_record(msglun, "");
    plat::write_record(msglun, " *** Sorry, but ZELPAR cannot plot FILTRO output files on");
    plat::write_record(msglun, "     this PC/DOScomputer.  Ending run. ***");
    plat::write_record(msglun, "");
    WOE(-2);
  }
  if (c1 == "IR") kind = 5;
  if (c1 == "AC") kind = 1;
  if (c1 == "VL") kind = 2;
  if (c1 == "DP") kind = 3;
  const bool k254 = word254 >= 1 && word254 <= 3;
  // For digitally recorded data word 254 beats the first code: "AC" with word 254 = 2 gives kind
  // 2, not 1.
  if (word4 < 0 && k254) kind = word254;
  if (kind == 4 && c2 == "FB") kind = 1;
  if (kind == 4 && c2 == "VT") kind = 2;
  if (kind == 4 && k254) kind = word254;
  // Stands last so that it overrides whatever was found before.
  if (c1 == "EH") kind = 8;
  return kind;
}

// The name as the tables show it: a long VMS name loses its device, then
// its folder.
std::string displayed_name(const std::string& name, int len) {
  std::string shown = name;
  // "DISK1:[DATA.SUB]A.R01" has 21 characters and becomes "DATA.SUB]A.R01"; the folder goes too
  // only if more than 20 characters remain after the bracket.
  if (len > 20) {
    const std::size_t b = name.find('[');
    if (b != std::string::npos && b < static_cast<std::size_t>(len)) {
      shown = name.substr(b + 1);
      const std::size_t e = name.find(']');
      if (len - static_cast<long long>(b + 1) > 20 && e != std::string::npos && e < static_cast<std::size_t>(len))
        shown = name.substr(e + 1);
    }
  }
  shown.resize(kLabelLength, ' ');
  return shown;
}

// The headers of one data file: the integer header (the module's array) and
// the real header (the real work array), each with its undefined marker.
// Words count from 1.
struct Header {
  const std::int32_t* ihdr = nullptr;
  int iund = 0;
  const float* rhdr = nullptr;
  float rund = 0.0f;
  int iw(int w) const { return ihdr[plat::at1(w)]; }
  bool ipresent(int w) const { return iw(w) != iund; }
  float rw(int w) const { return rhdr[plat::at1(w)]; }
  bool rpresent(int w) const { return rw(w) != rund; }
  float rmiss0(int w) const { return rpresent(w) ? rw(w) : 0.0f; }
};

// Opens data file K (from 0) and reads its integer header into H; KEY is
// the file's key.
void read_int_header(const RunOptions& opt, std::size_t k, int& key, Header& h) {
  PrepState& ps = state();
  std::int32_t* ihdr = ps.ihdr.data();
  int ni = 0, nr = 0, nt = 0, nd = 0;
  BBFOSS(key, ni, nr, nt, nd, ihdr, kHeaderInts, opt.IDFNAM[k], opt.IDFEXT[k], "old", "ro");
  if (key <= 0) WOE(0);
  int n = 0;
  BBFIO(key, "read", -2, "i", ihdr, kHeaderInts, n);
  if (n <= 128) WOE(0);
  h.ihdr = ihdr;
  h.iund = BBFIUD(key);
  ps.traces[k].iund = h.iund;
}

// Reads the real header of the file KEY into the real work array of CTX.
void read_real_header(PlotContext& ctx, int key, Header& h) {
  const int nrwork = static_cast<int>(ctx.rwork.size());
  const int nask = nrwork < kRealHeader ? nrwork : kRealHeader;
  int n = 0;
  BBFIO(key, "read", -3, "f", ctx.rwork.data(), nask, n);
  // A real header block is 128 values: a file whose real header is its last
  // block is complete.
  if (n < 128) WOE(0);
  h.rhdr = ctx.rwork.data();
  h.rund = BBFRUD(key);
}

// The sample rate of trace I (from 0), the common rate so far, and the
// trace's start-time fields and corrections.
void rate_and_starts(TrcCom& tc, int i, const Header& h) {
  PrepState& ps = state();
  const auto k = static_cast<std::size_t>(i);
  tc.SMPRAT[k] = h.rmiss0(5);
  if (i == 0) {
    ps.rate = tc.SMPRAT[0];
  } else if (tc.SMPRAT[k] != tc.SMPRAT[0]) {
    ps.rate = -1.0f;
  }
  StartTimes& st = ps.starts;
  for (int f = 0; f < 7; ++f) st.fields[k][static_cast<std::size_t>(f)] = h.iw(10 + f);
  st.clock[k] = h.rmiss0(60);
  st.lag[k] = h.rmiss0(6);
  st.tstart[k] = evenly_sampled(tc.SMPRAT[k]) ? h.rmiss0(90) : 0.0f;
}

// The conversion factor of the counts of digitally recorded trace K (from
// 0): 1.0 without header constants for data of no known kind, else from the
// DBS lookup, reported on the message unit.  Counts of no known kind plotted
// as they are are kind 6.
void digital_factor(PlotContext& ctx, std::size_t k, const Header& h, int word254) {
  const RunOptions& opt = ctx.opt;
  PltCom& pc = ctx.pltcom;
  TrcCom& tc = ctx.trccom;
  if (!h.rpresent(51) && !h.rpresent(52) && !h.rpresent(46) && pc.KIND[k] == 4) {
    tc.CNVFAC[k] = 1.0f;
  } else {
    int len = 0;
    std::string name = full_name(opt.IDFNAM[k], opt.IDFEXT[k], len);
    plat::write_record(opt.MSGLUN, "");
    plat::write_record(opt.MSGLUN, "     Digitally recorded data file name =" + name.substr(0, len > 95 ? 95 : len));
    int itype = word254;
    float factor = 0.0f;
    DBSCNV(4, opt.MSGLUN, h.rund, h.rw(51), h.rw(52), h.rw(46), name, itype, factor);
    // No usable factor: the counts are plotted as they are (0.0 would say
    // that the blocks hold reals).
    tc.CNVFAC[k] = (factor == 0.0f || !std::isfinite(factor)) ? 1.0f : factor;
  }
  if (tc.CNVFAC[k] == 1.0f && pc.KIND[k] == 4) pc.KIND[k] = 6;
}

// The pads of trace K (from 0) when they are removed (N1 and N2 the sample
// positions after and before them), and the end of its data on its own axis.
void pads_and_end(PlotContext& ctx, std::size_t k, long long n1, long long n2, bool digital, const Header& h) {
  const RunOptions& opt = ctx.opt;
  TrcCom& tc = ctx.trccom;
  const StartTimes& st = state().starts;
  tc.PADBEG[k] = kNotGiven;
  tc.PADEND[k] = kNotGiven;
  float endtime;
  if (opt.LRMPAD && n1 != 0 && n2 != 0 && evenly_sampled(tc.SMPRAT[k]) && !digital) {
    tc.PADBEG[k] = static_cast<float>(n1) / tc.SMPRAT[k];
    tc.PADEND[k] = static_cast<float>(n2 - 1) / tc.SMPRAT[k];
    endtime = tc.PADEND[k];
  } else if (h.rpresent(92) && h.rw(92) > 0.0f) {
    endtime = h.rw(92) - st.tstart[k] - st.lag[k];
    if (opt.LCLKCR) endtime = endtime - st.clock[k];
  } else {
    endtime = kNotGiven;
  }
  state().traces[k].endtime = endtime;
}

// The larger of the header's two peaks of trace K (from 0), baseline
// removed; none without the first pair.
void header_peaks(PltCom& pc, std::size_t k, const Header& h, float baseline) {
  if (!(h.rpresent(94) && h.rpresent(95))) return;
  pc.PKTIME[k] = h.rw(94);
  pc.PKVAL[k] = h.rw(95) - baseline;
  if (h.rpresent(96) && h.rpresent(97) && std::fabs(h.rw(97) - baseline) > std::fabs(pc.PKVAL[k])) {
    pc.PKTIME[k] = h.rw(96);
    pc.PKVAL[k] = h.rw(97) - baseline;
  }
}

// Reads the headers of data file I (from 0) into the records.
void read_file(PlotContext& ctx, int i, int& key) {
  const RunOptions& opt = ctx.opt;
  PltCom& pc = ctx.pltcom;
  TrcCom& tc = ctx.trccom;
  const auto k = static_cast<std::size_t>(i);
  Header h;
  read_int_header(opt, k, key, h);

  // Word 4: its sign marks digitally recorded data; 0 (or missing) means no pads.
  const int word4 = h.ipresent(4) ? h.iw(4) : 0;
  const bool digital = word4 < 0;
  long long n1 = 0, n2 = 0;
  if (word4 != 0) {
    if (h.ipresent(60) && h.ipresent(61)) n1 = (static_cast<long long>(h.iw(60)) - 1) * 128 + h.iw(61);
    if (h.ipresent(62) && h.ipresent(63)) n2 = (static_cast<long long>(h.iw(62)) - 1) * 128 + h.iw(63);
  }
  std::string c1(2, ' '), c2(2, ' ');
  if (h.ipresent(43)) ITOC2(c1, h.iw(43));
  if (h.ipresent(40)) ITOC2(c2, h.iw(40));
  const int word254 = h.ipresent(254) ? h.iw(254) : 0;
  pc.KIND[k] = 4;
  pc.KIND[k] = data_kind(c1, c2, word4, word254, opt.MSGLUN);

  read_real_header(ctx, key, h);
  rate_and_starts(tc, i, h);
  float stage = evenly_sampled(tc.SMPRAT[k]) ? 2.0f : 1.0f;
  if (h.rpresent(103)) stage = h.rw(103);
  const float baseline = h.rpresent(98) && plat::itrunc(stage + 0.000001f) == 1 ? h.rw(98) : 0.0f;
  tc.BASLIN[k] = baseline;

  tc.TRKEY[k] = opt.NDFILE > kFilesOpen ? -(i + 1) : key;
  tc.RDWMRK[k] = kNotGiven;
  tc.DBLK0[k] = BBFBLK(-5, key) - 1;
  tc.CNVFAC[k] = 0.0f;
  if (digital) {
    stage = -1.0f;
    digital_factor(ctx, k, h, word254);
  }
  state().traces[k].stage = stage;
  pads_and_end(ctx, k, n1, n2, digital, h);
  header_peaks(pc, k, h, baseline);

  int len = 0;
  const std::string name = full_name(opt.IDFNAM[k], opt.IDFEXT[k], len);
  ctx.filcom.TSLBL[k] = displayed_name(name, len);
  BBFPOS(key, -5);
  tc.TOFSET[k] = 0.0f;
}

void set_ticks(PlotContext& ctx) {
  const RunOptions& opt = ctx.opt;
  PltCom& p = ctx.pltcom;
  float t = opt.TPAGE;
  if (t == -1.0f) {
    // ALL: one page over the whole reading window.
    const float te = p.TEND > p.TBEGIN ? p.TEND : kOpenEnd;
    t = te - RFLOOR(p.TBEGIN);
    if (!(t > 0.0f)) t = 20.0f;
  }
  p.TICKDT = 1.0f;
  p.NTKLBL = 1;
  if (t >= 8.0f) p.NTKLBL = 2;
  if (t >= 40.0f) p.NTKLBL = 5;
  if (t >= 80.0f) p.NTKLBL = 10;
  if (t >= 120.0f) {
    p.TICKDT = 10.0f;
    p.NTKLBL = 10;
  }
  if (t >= 240.0f) {
    p.TICKDT = 10.0f;
    p.NTKLBL = 60;
  }
  if (t >= 600.0f) {
    p.TICKDT = 60.0f;
    p.NTKLBL = 120;
  }
  p.NTKLBL = p.NTKLBL / plat::itrunc(p.TICKDT);
  p.TICKPG = -(t / p.TICKDT);
}

// Reads every data file named, keeping one open at most with more than
// four; element I of the integer work array keeps the block before trace
// I's first data block.
void read_files(PlotContext& ctx) {
  TrcCom& tc = ctx.trccom;
  const int nfile = ctx.opt.NDFILE;
  int key = 0, last = 0;
  for (int i = 0; i < nfile; ++i) {
    if (nfile > kFilesOpen && i > 0) BBFCLS(last, "keep");
    read_file(ctx, i, key);
    last = key;
    ctx.iwork[static_cast<std::size_t>(i)] = tc.DBLK0[static_cast<std::size_t>(i)];
  }
  tc.LSTKEY = key;
}

// The start times synchronised when asked: the reference trace (0 when all
// starts match, -1 when not synchronised, -2 when not asked).
int synchronise(PlotContext& ctx) {
  const RunOptions& opt = ctx.opt;
  const PltCom& pc = ctx.pltcom;
  const int nfile = opt.NDFILE;
  if (!opt.LSYNC) return -2;
  if (nfile == 1) return 1;
  float w = 40.0f;
  if (pc.TBEGIN != kNotGiven && pc.TEND != kNotGiven) {
    w = pc.TEND - pc.TBEGIN;
  } else if (opt.TPAGE > 0.0f) {
    w = 2.0f * opt.TPAGE;
  }
  // One marker serves the tables: that of the file read last.
  const int iund = nfile > 0 ? state().traces[plat::at1(nfile)].iund : 0;
  int ref = -2;
  SYNCTF(ctx, nfile, w, state().starts, iund, ref);
  return ref;
}

// Every trace on the common time axis (REF the reference trace), with its
// start-time label; BEGMIN and ENDMAX the span of all data.
void time_span(PlotContext& ctx, int ref, float& begmin, float& endmax) {
  const RunOptions& opt = ctx.opt;
  TrcCom& tc = ctx.trccom;
  const PrepState& ps = state();
  const StartTimes& st = ps.starts;
  begmin = 1.0E30f;
  endmax = -1.0E30f;
  for (int i = 0; i < opt.NDFILE; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (ref >= 0) tc.TOFSET[k] += st.tstart[ref == 0 ? k : plat::at1(ref)];
    if (tc.PADBEG[k] == kNotGiven || tc.PADEND[k] == kNotGiven) {
      begmin = std::fmin(begmin, tc.TOFSET[k]);
      const float e = ps.traces[k].endtime;
      // A trace of unknown end reads up to the open end of the window.
      endmax = std::fmax(endmax, e != kNotGiven ? tc.TOFSET[k] + e : kOpenEnd);
    } else {
      tc.PADBEG[k] += tc.TOFSET[k];
      tc.PADEND[k] += tc.TOFSET[k];
      begmin = std::fmin(begmin, tc.PADBEG[k]);
      endmax = std::fmax(endmax, tc.PADEND[k]);
    }
    std::string& label = ctx.filcom.TSLBL[k];
    label.assign(kLabelLength, ' ');
    if (opt.LSYNC) {
      const float corr = opt.LCLKCR ? st.lag[k] + st.clock[k] : st.lag[k];
      TFSTXT(label, ps.traces[k].iund, st.fields[k], corr, st.tstart[k]);
    }
  }
}

// The time window completed from the span BEGMIN..ENDMAX of the data, and
// the time per page; true when the window leaves part of the data out.
bool complete_window(PlotContext& ctx, float begmin, float endmax) {
  RunOptions& opt = ctx.opt;
  PltCom& pc = ctx.pltcom;
  if (pc.TBEGIN == kNotGiven) pc.TBEGIN = begmin;
  if (opt.TPAGE == kNotGiven) {
    const float d = pc.TEND - pc.TBEGIN;
    opt.TPAGE = pc.TEND != kNotGiven && d > 0.0f && d < 20.0f ? d : 20.0f;
  }
  if (pc.TEND == kNotGiven) pc.TEND = endmax;
  check_pages(ctx);
  return !(pc.TBEGIN < begmin + 0.000001f && pc.TEND > endmax - 0.000001f);
}

// The peak of every trace whose header gives none, or of every trace with a
// PARTIAL window, scanned over the engine's window; limits left as "P" from
// the peak.  A scanned file is put back at its first data block.
void peaks_and_limits(PlotContext& ctx, bool partial) {
  PltCom& pc = ctx.pltcom;
  TrcCom& tc = ctx.trccom;
  const int nfile = ctx.opt.NDFILE;
  const float tend = pc.TEND > pc.TBEGIN ? pc.TEND : kOpenEnd;
  for (int i = 0; i < nfile; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool scan = partial || (pc.PKVAL[k] == 0.0f && pc.PKTIME[k] == 0.0f);
    if (scan) {
      float tmin = 0, vmin = 0, tmax = 0, vmax = 0;
      PEAKS(tc, tc.TRKEY[k], tmin, vmin, tmax, vmax, ctx.rwork.data(), static_cast<int>(ctx.rwork.size()), tc.SMPRAT[k],
            tc.TOFSET[k], pc.TBEGIN, tend);
      if (vmax < vmin) {
        pc.PKVAL[k] = 0.0f;  // no sample in the window: no peak known
        pc.PKTIME[k] = 0.0f;
      } else if (std::fabs(vmin) > std::fabs(vmax)) {
        pc.PKVAL[k] = vmin;
        pc.PKTIME[k] = tmin;
      } else {
        pc.PKVAL[k] = vmax;
        pc.PKTIME[k] = tmax;
      }
      tc.DBLK0[k] = ctx.iwork[k];
    }
    const bool hi = pc.AMPHI[k] == kNotGiven, lo = pc.AMPLO[k] == kNotGiven;
    if (hi != lo || (hi && scan)) {
      const float a = std::fabs(pc.PKVAL[k]);
      if (hi) pc.AMPHI[k] = a;
      if (lo) pc.AMPLO[k] = -a;
    }
    if (scan && nfile <= kFilesOpen && tc.TRKEY[k] > 0) BBFPOS(tc.TRKEY[k], -5);
  }
}

// The title block from the traces' stages and common rate; the title file
// is closed and its unit given back.
void title_block(PlotContext& ctx) {
  const PrepState& ps = state();
  TraceReals stage{};
  for (int i = 0; i < ctx.opt.NDFILE; ++i)
    stage[static_cast<std::size_t>(i)] = ps.traces[static_cast<std::size_t>(i)].stage;
  TITLES(ctx, ctx.trccom.NTRC, stage, ps.rate);
  if (ctx.opt.LUNTTL != 0) {
    CLSDEL(ctx.opt.LUNTTL, "KEEP");
    RELLUN(ctx.opt.LUNTTL);
  }
}

}  // namespace

const PrepTrace& prep_trace(int i) {
  if (i < 1 || i > kMaxTraces) WOE(0);
  return state().traces[plat::at1(i)];
}

float prep_rate() { return state().rate; }

void PREPLT(PlotContext& ctx) {
  const RunOptions& opt = ctx.opt;
  TtlCom& ttl = ctx.ttlcom;
  TrcCom& tc = ctx.trccom;
  const int nfile = opt.NDFILE;

  tc.NTRC = nfile;
  if (nfile > kMaxTraces || nfile < 0 || ctx.iwork.size() < static_cast<std::size_t>(std::max(nfile, 0)) ||
      ctx.rwork.size() < 256)
    WOE(0);
  if (nfile > kFilesOpen) {
    for (int i = 0; i < nfile; ++i) {
      tc.NAMHDL[static_cast<std::size_t>(i)] = opt.IDFNAM[static_cast<std::size_t>(i)];
      tc.EXTHDL[static_cast<std::size_t>(i)] = opt.IDFEXT[static_cast<std::size_t>(i)];
    }
  }
  check_layout(ctx);
  if (ttl.LBLMOD == 1 && ttl.PKMODE == 0) ttl.PKMODE = 2;

  read_files(ctx);
  const int ref = synchronise(ctx);
  float begmin = 0.0f, endmax = 0.0f;
  time_span(ctx, ref, begmin, endmax);
  const bool partial = complete_window(ctx, begmin, endmax);
  peaks_and_limits(ctx, partial);
  title_block(ctx);
  set_ticks(ctx);
}
