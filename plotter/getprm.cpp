// The plotter's command line.
#include "plotter/getprm.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/atscan.hpp"
#include "lib/bbfsubs.hpp"
#include "lib/filenames.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/opninp.hpp"
#include "lib/sssubs.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plotter/dbscnv.hpp"

namespace {

// Stored when P stands in a value list, to mark that value as left open.
constexpr float kNotGiven = -12345.0f;

// List targets.
enum Target { kAmplitudes = 0, kXmargin = 2, kYmargin = 3, kRunmsg = 4, kHcp = 5 };

// A negative N gives an empty text, and an N beyond the end gives the whole text.
std::string cut(std::string_view text, int n) {
  return std::string(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)))));
}

// TEXT up to its last nonblank character (at least one character), at most N.
std::string shown(std::string_view text, int n) { return cut(text, std::min(NBLEN(text), n)); }

bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether NAME is an existing file that the blocked-binary open accepts.  It
// is opened read-only and closed again; nothing is written.
bool is_data_file(std::string_view name) {
  std::int32_t buf[256];
  int key = 0, nint = 0, nreal = 0, ntext = 0, ndata = 0;
  // A key of 0 or less means the open was refused, so there is nothing to close.
  BBFOPN(key, nint, nreal, ntext, ndata, buf, 256, name, "OLD", "RO");
  if (key <= 0) return false;
  BBFCLS(key, "KEEP");
  return true;
}

// The name as the platform takes it (from NAMBEG on, trailing blanks off).
std::string platform_name(std::string_view name) {
  const int b = NAMBEG(name);
  std::string_view n = b > 0 ? name.substr(plat::at1(b)) : name;
  return cut(n, NBLAST(n));
}

// Whether the output NAME is one of the files that the run reads: an input
// named in INPUTS, or the DBS file that one of them may consult.  By device
// and inode, so that a link or a second name counts too.
bool reads_file(std::string_view name, const std::vector<std::string>& inputs) {
  const std::string out = platform_name(name);
  for (const std::string& in : inputs) {
    if (plat::same_file(out, platform_name(in))) return true;
    const std::string dbs = dbs_file_name(in);
    if (!dbs.empty() && plat::same_file(out, platform_name(dbs))) return true;
  }
  return false;
}

// Whether the file NAME reads as text: its first 512 bytes hold no NUL and
// no control byte but tab, LF, FF, CR and Ctrl-Z.  A file that cannot be
// read here is left to the open that follows.
bool reads_as_text(std::string_view name) {
  std::string head;
  if (plat::read_head(platform_name(name), 512, head) != 0) return true;
  for (char ch : head) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != 0x1a) || c == 0x7f) return false;
  }
  return true;
}

// A run-message file named while the command line is read is held: its
// records wait in memory until the whole command line is known and the
// file is found to be none of the run's inputs.  A run that ends before
// then has it opened at its end, unless it names a file given so far.
struct HeldLog {
  int unit = 0;                    // the held unit, 0 when none
  int old = 0;                     // the message unit before it
  std::string name;                // the run-message file
  std::vector<std::string> given;  // the names given so far
};

HeldLog& held() { return plat::module_record<HeldLog>(); }

void held_refused(const HeldLog& h, int iu) {
  plat::close(iu);
  plat::write_record(h.old, "");
  plat::write_record(h.old, " *** Sorry, but ZELPAR cannot handle file name =" + shown(h.name, 82));
  plat::write_record(h.old, " ");
}

void open_held_at_run_end() {
  HeldLog& h = held();
  if (h.unit == 0) return;
  const int iu = h.unit;
  h.unit = 0;
  if (reads_file(h.name, h.given)) return held_refused(h, iu);
  int ios = 0;
  OPNFIL(iu, h.name, "SFF", "NEW", "RW", 1, ios);
  if (ios != 0) return held_refused(h, iu);
  plat::write_record(h.old, "     Run messages will be written to " + shown(h.name, 98));
}

class Parser {
 public:
  Parser(PlotContext& ctx, int maxdf, int* istack, int nstack, int* names, int nnames, std::string& work,
         std::string& line, std::string& name, std::string& full)
      : opt_(ctx.opt),
        pltcom_(ctx.pltcom),
        ttlcom_(ctx.ttlcom),
        maxdf_(maxdf),
        istack_(istack),
        nstack_(nstack),
        names_(names),
        nnames_(nnames),
        work_(work),
        line_(line),
        name_(name),
        full_(full),
        scan_{.line = line,
              .atdef = full,
              .istack = {istack, static_cast<std::size_t>(std::max(nstack, 0))},
              .cstack = work,
              .specs = "=()",
              .cmark = "!",
              .skpmrk = "*/",
              .lupper = true,
              .atok = true},
        amphi_(static_cast<std::size_t>(std::max(nnames, 0)), 0.0f),
        amplo_(amphi_.size(), 0.0f) {}

  void run();

 private:
  void msg(std::string_view text) { plat::write_record(opt_.MSGLUN, text); }
  void error_end() {
    msg(" ");
    WOE(-2);
  }
  void cannot_interpret() {
    msg("");
    msg(" *** Sorry, but ZELPAR cannot intrepret: " + cut(item(), 91));
    error_end();
  }
  void cannot_handle(std::string_view name) {
    msg("");
    msg(" *** Sorry, but ZELPAR cannot handle file name =" + shown(name, 82));
  }
  void more_than_one_output() {
    msg(" *** Sorry, but it makes no sense to ZELPAR to have more than one output file.");
    error_end();
  }
  // Text is never written over a data file: an output name that names one
  // is refused before anything is opened for writing.
  void refuse_data_file(std::string_view name) {
    if (!is_data_file(name)) return;
    cannot_handle(name);
    error_end();
  }
  // A run-message file is chosen: opened, or named by the one name before
  // an "=" that is handled at the end of input.
  bool run_messages_chosen() const { return opt_.MSGLUN != msglun0_ || outmark_ == 2; }
  void long_help();
  std::string_view item() const { return scan_.item(); }

  bool handle_item();  // false at the end of input
  bool keyword(std::string_view w);
  void number(float v);
  void file_name(std::string_view w);
  void open_run_messages(std::string_view name);
  void refuse_input(std::string_view name, const std::vector<std::string>& inputs) {
    if (!reads_file(name, inputs)) return;
    cannot_handle(name);
    error_end();
  }
  void commit_run_messages(const std::vector<std::string>& inputs);
  void end_of_input();
  std::vector<std::string> input_names();
  void open_marked_run_messages(const std::vector<std::string>& inputs);
  void check_plot_file(const std::vector<std::string>& inputs);
  void open_input(int k);
  void add_data_file(int k, int nameh, int exth);
  void add_title_file(int exth);
  void open_default_run_messages(const std::vector<std::string>& inputs);

  RunOptions& opt_;
  PltCom& pltcom_;
  TtlCom& ttlcom_;
  int maxdf_;
  int* istack_;
  int nstack_;
  int* names_;
  int nnames_;
  std::string& work_;
  std::string& line_;
  std::string& name_;
  std::string& full_;

  // The command line's scanner and the item it found last.
  Scanner scan_;

  // Parser state.
  int npos_ = 0;
  bool inlist_ = false;
  int nval_ = 0;
  int target_ = kAmplitudes;
  // Names now in the table. It drops by one when a name turns out to be the plot file or the
  // run-message file.
  int nname_ = 0;
  // Table position of the first name after "=", counted from 1; 0 while no "=" has been met.
  int outmark_ = 0;
  bool runmsg_ = false;
  bool plot_file_named_ = false;
  int ntext_ = 0;
  bool failed_ = false;
  // The message unit at the start. A different MSGLUN later means that a run-message file is open.
  int msglun0_ = 0;
  // Amplitude limits of each name-table entry, handed to the data files in
  // order at the end (the title file and a run-message name take none).
  std::vector<float> amphi_;
  std::vector<float> amplo_;
};

void Parser::long_help() {
  const char* lines[] = {
      "     ZELPAR will plot time series data from the KESTR programs.  There",
      "     are seven different versions of the program: ZELPAR, SZLP, LZLP,",
      "     VZLP, CZLP, DZLP, and NZLP.  ZELPAR prompts for plotting medium",
      "     information via the OPTIKA software.  The others produce plots for",
      "     the medium indicated in the first letter of the program name.  S for",
      "     screen plots, L for laser plots, V for Versatec plots, C for CalComp",
      "     plots, D for \"meta\" plots on the disk, and N for no plots at all.",
      "         To run ZELPAR, type the name of the version you wish, followed",
      "     by a list of file names.  The file names specify the data files you",
      "     wish to have plotted.  An optional text file that contains a",
      "     top-of-plot title may also be included in the list of file names.",
      "     Examples --",
      "",
      "        $ SZLP [kestr.testdata]eda.r01,.r02,.r03,topplot.ttl",
      "        $ SZLP gooddata.a01, 0.0,10.0,10.0",
      "                              ^= time begin, time end,",
      "                                 and time per page.",
      "",
      "          To learn how to override the default scaling and titling",
      "     parameters and other information, use --",
      "        $ HELP ZELPAR    and   $ HELP KESTR",
  };
  msg("");
  msg("");
  for (const char* l : lines) msg(l);
  WOE(-2);
}

void Parser::run() {
  opt_.NDFILE = 0;
  opt_.LUNTTL = 0;
  opt_.IDFNAM.fill(0);
  opt_.IDFEXT.fill(0);
  std::fill(names_, names_ + nnames_, 0);
  msglun0_ = opt_.MSGLUN;
  GETLUN(scan_.lunat1);
  GETLUN(scan_.lunat2);
  line_.assign(line_.size(), ' ');
  full_.assign(full_.size(), ' ');
  full_.replace(0, 10, "noname.tmp");

  for (;;) {
    scan_.lunmsg = opt_.MSGLUN;
    ATSCAN(scan_);
    scan_.mode = 0;
    if (!handle_item()) break;
  }
  end_of_input();
}

bool Parser::handle_item() {
  const int kind = scan_.kitem;
  if (kind == 0) return false;
  if (scan_.ibeg <= 0 || scan_.ibeg > scan_.iend) WOE(0);
  const std::string w(item());
  if (kind == 3 && w == "DONE") return false;
  if (!inlist_ && !(kind == -2)) target_ = kAmplitudes;
  if (kind == 3 && w == "/*") {
    scan_.iskip = 1;
    return true;
  }
  switch (kind) {
    case -2:
      inlist_ = true;
      nval_ = 0;
      return true;
    case -3:
      inlist_ = false;
      target_ = kAmplitudes;
      return true;
    case -1:
      outmark_ = nname_ + 1;
      if (nname_ > 1) more_than_one_output();
      // The name before this "=" would be a second run-message file.
      if (nname_ == 1 && opt_.MSGLUN != msglun0_) more_than_one_output();
      return true;
    case 4:
      if (inlist_)
        nval_ += 1;
      else
        npos_ += 1;
      return true;
    case 1:
    case 2:
      number(scan_.rval);
      return true;
    case 3:
      break;
    default:
      cannot_interpret();
  }
  if (!inlist_) {
    if (w == "ALL" && npos_ <= 2) {
      npos_ = 2;
      number(-1.0f);
      return true;
    }
    if (keyword(w)) return true;
    file_name(w);
    return true;
  }
  if (w == "P") {
    number(kNotGiven);
    return true;
  }
  if (target_ == kRunmsg || target_ == kHcp) {
    file_name(w);
    return true;
  }
  cannot_interpret();
  return true;
}

bool Parser::keyword(std::string_view w) {
  PltCom& p = pltcom_;
  TtlCom& t = ttlcom_;
  if (one_of(w, {"HELP", "/HE", "/HELP"})) {
    msg("");
    msg("     For more information about ZELPAR, use $HELP ZELPAR  and  $HELP KESTR.");
    error_end();
  }
  if (one_of(w, {"MENU", "PROMPT"})) {
    msg("");
    msg(" *** Sorry, but ZELPAR does not provide any prompting or menu yet.");
    msg("     You must indicate the ZELPAR run parameters on the command line.");
    long_help();
  }
  if (one_of(w, {"SCR", "SCRPLOT"})) {
    opt_.ISCRN = 1;
  } else if (one_of(w, {"HCP", "HARDCOPY", "HCPLOT"})) {
    opt_.IHCOPY = 1;
    target_ = kHcp;
  } else if (one_of(w, {"NOPAD", "NOPADS", "REMPAD", "REMPADS"})) {
    opt_.LRMPAD = true;
  } else if (one_of(w, {"DOTS", "PLTDOT", "DOTPLT", "PLTDOTS"})) {
    p.LDOTS = true;
  } else if (w == "NOSYNC") {
    opt_.LSYNC = false;
  } else if (w == "NOCC") {
    opt_.LCLKCR = false;
  } else if (one_of(w, {"UPCASE", "UPPERCASE", "UP", "UPPER"})) {
    t.LUPCAS = true;
  } else if (one_of(w, {"LOWCASE", "LOWERCASE", "LOW", "LOWER"})) {
    t.LUPCAS = false;
  } else if (w == "NOXAX") {
    p.XAXMOD = 0;
  } else if (w == "ONEXAX") {
    p.XAXMOD = 1;
  } else if (w == "TWOXAX") {
    p.XAXMOD = 2;
  } else if (w == "TOMXAX") {
    p.XAXMOD = -2;
  } else if (one_of(w, {"OLDXAX", "NXAX"})) {
    p.XAXMOD = -1;
  } else if (w == "NOYAX") {
    p.YAXMOD = 0;
  } else if (w == "ONEYAX") {
    p.YAXMOD = 1;
  } else if (w == "TWOYAX") {
    p.YAXMOD = 2;
  } else if (w == "XMARGIN") {
    target_ = kXmargin;
  } else if (w == "YMARGIN") {
    target_ = kYmargin;
  } else if (w == "RUNMSG") {
    target_ = kRunmsg;
    runmsg_ = true;
  } else {
    bool found = false;
    std::string font(w);
    int ifont = t.IFONT;
    DVFNAM(1, found, font, ifont);
    if (found) {
      t.IFONT = ifont;
    } else if (w == "QDR") {
      t.LBLMOD = 1;
    } else if (one_of(w, {"NOLABEL", "NOLABELS"})) {
      t.LBLMOD = -1;
    } else if (w == "AXESONLY") {
      t.LBLMOD = -2;
    } else if (w == "NOXLBL") {
      t.LNOXLB = true;
    } else if (w == "NOYLBL") {
      t.LNOYLB = true;
    } else if (w == "NOTLBL") {
      t.LNOTLB = true;
    } else if (one_of(w, {"ROTATE", "PORTRAIT"})) {
      opt_.LROTAT = true;
    } else if (w == "ARROW") {
      t.PKMODE = 2;
    } else if (w == "CIRCLE") {
      t.PKMODE = 1;
    } else if (one_of(w, {"NOPEAK", "NOPEAKS"})) {
      t.PKMODE = -1;
    } else {
      return false;
    }
  }
  return true;
}

void Parser::number(float v) {
  PltCom& p = pltcom_;
  if (!inlist_) {
    npos_ += 1;
    switch (npos_) {
      case 1:
        p.TBEGIN = v;
        break;
      case 2:
        if (!(v > p.TBEGIN)) cannot_interpret();
        p.TEND = v;
        break;
      case 3:
        // A page of no length would never end the page loop (ALL gives -1).
        if (v <= 0.0f && scan_.kitem != 3) cannot_interpret();
        opt_.TPAGE = v;
        break;
      case 4:
        p.YSIZE = v;
        break;
      case 5:
        p.YSPACE = v;
        break;
      default:
        cannot_interpret();
    }
    return;
  }
  nval_ += 1;
  if (target_ == kXmargin || target_ == kYmargin) {
    if (nval_ > 2) cannot_interpret();
    if (target_ == kXmargin)
      (nval_ == 1 ? p.XMARGL : p.XMARGR) = v;
    else
      (nval_ == 1 ? p.YMARGB : p.YMARGT) = v;
    return;
  }
  if (nname_ == 0 || nval_ > 2) cannot_interpret();
  float& hi = amphi_[plat::at1(nname_)];
  float& lo = amplo_[plat::at1(nname_)];
  if (nval_ == 1) {
    hi = v;
    if (v == kNotGiven)
      lo = kNotGiven;
    else if (v > 0.0f)
      lo = -v;
    else
      lo = v;
  } else {
    lo = hi;
    hi = v;
    if (v != kNotGiven && !(lo < v)) cannot_interpret();
  }
}

void Parser::file_name(std::string_view w) {
  int ifirst, inode, idev, idir, iname, idot, iext, ires1, ires2, ilast;
  bool err = false;
  FSPARS(w, false, ifirst, inode, idev, idir, iname, idot, iext, ires1, ires2, ilast, err);
  if (err) cannot_interpret();
  nname_ += 1;
  if (nname_ > nnames_) {
    msg("");
    msg(" *** Sorry, but ZELPAR can only handle up to" + plat::fmt_i(nnames_, 3) + " files now. ***");
    error_end();
  }
  // Completed with room to spare: a name longer than the text that fetches
  // it back at the end would be cut there, and so name another file.
  std::string out(line_.size() + full_.size(), ' ');
  FSDFLT(out, err, w, full_, false);
  if (err || NBLAST(out) > static_cast<int>(name_.size())) cannot_interpret();
  full_.assign(out, 0, full_.size());
  const std::string done = cut(full_, NBLAST(full_));
  const int h = IS2IN(done);
  const std::size_t k = plat::at1(nname_);
  names_[k] = h;
  amphi_[k] = 0.0f;
  amplo_[k] = 0.0f;
  FSPARS(done, false, ifirst, inode, idev, idir, iname, idot, iext, ires1, ires2, ilast, err);
  if (err) WOE(0);

  if (inlist_ && target_ == kHcp) {
    if (plot_file_named_) more_than_one_output();
    refuse_data_file(done);
    plot_file_named_ = true;
    opt_.IPFNAM = h;
    names_[k] = 0;
    nname_ -= 1;
    int ios = 0;
    FCHECK(ios, done, "SUF", "NEW", "RW");
    if (ios != 0) {
      cannot_handle(done);
      error_end();
    }
    return;
  }
  bool now = inlist_ && target_ == kRunmsg;
  if (!now && nname_ == 1 && outmark_ == 0) {
    int j = NBFRST(std::string_view(line_).substr(static_cast<std::size_t>(scan_.iend)));
    now = j > 0 && line_[plat::at1(scan_.iend + j)] == '=';
  }
  if (now) {
    if (run_messages_chosen()) more_than_one_output();
    refuse_data_file(done);
    SSDEL(names_[k]);
    names_[k] = 0;
    nname_ -= 1;
    open_run_messages(done);
    return;
  }
  held().given.push_back(done);
}

// The file is tried now (a name that cannot be opened, or a file that is
// open already, ends the run here) but held until the command line is read.
void Parser::open_run_messages(std::string_view name) {
  int ios = 0;
  FCHECK(ios, name, "SFF", "NEW", "RW");
  if (ios != 0) {
    cannot_handle(name);
    error_end();
  }
  int iu = 0;
  GETLUN(iu);
  if (plat::open_held(iu) != 0) WOE(0);
  HeldLog& h = held();
  h.unit = iu;
  h.old = opt_.MSGLUN;
  h.name = std::string(name);
  plat::at_run_end(open_held_at_run_end);
  opt_.MSGLUN = iu;
  scan_.iecho = 1;
  msg("");
  msg("     The ZELPAR command line:");
  const int n = NBLAST(line_);
  for (int i = 0; i < n; i += 75) msg("     " + line_.substr(static_cast<std::size_t>(i), std::min(75, n - i)));
  if (n > 75) msg("     (end of command line.)");
  msg(" ");
}

// The held run-message file, once the command line is read: refused when
// it is one of the run's inputs (nothing of it written), else opened.
void Parser::commit_run_messages(const std::vector<std::string>& inputs) {
  HeldLog& h = held();
  if (h.unit == 0) return;
  const int iu = h.unit;
  h.unit = 0;
  int ios = 0;
  const bool input = reads_file(h.name, inputs);
  if (!input) OPNFIL(iu, h.name, "SFF", "NEW", "RW", 1, ios);
  if (input || ios != 0) {
    plat::close(iu);
    opt_.MSGLUN = h.old;
    cannot_handle(h.name);
    error_end();
  }
  plat::write_record(h.old, "     Run messages will be written to " + shown(h.name, 98));
}

// The end of the command line: the run-message file, the plot file and
// every input opened or checked, in the order of the names; a run without
// a data file to plot ends here.
void Parser::end_of_input() {
  RELLUN(scan_.lunat1);
  RELLUN(scan_.lunat2);
  if (nname_ == 0) long_help();
  if (outmark_ == 0) outmark_ = 1;
  if (outmark_ > nname_) {
    msg("");
    msg(" *** What? ***");
    error_end();
  }
  if (outmark_ > 2) more_than_one_output();
  const std::vector<std::string> inputs = input_names();
  commit_run_messages(inputs);
  if (outmark_ == 2) open_marked_run_messages(inputs);
  check_plot_file(inputs);
  full_.assign(full_.size(), ' ');
  for (int k = outmark_; k <= nname_; ++k) open_input(k);
  if (failed_) error_end();
  if (opt_.NDFILE == 0) {
    msg("");
    msg(" *** Sorry, but ZELPAR can only plot time series from");
    msg("     blocked-binary format data files. ***");
    error_end();
  }
  if (opt_.MSGLUN == msglun0_ && runmsg_) open_default_run_messages(inputs);
}

// The names of the files the run reads; no output may be one of them.
std::vector<std::string> Parser::input_names() {
  std::vector<std::string> inputs;
  for (int k = outmark_; k <= nname_; ++k) {
    if (names_[plat::at1(k)] == 0) WOE(0);
    SSGET(names_[plat::at1(k)], name_);
    inputs.push_back(cut(name_, NBLAST(name_)));
  }
  return inputs;
}

// One name before an "=" met on a later line: the run-message file.
void Parser::open_marked_run_messages(const std::vector<std::string>& inputs) {
  std::string kindout(3, ' ');
  int ios = 0, ikey = 0, nameh = 0, exth = 0;
  SSGET(names_[0], name_);
  SSDEL(names_[0]);
  refuse_data_file(name_);
  refuse_input(name_, inputs);
  OPNINP(opt_.MSGLUN, name_, "SFF", "NEW", "RW", false, ios, kindout, true, ikey, false, nameh, exth, work_, istack_,
         nstack_);
  if (ios != 0) {
    cannot_handle(name_);
    error_end();
  }
  msg("     Run messages will be written to " + shown(name_, 98));
  opt_.MSGLUN = ikey;
}

// The plot file: the HCP name, or the file that a driver that writes one
// takes without a name; it may be none of the inputs, nor a data file.
void Parser::check_plot_file(const std::vector<std::string>& inputs) {
  std::string plot;
  if (opt_.IPFNAM != 0) {
    SSGET(opt_.IPFNAM, name_);
    plot = cut(name_, NBLAST(name_));
  } else {
    int idev = 0, luntop = 0;
    float xmax = 0.0f, ymax = 0.0f;
    DVINQ(idev, luntop, xmax, ymax);
    if (idev == kPlotFileDevice) {
      plot = std::string(kDefaultPlotFile);
      refuse_data_file(plot);
    }
  }
  if (!plot.empty()) refuse_input(plot, inputs);
}

// Opens input name K (1-based) of the name table: a data file, or else the
// title file.  A file that cannot be opened is reported and ends the run
// once every name is tried.
void Parser::open_input(int k) {
  std::string kindout(3, ' ');
  int ios = 0;
  int h = names_[plat::at1(k)];
  if (h == 0) WOE(0);
  SSGET(h, name_);
  SSDEL(h);
  names_[plat::at1(k)] = 0;
  int nameh = opt_.NDFILE > 0 ? opt_.IDFNAM[plat::at1(opt_.NDFILE)] : 0;
  int exth = 0;
  int ikey = 0;
  OPNINP(opt_.MSGLUN, name_, "?", "OLD", "RO", false, ios, kindout, false, ikey, true, nameh, exth, work_, istack_,
         nstack_);
  if (ios != 0) {
    failed_ = true;
    cannot_handle(name_);
    return;
  }
  if (kindout == "BBF") {
    add_data_file(k, nameh, exth);
  } else {
    add_title_file(exth);
  }
}

// Input name K is the next data file, with its name and extension handles
// and its amplitude limits.
void Parser::add_data_file(int k, int nameh, int exth) {
  opt_.NDFILE += 1;
  if (opt_.NDFILE > maxdf_) {
    msg("");
    msg(" *** Sorry, but ZELPAR can only plot up to" + plat::fmt_i(maxdf_, 3) + " data files now. ***");
    error_end();
  }
  const std::size_t d = plat::at1(opt_.NDFILE);
  opt_.IDFNAM[d] = nameh;
  opt_.IDFEXT[d] = exth;
  pltcom_.AMPHI[d] = amphi_[plat::at1(k)];
  pltcom_.AMPLO[d] = amplo_[plat::at1(k)];
}

// The file in NAME_ that the blocked-binary open refuses is the title file
// (EXTH its extension handle, not kept), opened on a unit of its own.
void Parser::add_title_file(int exth) {
  if (exth != 0) SSDEL(exth);
  // A file that the blocked-binary open refuses is the title file only
  // when it reads as text: else it is most likely a damaged data file.
  if (!reads_as_text(name_)) {
    msg("");
    msg(" *** Sorry, but ZELPAR cannot read file =" + shown(name_, 89));
    msg("     It is neither a data file that ZELPAR can read nor a text file. ***");
    error_end();
  }
  ntext_ += 1;
  if (ntext_ > 1) {
    msg("");
    msg(" *** Sorry, but ZELPAR cannot handle more than one text file.");
    msg("     Time series files must be in blocked-binary format.");
    msg("     Unable to process the file named: " + shown(name_, 91));
    error_end();
  }
  int ios = 0;
  GETLUN(opt_.LUNTTL);
  OPNFIL(opt_.LUNTTL, name_, "SFF", "OLD", "RO", 1, ios);
  if (ios != 0) {
    failed_ = true;
    cannot_handle(name_);
  }
}

// RUNMSG without a name: the run messages go to ZELPAR.MSG.
void Parser::open_default_run_messages(const std::vector<std::string>& inputs) {
  // The title file is open by now: the test for a data file would meet it.
  refuse_input("ZELPAR.MSG", inputs);
  refuse_data_file("ZELPAR.MSG");
  int iu = 0, ios = 0;
  GETLUN(iu);
  OPNFIL(iu, "ZELPAR.MSG", "SFF", "NEW", "RW", 1, ios);
  if (ios != 0) {
    cannot_handle("ZELPAR.MSG");
    error_end();
  }
  msg("     Run messages will be written to ZELPAR.MSG");
  opt_.MSGLUN = iu;
}

}  // namespace

void PRMPRS(PlotContext& ctx, int maxdf, int* istack, int nstack, int* names, int nnames, std::string& work,
            std::string& line, std::string& name, std::string& full) {
  Parser p(ctx, maxdf, istack, nstack, names, nnames, work, line, name, full);
  p.run();
}

void GETPRM(PlotContext& ctx, int maxdf) {
  constexpr int kStack = 256;
  sslower(1024 + 512 + 132 + 133);
  std::string work(1024, ' '), line(512, ' '), name(132, ' '), full(133, ' ');
  int* iwork = ctx.iwork.data();
  const int nwork = static_cast<int>(ctx.iwork.size());
  if (nwork < 286) WOE(0);
  PRMPRS(ctx, maxdf, iwork, kStack, iwork + kStack, nwork - kStack, work, line, name, full);
  ssrestore();
  int last = 0;
  SSPACK(last);
}
