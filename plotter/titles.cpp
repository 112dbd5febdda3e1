// The title block.
#include "plotter/titles.hpp"

#include <cmath>
#include <string>

#include "lib/filenames.hpp"
#include "lib/strings.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

namespace {

constexpr int kWorkText = 132;
constexpr int kMaxTopLines = 25;

// Stores TEXT up to its last non-blank character; an empty text is stored
// as one blank, since an empty string cannot be fetched back.
void add_line(TtlCom& tc, std::string_view text) {
  const int n = NBLAST(text);
  TTLADD(tc, n > 0 ? text.substr(0, static_cast<std::size_t>(n)) : std::string_view(" "));
}

// A 132-character work line written piece by piece; what does not fit is
// cut.
class WorkLine {
 public:
  void put(std::string_view s) {
    for (char c : s) {
      if (pos_ >= kWorkText) return;
      text_[static_cast<std::size_t>(pos_++)] = c;
    }
  }
  // A real left-justified in the rest of the line, with NDIG digits.
  void number(float v, int ndig) {
    // The field spans the rest of the line, so the number is never squeezed. Its trailing blanks
    // are cut before put(), which lets the next piece follow directly after the digits.
    std::string field(static_cast<std::size_t>(kWorkText - pos_), ' ');
    int status = 0;
    // A negative digit count asks for decimals: -2 turns 123.456 into 123.46. A positive one
    // counts digits in all: 6 turns 200.5 into 200.500.
    RTXFLD(v, ndig, field, true, false, status);
    put(std::string_view(field).substr(0, static_cast<std::size_t>(NBLAST(field))));
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_ = std::string(kWorkText, ' ');
  int pos_ = 0;
};

// Kinds count from 1, so the tables filled from this use kind - 1 as the index.
struct UnitLabel {
  int kind;
  std::initializer_list<const char*> lines;
};

// The time-axis label (minutes when every one of the NT traces is of kind
// 8) and the unit labels of every data kind, from slot 1 on.
void axis_labels(const PltCom& pc, TtlCom& tc, int nt) {
  bool minutes = nt > 0;
  for (int i = 0; i < nt; ++i)
    if (pc.KIND[static_cast<std::size_t>(i)] != 8) minutes = false;

  tc.NXTSLT = 1;
  tc.BOTSLT = 1;
  if (tc.LNOXLB) {
    tc.NBOTLN = 0;
  } else {
    tc.NBOTLN = 1;
    TTLADD(tc, minutes ? "Minutes" : "Seconds");
  }

  static const UnitLabel kLabels[] = {
      {5, {"Scaled Instrument", "Response", "cm/sec/sec"}},
      {1, {"Acceleration", "cm/sec/sec"}},
      {2, {"Velocity", "cm/sec"}},
      {3, {"Displacement", "cm"}},
      {6, {"DRD counts"}},
      {8, {"Cm. Head"}},
      {4, {"units = ???"}},
  };
  tc.UNTSLT[6] = 0;  // kind 7 has no label
  tc.NUNTLN[6] = 0;
  for (const UnitLabel& u : kLabels) {
    tc.UNTSLT[plat::at1(u.kind)] = tc.NXTSLT;
    tc.NUNTLN[plat::at1(u.kind)] = static_cast<int>(u.lines.size());
    for (const char* line : u.lines) TTLADD(tc, line);
  }
}

// The common stage of the NT traces: their STAGE modulo 20 when all have the
// same whole stage (and, from stage 3 on, kinds that make a set of
// acceleration, velocity and displacement), else -1.0.
float common_stage(const PltCom& pc, int nt, const TraceReals& stage) {
  float s = std::fmod(std::fabs(stage[0]), 20.0f);
  for (int i = 0; i < nt; ++i)
    if (plat::itrunc(std::fmod(std::fabs(stage[static_cast<std::size_t>(i)]), 20.0f)) != plat::itrunc(s)) s = -1.0f;
  if (s >= 3.0f) {
    const bool avd = nt <= 3 && pc.KIND[0] == 1 && (nt < 2 || pc.KIND[1] == 2) && (nt < 3 || pc.KIND[2] == 3);
    if (!avd) s = -1.0f;
  }
  return s;
}

// The line naming the stage S of the data, with their sample rate RATE
// when it is known.
void stage_line(TtlCom& tc, float s, float rate) {
  tc.NTOPLN = 1;
  WorkLine line;
  if (s == 1.0f) {
    line.put("Uncorrected accelerogram");
  } else {
    line.put(s < 3.0f ? "Instrument corrected, anti-aliased acceleration"
                      : "Corrected acceleration, velocity, and displacement");
    if (rate > 0.0f) {
      line.put(" at ");
      const bool whole = std::fabs(rate - std::round(rate)) <= 1.0E-4f;
      line.number(rate, whole ? 3 : 6);
      line.put(" SPS");
    }
  }
  add_line(tc, line.text());
}

// The full names of the NT data files, as many as the list holds.
void name_lines(const RunOptions& opt, TtlCom& tc, TitleSources& src, int nt) {
  int nf = 51 - tc.NXTSLT;
  if (nt < nf) nf = nt;
  for (int k = 0; k < nf; ++k) {
    std::string name(kWorkText, ' ');
    int len = 0;
    FNDEXT(opt.IDFNAM[static_cast<std::size_t>(k)], opt.IDFEXT[static_cast<std::size_t>(k)], name, len);
    add_line(tc, name);
  }
  if (nf > 0) {
    tc.NTOPLN += nf;
    src.names = nf;
  }
}

// The lines of the title file on unit LUNTTL, up to the page's most and
// as many as the list holds.  A read error ends the lines as the end of the
// file does.
void file_lines(int lunttl, TtlCom& tc, TitleSources& src) {
  std::string line(kWorkText, ' ');
  while (plat::read_record(lunttl, line) == plat::kOk) {
    tc.NTOPLN += 1;
    src.file += 1;
    if (tc.NTOPLN > kMaxTopLines) {
      TTLADD(tc, "*** Sorry! too many lines in the top-of-plot file file. ***");
      break;
    }
    add_line(tc, line);
    if (tc.NXTSLT >= kTitleSlots) break;
  }
}

// The line of the NT traces' peak values: each trace's peak (below stage
// S 3), or the peaks of acceleration, velocity and displacement.
void peak_line(const PltCom& pc, TtlCom& tc, int nt, float s) {
  tc.NTOPLN += 1;
  WorkLine line;
  if (s < 3.0f) {
    line.put("Peak values (cm/sec/sec): ");
    for (int i = 0; i < nt; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (i > 0) line.put(", ");
      if (pc.PKTIME[k] == 0.0f && pc.PKVAL[k] == 0.0f) {
        line.put("*");
      } else {
        line.number(pc.PKVAL[k], -2);
      }
    }
  } else {
    line.put("Peak values: accel= ");
    line.number(pc.PKVAL[0], -2);
    line.put(" cm/sec/sec");
    if (nt >= 2) {
      line.put(", velocity= ");
      line.number(pc.PKVAL[1], -2);
      line.put(" cm/sec");
    }
    if (nt >= 3) {
      line.put(", displ= ");
      line.number(pc.PKVAL[2], -2);
      line.put(" cm");
    }
  }
  add_line(tc, line.text());
}

}  // namespace

void TITLES(PlotContext& ctx, int n, const TraceReals& stage, float rate) {
  const PltCom& pc = ctx.pltcom;
  TtlCom& tc = ctx.ttlcom;
  TitleSources& src = ctx.title_sources;
  const int nt = n < kMaxTraces ? n : kMaxTraces;

  axis_labels(pc, tc, nt);
  tc.TOPSLT = tc.NXTSLT;
  tc.NTOPLN = 0;
  src = TitleSources{};
  if (tc.LNOTLB) return;

  float s = -1.0f;
  if (tc.LBLMOD == 1 && nt > 0) {
    s = common_stage(pc, nt, stage);
    if (s >= 1.0f) stage_line(tc, s, rate);
  }
  if (ctx.opt.LUNTTL == 0) {
    name_lines(ctx.opt, tc, src, nt);
  } else {
    file_lines(ctx.opt.LUNTTL, tc, src);
  }
  if (tc.LBLMOD == 1 && tc.NXTSLT < kTitleSlots) peak_line(pc, tc, nt, s);
}
