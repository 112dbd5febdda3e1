// The plotter's records: options and layout (/PLTCOM/), titles and the
// title-string list (/TTLCOM/), the trace table (/TRCCOM/), the trace labels
// (/FILCOM/), and the main program's run options.  One of each lives in the
// run context (plotter/plotctx.hpp), which the main program makes and hands
// to the routines that need them.
//
// Arrays are indexed from 0: trace i (1..20), slot k (1..50) and data kind k
// (1..8) are element at1(i), at1(k), at1(k).  The values stored in the
// fields (slot numbers, handles, counts) keep their 1-based meaning.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int kMaxTraces = 20;
inline constexpr int kTitleSlots = 50;
inline constexpr int kDataKinds = 8;
inline constexpr int kLabelLength = 65;

namespace pltrec_detail {
template <class T, std::size_t N>
constexpr std::array<T, N> filled(T v) {
  std::array<T, N> a{};
  for (auto& x : a) x = v;
  return a;
}
}  // namespace pltrec_detail

using TraceReals = std::array<float, kMaxTraces>;
using TraceInts = std::array<int, kMaxTraces>;

// /PLTCOM/: run options and page layout.
struct PltCom {
  float TBEGIN = -12345.0f;
  float TEND = -12345.0f;
  float XPGLEN = 1.0f;
  float YPGLEN = 1.0f;
  float CHRBIG = 0.013f;
  float CHRSML = 0.010f;
  float TICKDT = 1.0f;
  float TICKPG = -20.0f;
  int NTKLBL = 2;
  float YMARGT = -0.9f;
  float YMARGB = -0.05f;
  float XMARGL = 0.15f;
  float XMARGR = 0.95f;
  float YSIZE = 0.0f;
  float YSPACE = 0.0f;
  TraceReals AMPHI{};
  TraceReals AMPLO{};
  TraceReals PKTIME{};
  TraceReals PKVAL{};
  TraceInts KIND = pltrec_detail::filled<int, kMaxTraces>(4);
  int YAXMOD = 1;
  int XAXMOD = 2;
  bool LDOTS = false;
};

// /TTLCOM/: titles, labels and the title-string list.
struct TtlCom {
  int LBLMOD = 0;
  int PKMODE = 0;
  int IFONT = 1;
  int TOPSLT = 0;
  int NTOPLN = 0;
  int BOTSLT = 0;
  int NBOTLN = 0;
  std::array<int, kDataKinds> UNTSLT{};
  std::array<int, kDataKinds> NUNTLN{};
  int NXTSLT = 1;
  std::array<int, kTitleSlots> TTLHDL{};
  std::array<int, kTitleSlots> TTLLNK{};
  bool LUPCAS = false;
  bool LNOXLB = false;
  bool LNOYLB = false;
  bool LNOTLB = false;
};

// /TRCCOM/: the table of traces.
struct TrcCom {
  int NTRC = 0;
  int LSTKEY = 0;
  TraceInts TRKEY{};
  TraceInts DBLK0{};
  TraceReals RDWMRK{};
  TraceReals BASLIN{};
  TraceReals TOFSET{};
  TraceReals CNVFAC{};
  TraceReals SMPRAT{};
  TraceReals PADBEG{};
  TraceReals PADEND{};
  TraceInts NAMHDL{};
  TraceInts EXTHDL{};
};

// /FILCOM/: one 65-character text per trace.
struct FilCom {
  std::array<std::string, kMaxTraces> TSLBL =
      pltrec_detail::filled<std::string, kMaxTraces>(std::string(kLabelLength, ' '));
};

// The main program's run options, set by the command line and plot
// preparation.  MSGLUN starts as the library's message unit, which the main
// program fills in.
struct RunOptions {
  int MSGLUN = 0;
  bool LROTAT = false;
  bool LRMPAD = false;
  bool LSYNC = true;
  bool LCLKCR = true;
  float TPAGE = -12345.0f;
  int ISCRN = 0;
  int IHCOPY = 0;
  int IPFNAM = 0;
  int NDFILE = 0;
  TraceInts IDFNAM{};
  TraceInts IDFEXT{};
  int LUNTTL = 0;
};

// Appends TEXT to the title-string list of T; the 50th string ends the run.
void TTLADD(TtlCom& t, std::string_view text);
