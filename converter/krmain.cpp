// The converter's main program.
#include "converter/krmain.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/hdsty.hpp"
#include "converter/hdvol1.hpp"
#include "converter/idfmt.hpp"
#include "converter/krmarg.hpp"
#include "converter/krmrec.hpp"
#include "converter/rdtser.hpp"
#include "converter/rdv2hd.hpp"
#include "converter/txthdr.hpp"
#include "converter/wrsmch.hpp"
#include "convlib/fsnext.hpp"
#include "lib/opnfil.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

using krm::trimmed;

namespace {

constexpr int kIn = 3;
constexpr int kOut = 4;
constexpr int kCon = 6;
constexpr int kNameLength = 128;
constexpr std::string_view kProg = "KRM";
constexpr std::string_view kVersion = "18apr95";

// The main program's run variables and the run context it hands to the
// readers and the writer.
struct Run {
  KrmContext ctx;
  std::string infile = std::string(kNameLength, ' ');
  // The output stem, turned into the current output file name.  It is kept
  // wider than a name so that a name grown past 128 characters is seen.
  std::string outname = std::string(kNameLength, ' ');
  std::string line = std::string(130, ' ');
  int nline = 0;
  int volume = 0;
  float style = 0.0f;
  int series = 0;
  std::string ordinal = std::string(5, ' ');  // as the SMC comment shows it
  std::string ordinal_shown;                  // as the console shows it
  bool fullhdr = true;
  int iend = 0;
  std::string close_status = "keep";
  int dtype = 0;
  int nsamp = 0;
  int per_sample = 1;
  int nvals = 0;
  float dt = kRealNull;
  float scale = 1.0f;
  int nper = 2;
  int idisc = 0;
  int iecho = 0;
  bool bad_next_name = false;       // FSNEXT could not number this series' name
  int kept = 0;                     // series written whole and kept
  bool lost = false;                // a series begun and not written whole
  std::vector<std::string> opened;  // output names of this run, lower-cased
  float buf[100] = {};
};

// Whether the current series' output file is open on unit 4 and not yet
// closed by the series loop.
struct OutputState {
  bool open = false;
};

OutputState& output() { return plat::module_record<OutputState>(); }

// A run that ends while a series' file is open leaves no file that holds
// fewer values than its header announces.  The file is a whole output: it
// is dropped, and an earlier file of its name stays as it was (a close that
// failed has dropped it already).
void delete_unfinished_output() {
  OutputState& o = output();
  if (o.open && plat::is_open(kOut)) plat::close(kOut, true);
  o.open = false;
}

void say(const std::string& text) { plat::write_record(kCon, text); }

int style_k(float style) { return static_cast<int>(std::fabs(style)); }

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// The name and the ordinal word of the next series.
void name_series(Run& r) {
  if (r.series == 1) {
    const int np = name_part_start(trimmed(r.outname));
    const int dot = krm::find_from(r.outname, ".", np);
    if (dot > 0 && dot == NBLAST(r.outname)) {
      r.outname.resize(kNameLength + 8, ' ');
      krm::put_cols(r.outname, dot + 1, r.volume == 1 ? "US1" : "AS0");
    }
    krm::assign(r.ordinal, "first");
    r.ordinal_shown = "first";
    return;
  }
  std::string word;
  if (r.series == 2) {
    word = "2nd";
  } else if (r.series == 3) {
    word = "3rd";
  } else {
    word = plat::fmt_i(r.series, 8) + "-th";
    int n;
    SQZBLK(1, word, n);
    word = std::string(trimmed(word));
  }
  krm::assign(r.ordinal, word);
  r.ordinal_shown = word;
  if (r.volume == 1) {
    bool err = false;
    r.outname.resize(kNameLength + 8, ' ');
    FSNEXT(r.outname, err);
    r.bad_next_name = err;
  }
}

// Volume 2, once the header has given the data type: its letter goes after
// the first "." of the name part, and acceleration (or an unknown type)
// counts the number at the end of the extension on.
void name_by_type(Run& r) {
  const char letter = r.dtype == 1 ? 'A' : r.dtype == 2 ? 'V' : r.dtype == 3 ? 'D' : 'Q';
  const int dot = krm::find_from(r.outname, ".", name_part_start(trimmed(r.outname)));
  if (dot > 0) krm::put_cols(r.outname, dot + 1, std::string(1, letter));
  r.bad_next_name = false;
  if (letter == 'A' || letter == 'Q') {
    bool err = false;
    r.outname.resize(kNameLength + 8, ' ');
    FSNEXT(r.outname, err);
    r.bad_next_name = err;
  }
}

// Opens the series' output file; a name that would overwrite a series of
// this run, or that could not be made, ends the run first.
void open_output(Run& r) {
  const std::string name(trimmed(r.outname));
  bool repeated = false;
  for (const std::string& o : r.opened)
    if (o == lower(name)) repeated = true;
  if (r.bad_next_name || repeated || static_cast<int>(name.size()) > kNameLength) {
    say("");
    say(" *** Sorry, but KRM cannot make a new output file name from " + name);
    say("     Ending run. ***");
    WOE(-2);
  }
  int status = 0;
  // The series' file gets its name only once it holds the whole series.
  opnfil_whole(kOut, name, "SFF", "NEW", "RW", 1, status);
  if (status != 0) {
    say("");
    plat::tell_cause(plat::kNotFound);
    say(" *** Oops, cannot open the output file! ***");
    WOE(0);
  }
  output().open = true;
  r.opened.push_back(lower(name));
}

// The close of the series' output file: kept, or deleted when the input
// ended inside the series.  Closing when no file is open does nothing.
void close_output(Run& r) {
  if (r.iend >= 2) r.close_status = "delete";
  CLSDEL(kOut, r.close_status);
  output().open = false;
}

// Reads the trailer lines up to the line that begins the next series.
void trailer(Run& r) {
  const int s = style_k(r.style);
  const int first = r.nline + 1;
  say("     Reading trailer lines beginning at line #" + plat::fmt_i(first, 8));
  for (int k = 0; k < 100; ++k) {
    const int st = plat::read_record(kIn, r.line);
    if (st < 0) {
      r.iend = 1;
      return;
    }
    if (st != 0) {
      plat::tell_cause(st);
      say("");
      say(" *** Read error on input file at line number=" + plat::fmt_i(r.nline + 1, 8) + ". ***");
      WOE(0);
    }
    ++r.nline;
    const std::string& l = r.line;
    if (r.nline == first && krm::holds(l, " POINTS OF ")) {
      r.fullhdr = false;
      return;
    }
    if (s != 4) r.fullhdr = true;
    if (s == 7 && krm::holds(l, "/&")) return;
    if (krm::holds(l, "/&    END OF FILE.") || krm::holds(l, "/&  ----------  END OF DATA FOR CHANNEL")) return;
    if (s != 4 && krm::holds(l, "CORRECTED ACCELEROGRAM DATA")) return;
    if (s == 4 && r.volume == 1 && krm::starts(l, "FILE ") && krm::holds(l, "CORRECTED ACCELEROGRAM DATA")) return;
    if (s == 4 && r.volume == 2) {
      if (const int k = krm::find_from(l, " EARTHQUAKE OF "); k > 0) {
        SAVPRE(r.ctx, krm::cols(l, 1, k));
        return;
      }
    }
  }
  say("");
  say(" *** Sorry!  But " + std::string(kProg) + " cannot distinguish the end of the trailer lines");
  say("     from the beginning of the next set" + std::string(" of header lines.  This set of"));
  say("     trailers begins at line  number" + plat::fmt_i(first, 8) + " in the input file. ***");
  WOE(2);
}

// The start of the run by volume.
void start_by_volume(Run& r) {
  if (r.volume == 0) {
    // The recognition stops at the first line it cannot read: line 1 is
    // the end of an empty file.
    tell_input(0, std::string(r.nline <= 1 ? "holds no lines, so it fits none of " : "its first lines fit none of ") +
                      std::string(krm::layouts_read()));
    say(" *** Sorry, but " + std::string(kProg) + " cannot interpret the format of the input file named:");
    say("        " + std::string(trimmed(r.infile)));
    WOE(-2);
  }
  say("");
  if (r.volume == 1) {
    say("     Reading Uncorrected (a.k.a. Vol 1) data from input file named:");
    say("        " + std::string(trimmed(r.infile)));
    r.nper = 2;
    r.idisc = 0;
    if (style_k(r.style) == 7) r.nper = r.idisc = 1;
  } else {
    say("     Reading corrected (a.k.a. Vol 2) data from input file named:");
    say("        " + std::string(trimmed(r.infile)));
    r.nper = 1;
    r.idisc = 1;
  }
}

// The header reader chosen by volume and style.  The style that chooses,
// also for the values per sample, is the one before the reader runs.
void read_header(Run& r) {
  const int s = style_k(r.style);
  if (r.volume == 1 && s == 6) {
    HDSTY6(r.ctx, kIn, kCon, kProg, r.volume, kIntNull, kRealNull, r.line, r.nline, r.iend, r.nsamp, r.scale, r.dt,
           r.dtype);
    r.per_sample = 2;
  } else if (r.volume == 1) {
    HDVOL1(r.ctx, kIn, kCon, r.iecho, kProg, kIntNull, kRealNull, r.line, r.style, r.nline, r.iend, r.nsamp, r.dtype,
           r.dt, r.scale);
    r.per_sample = s == 7 ? 1 : 2;
  } else if (s == 4) {
    HDSTY4(r.ctx, kIn, kCon, kProg, kIntNull, kRealNull, r.line, r.nline, r.iend, r.nsamp, r.scale, r.dt, r.dtype);
    r.fullhdr = r.dtype == 3;
  } else if (s == 6) {
    HDSTY6(r.ctx, kIn, kCon, kProg, r.volume, kIntNull, kRealNull, r.line, r.nline, r.iend, r.nsamp, r.scale, r.dt,
           r.dtype);
  } else if (r.fullhdr) {
    RDV2HD(r.ctx, kIn, kCon, r.iecho, kProg, kIntNull, kRealNull, r.line, r.style, r.nline, r.iend, r.nsamp, r.dtype,
           r.dt, r.scale);
  } else {
    std::string units(10, ' ');
    RDSEPL(r.ctx, "first", kCon, kProg, r.nline, r.line, units, kIntNull, kRealNull, r.nsamp, r.dtype, r.dt);
  }
}

// The start of a series: its records reset after a full header, its name,
// and the lines that announce it.
void begin_series(Run& r) {
  ++r.series;
  if (r.fullhdr) SMCNUL(r.ctx, kIntNull, kRealNull);
  r.scale = 1.0f;
  name_series(r);
  say("");
  if (r.volume == 1) {
    say("     Reading " + r.ordinal_shown + " time series from the input file, transfering info");
    say("        to the SMC-format output file named:");
    say("        " + std::string(trimmed(r.outname)));
  } else {
    say("     Reading " + r.ordinal_shown + " time series from the input file.");
  }
  say("     Reading header lines beginning at line #" + plat::fmt_i(r.nline == 0 ? 1 : r.nline, 8));
}

// The series' header.  An input that ends here, before a line of the next
// header, ends the run after its last series; one that ends inside the
// header loses a series.  The line that ended the trailer before may be the
// header's title line.
void series_header(Run& r) {
  const int text_lines = header_text_lines();
  const bool header_begun = krm::holds(r.line, "CORRECTED ACCELEROGRAM DATA");
  read_header(r);
  if (r.iend != 0 && (header_begun || header_text_lines() > text_lines)) r.lost = true;
}

// The series' SMC file: its header, then the values, and the trailer
// lines that follow them.
void series_values(Run& r) {
  const long long nvals = static_cast<long long>(r.nsamp) * r.per_sample;
  if (nvals > 2147483647LL) WOE(2);
  if (r.volume == 2) {
    name_by_type(r);
    say("        Transfering info" + std::string(" to the SMC-format output file named:"));
    say("              " + std::string(trimmed(r.outname)));
  }
  open_output(r);
  r.nvals = static_cast<int>(nvals);
  WRSMCH(r.ctx, kOut, kIntNull, kRealNull, r.dtype, r.nvals, r.dt, r.volume, r.style, r.ordinal, r.infile, kProg,
         kVersion);
  if (r.nsamp <= 0) WOE(2);
  say("     Reading time series values beginning at line #" + plat::fmt_i(r.nline + 1, 8));
  say("        Number of time-series samples indicated in header  =" + plat::fmt_i(r.nsamp, 8));
  if (r.nvals != r.nsamp) say("        Number of time-series values = 2*number of samples =" + plat::fmt_i(r.nvals, 8));
  const SeriesSetup setup{kIn, kOut, kCon, r.iecho, r.style, r.volume, r.nvals, r.dt, r.nper, r.idisc, r.scale};
  SeriesResult found;
  RDTSER(setup, r.nline, found, r.buf, r.line);
  r.iend = found.iend;
  if (r.iend != 0) {
    r.lost = true;
    return;
  }
  // Every value is written: the file is kept whatever the trailer brings.
  close_output(r);
  ++r.kept;
  // No trailer follows a style-6 series, nor a style-4 velocity or
  // displacement series.
  const int st = style_k(r.style);
  if (st != 6 && !(r.volume == 2 && st == 4 && r.dtype != 1)) trailer(r);
}

}  // namespace

void SAVPRE(KrmContext& ctx, std::string_view text) { krm::assign(ctx.txt.EQNAME, text); }

void KRMAIN() {
  plat::at_run_end(delete_unfinished_output);
  Run r;
  krm::assign(r.ctx.lin.LINTXT, kProg);
  say("");
  say("");
  say("     " + std::string(trimmed(r.ctx.lin.LINTXT)) + ", " + std::string(kVersion) + " version.");

  r.close_status = "keep";
  r.per_sample = 1;
  r.nline = 0;
  r.dtype = 0;
  r.iecho = 0;
  r.scale = 1.0f;
  r.style = 0.0f;
  KRMARG(r.ctx, kCon, kIn, r.line, r.infile, r.outname, kProg);
  r.volume = 0;
  IDFMT(kIn, r.line, r.nline, r.volume, r.style);

  start_by_volume(r);

  r.fullhdr = true;
  r.dt = kRealNull;
  r.series = 0;
  while (r.iend == 0) {
    begin_series(r);
    series_header(r);
    if (r.iend == 0) series_values(r);
    close_output(r);
  }
  // A run that lost a series, or that converted none, fails; its console
  // records are those of a normal end.
  if (r.lost || r.kept == 0) plat::stop(2, " ");
  ENDRUN();
}
