// Plot preparation.
#include "plotter/preplt.hpp"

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
#include "platform/platform.hpp"
#include "plotter/dbscnv.hpp"
#include "plotter/peaks.hpp"
#include "plotter/preplt_testing.hpp"
#include "plotter/synctf.hpp"
#include "plotter/tfstxt.hpp"
#include "plotter/titles.hpp"
#include "plotter/trcbuf.hpp"

namespace {

constexpr float kNotGiven = -12345.0f;
constexpr int kHeaderInts = 256;
constexpr int kRealHeader = 592;  // reals read of the real header at most
constexpr int kNameText = 132;
constexpr int kFilesOpen = 4;  // with more data files only one stays open
// The end of the engine's reading window when no end is known.
constexpr float kOpenEnd = 2000.0f;

struct PrepState {
  std::array<std::int32_t, kHeaderInts> ihdr{};  // integer header, and the open's work array
  std::array<PrepTrace, kMaxTraces> traces{};
  StartTimes starts;
  float rate = 0.0f;
};

PrepState& state() { return plat::module_record<PrepState>(); }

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
  if (word4 < 0 && k254) kind = word254;
  if (kind == 4 && c2 == "FB") kind = 1;
  if (kind == 4 && c2 == "VT") kind = 2;
  if (kind == 4 && k254) kind = word254;
  if (c1 == "EH") kind = 8;
  return kind;
}

// The name as the tables show it: a long VMS name loses its device, then
// its folder.
std::string displayed_name(const std::string& name, int len) {
  std::string shown = name;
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

// Reads the headers of data file I (from 0) into the records.
void read_file(PlotContext& ctx, int i, int& key) {
  PrepState& ps = state();
  const RunOptions& opt = ctx.opt;
  PltCom& pc = ctx.pltcom;
  TrcCom& tc = ctx.trccom;
  float* rwork = ctx.rwork.data();
  const int nrwork = static_cast<int>(ctx.rwork.size());
  const auto k = static_cast<std::size_t>(i);
  const int ndfile = opt.NDFILE;
  std::int32_t* ihdr = ps.ihdr.data();

  int ni = 0, nr = 0, nt = 0, nd = 0;
  BBFOSS(key, ni, nr, nt, nd, ihdr, kHeaderInts, opt.IDFNAM[k], opt.IDFEXT[k], "old", "ro");
  if (key <= 0) WOE(0);
  int n = 0;
  BBFIO(key, "read", -2, "i", ihdr, kHeaderInts, n);
  if (n <= 128) WOE(0);
  const int iund = BBFIUD(key);
  ps.traces[k].iund = iund;
  const auto iw = [&](int w) { return ihdr[w - 1]; };
  const auto ipresent = [&](int w) { return ihdr[w - 1] != iund; };

  // Word 4: its sign marks digitally recorded data; 0 (or missing) means no pads.
  const int word4 = ipresent(4) ? iw(4) : 0;
  const bool digital = word4 < 0;
  long long n1 = 0, n2 = 0;
  if (word4 != 0) {
    if (ipresent(60) && ipresent(61)) n1 = (static_cast<long long>(iw(60)) - 1) * 128 + iw(61);
    if (ipresent(62) && ipresent(63)) n2 = (static_cast<long long>(iw(62)) - 1) * 128 + iw(63);
  }
  std::string c1(2, ' '), c2(2, ' ');
  if (ipresent(43)) ITOC2(c1, iw(43));
  if (ipresent(40)) ITOC2(c2, iw(40));
  const int word254 = ipresent(254) ? iw(254) : 0;
  pc.KIND[k] = 4;
  pc.KIND[k] = data_kind(c1, c2, word4, word254, opt.MSGLUN);

  const int nask = nrwork < kRealHeader ? nrwork : kRealHeader;
  BBFIO(key, "read", -3, "f", rwork, nask, n);
  // A real header block is 128 values: a file whose real header is its last
  // block is complete.
  if (n < 128) WOE(0);
  const float rund = BBFRUD(key);
  const auto rw = [&](int w) { return rwork[w - 1]; };
  const auto rpresent = [&](int w) { return rwork[w - 1] != rund; };
  const auto rmiss0 = [&](int w) { return rpresent(w) ? rw(w) : 0.0f; };

  tc.SMPRAT[k] = rmiss0(5);
  if (i == 0) {
    ps.rate = tc.SMPRAT[0];
  } else if (tc.SMPRAT[k] != tc.SMPRAT[0]) {
    ps.rate = -1.0f;
  }

  StartTimes& st = ps.starts;
  for (int f = 0; f < 7; ++f) st.fields[k][static_cast<std::size_t>(f)] = iw(10 + f);
  st.clock[k] = rmiss0(60);
  st.lag[k] = rmiss0(6);
  st.tstart[k] = evenly_sampled(tc.SMPRAT[k]) ? rmiss0(90) : 0.0f;

  float stage = evenly_sampled(tc.SMPRAT[k]) ? 2.0f : 1.0f;
  if (rpresent(103)) stage = rw(103);
  const float baseline = rpresent(98) && plat::itrunc(stage + 0.000001f) == 1 ? rw(98) : 0.0f;
  tc.BASLIN[k] = baseline;

  tc.TRKEY[k] = ndfile > kFilesOpen ? -(i + 1) : key;
  tc.RDWMRK[k] = kNotGiven;
  tc.DBLK0[k] = BBFBLK(-5, key) - 1;
  tc.CNVFAC[k] = 0.0f;

  if (digital) {
    stage = -1.0f;
    if (!rpresent(51) && !rpresent(52) && !rpresent(46) && pc.KIND[k] == 4) {
      tc.CNVFAC[k] = 1.0f;
    } else {
      int len = 0;
      std::string name = full_name(opt.IDFNAM[k], opt.IDFEXT[k], len);
      plat::write_record(opt.MSGLUN, "");
      plat::write_record(opt.MSGLUN, "     Digitally recorded data file name =" + name.substr(0, len > 95 ? 95 : len));
      int itype = word254;
      float factor = 0.0f;
      DBSCNV(4, opt.MSGLUN, rund, rw(51), rw(52), rw(46), name, itype, factor);
      // No usable factor: the counts are plotted as they are (0.0 would say
      // that the blocks hold reals).
      tc.CNVFAC[k] = (factor == 0.0f || !std::isfinite(factor)) ? 1.0f : factor;
    }
    if (tc.CNVFAC[k] == 1.0f && pc.KIND[k] == 4) pc.KIND[k] = 6;
  }
  ps.traces[k].stage = stage;

  tc.PADBEG[k] = kNotGiven;
  tc.PADEND[k] = kNotGiven;
  float endtime;
  if (opt.LRMPAD && n1 != 0 && n2 != 0 && evenly_sampled(tc.SMPRAT[k]) && !digital) {
    tc.PADBEG[k] = static_cast<float>(n1) / tc.SMPRAT[k];
    tc.PADEND[k] = static_cast<float>(n2 - 1) / tc.SMPRAT[k];
    endtime = tc.PADEND[k];
  } else if (rpresent(92) && rw(92) > 0.0f) {
    endtime = rw(92) - st.tstart[k] - st.lag[k];
    if (opt.LCLKCR) endtime = endtime - st.clock[k];
  } else {
    endtime = kNotGiven;
  }
  ps.traces[k].endtime = endtime;

  if (rpresent(94) && rpresent(95)) {
    pc.PKTIME[k] = rw(94);
    pc.PKVAL[k] = rw(95) - baseline;
    if (rpresent(96) && rpresent(97) && std::fabs(rw(97) - baseline) > std::fabs(pc.PKVAL[k])) {
      pc.PKTIME[k] = rw(96);
      pc.PKVAL[k] = rw(97) - baseline;
    }
  }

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

}  // namespace

const PrepTrace& prep_trace(int i) {
  if (i < 1 || i > kMaxTraces) WOE(0);
  return state().traces[static_cast<std::size_t>(i - 1)];
}

float prep_rate() { return state().rate; }

void PREPLT(PlotContext& ctx) {
  PrepState& ps = state();
  RunOptions& opt = ctx.opt;
  PltCom& pc = ctx.pltcom;
  TtlCom& ttl = ctx.ttlcom;
  TrcCom& tc = ctx.trccom;
  int* iwork = ctx.iwork.data();
  float* rwork = ctx.rwork.data();
  const int niwork = static_cast<int>(ctx.iwork.size());
  const int nrwork = static_cast<int>(ctx.rwork.size());
  const int nfile = opt.NDFILE;

  tc.NTRC = nfile;
  if (nfile > kMaxTraces || nfile < 0 || niwork < nfile || nrwork < 256) WOE(0);
  if (nfile > kFilesOpen) {
    for (int i = 0; i < nfile; ++i) {
      tc.NAMHDL[static_cast<std::size_t>(i)] = opt.IDFNAM[static_cast<std::size_t>(i)];
      tc.EXTHDL[static_cast<std::size_t>(i)] = opt.IDFEXT[static_cast<std::size_t>(i)];
    }
  }
  check_layout(ctx);
  if (ttl.LBLMOD == 1 && ttl.PKMODE == 0) ttl.PKMODE = 2;

  int key = 0, last = 0;
  for (int i = 0; i < nfile; ++i) {
    if (nfile > kFilesOpen && i > 0) BBFCLS(last, "keep");
    read_file(ctx, i, key);
    last = key;
    iwork[i] = tc.DBLK0[static_cast<std::size_t>(i)];
  }
  tc.LSTKEY = key;

  // One marker serves the tables: that of the file read last.
  const int iund = nfile > 0 ? ps.traces[static_cast<std::size_t>(nfile - 1)].iund : 0;
  const StartTimes& st = ps.starts;
  int ref = -2;
  if (opt.LSYNC) {
    if (nfile == 1) {
      ref = 1;
    } else {
      float w = 40.0f;
      if (pc.TBEGIN != kNotGiven && pc.TEND != kNotGiven) {
        w = pc.TEND - pc.TBEGIN;
      } else if (opt.TPAGE > 0.0f) {
        w = 2.0f * opt.TPAGE;
      }
      SYNCTF(ctx, nfile, w, st, iund, ref);
    }
  }

  float begmin = 1.0E30f, endmax = -1.0E30f;
  for (int i = 0; i < nfile; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (ref >= 0) tc.TOFSET[k] += st.tstart[static_cast<std::size_t>(ref == 0 ? i : ref - 1)];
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

  if (pc.TBEGIN == kNotGiven) pc.TBEGIN = begmin;
  if (opt.TPAGE == kNotGiven) {
    const float d = pc.TEND - pc.TBEGIN;
    opt.TPAGE = pc.TEND != kNotGiven && d > 0.0f && d < 20.0f ? d : 20.0f;
  }
  if (pc.TEND == kNotGiven) pc.TEND = endmax;
  check_pages(ctx);
  const bool partial = !(pc.TBEGIN < begmin + 0.000001f && pc.TEND > endmax - 0.000001f);

  // The scan reads the engine's window.
  const float tend = pc.TEND > pc.TBEGIN ? pc.TEND : kOpenEnd;
  for (int i = 0; i < nfile; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool scan = partial || (pc.PKVAL[k] == 0.0f && pc.PKTIME[k] == 0.0f);
    if (scan) {
      float tmin = 0, vmin = 0, tmax = 0, vmax = 0;
      PEAKS(tc, tc.TRKEY[k], tmin, vmin, tmax, vmax, rwork, nrwork, tc.SMPRAT[k], tc.TOFSET[k], pc.TBEGIN, tend);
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
      tc.DBLK0[k] = iwork[i];
    }
    const bool hi = pc.AMPHI[k] == kNotGiven, lo = pc.AMPLO[k] == kNotGiven;
    if (hi != lo || (hi && scan)) {
      const float a = std::fabs(pc.PKVAL[k]);
      if (hi) pc.AMPHI[k] = a;
      if (lo) pc.AMPLO[k] = -a;
    }
    if (scan && nfile <= kFilesOpen && tc.TRKEY[k] > 0) BBFPOS(tc.TRKEY[k], -5);
  }

  TraceReals stage{};
  for (int i = 0; i < nfile; ++i) stage[static_cast<std::size_t>(i)] = ps.traces[static_cast<std::size_t>(i)].stage;
  TITLES(ctx, tc.NTRC, stage, ps.rate);
  if (opt.LUNTTL != 0) {
    CLSDEL(opt.LUNTTL, "KEEP");
    RELLUN(opt.LUNTTL);
  }
  set_ticks(ctx);
}
