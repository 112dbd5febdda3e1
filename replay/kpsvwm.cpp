// KPSVU's main program: start, command line, the open and header check of
// the KPS file, then the replay of its commands through the plotting layer.
#include "replay/kpsvwm.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "lib/atscan.hpp"
#include "lib/lunsubs.hpp"
#include "lib/opnfil.hpp"
#include "lib/runstp.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltbeg.hpp"
#include "plot/pltpen.hpp"
#include "plot/plttxt.hpp"

namespace {

// Replays a KPS plot file on the screen. KPSVWM runs its steps in a fixed order: the units come
// first because messages are written through them, then the file name is taken, the file is
// opened, its header is checked and its body is replayed. Kpsvu carries the units, the current
// line, the dpi and the default size between steps; Replay holds the number stack, the text and
// the settings that one command leaves for the next. Failures end the run on the spot, so no step
// returns an error to its caller.
constexpr int kRecordLen = 256;  // a line of the file as it is read
constexpr int kNameMin = 132;    // the name line holds at least this much
// The closing paren needs a place here too, so a string can have 131 characters of text.
constexpr int kStringLen = 132;  // the string buffer
constexpr int kFontLen = 50;
constexpr int kProblemLimit = 30;
constexpr std::string_view kNoMsgWord = "XYZNOMSGXYZ";

struct Kpsvu {
  bool msg = true;  // the program's own messages are written
  int in = 0;       // input unit (operator replies)
  int imsg = 0;     // message unit
  int lun = 0;      // the KPS file
  std::string record = std::string(kRecordLen, ' ');
  float dpi = 1.0f;
  float defsize = 14.0f;
  int state = 0;      // header state 0..7
  std::string given;  // the file's name as the command line gives it (not upper-cased)
  // The replay's place, for the cause of a program error: the command
  // being carried out, and what is wrong with it when the replay knows.
  std::string command;
  std::string fault;
};

void put(const Kpsvu& k, std::string_view text) { plat::write_record(k.imsg, text); }

// The first N characters of TEXT (all of it when shorter).
std::string_view first(std::string_view text, int n) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(text.size()))));
}

// TEXT(FROM:TO), 1-based, within TEXT.
std::string_view cols(std::string_view text, int from, int to) {
  // FROM must lie between 1 and the length plus 1, since substr throws beyond that; TO less than
  // FROM gives an empty view.
  return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(std::max(0, to - from + 1)));
}

bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

void blank_from(std::string& text, int k) {
  if (k >= 1 && k <= static_cast<int>(text.size())) std::fill(text.begin() + (k - 1), text.end(), ' ');
}

[[noreturn]] void end_run() {
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

[[noreturn]] void no_name(const Kpsvu& k) {
  put(k, "");
  put(k, " *** Sorry! No input file name given.  Ending run. ***");
  put(k, "");
  end_run();
}

// Reads the next line into the record; false at end of file.  Any other
// failure is reported by the status mapping, which ends the run.
bool read_line(Kpsvu& k) {
  const int rc = plat::read_record(k.lun, k.record);
  const int st = IOERR(rc);
  if (st == -6) return false;
  if (st != 0) WOE(0);
  return true;
}

// The end of a file that is not (or not wholly) a KPS file; EOF when the
// file has ended.  A file that the KPS driver began (its creator line was
// read) and that ends before its trailer is a KPS file cut short: a line on
// standard error says so.
[[noreturn]] void not_kps(Kpsvu& k, bool eof) {
  if (k.msg) {
    put(k, "");
    put(k, " *** Warning: input file does not seem to be an KPS");
    put(k, "     (KESTR-style postscript) file.  Ending run. ***");
    put(k, "");
  }
  if (eof && k.state >= 2)
    plat::tell_apart(k.given + " ends early, after line " + std::to_string(plat::records_read(k.lun)) +
                     (k.state < 7 ? ", before its first page" : ", before its trailer"));
  if (k.state < 6) {
    // Asked as the program always has; the screen driver answers without
    // touching the display, and no driver of the suite waits for an operator.
    int idev = 0, luntop = 0;
    float xmax = -12345.0f, ymax = -12345.0f;
    DVINQ(idev, luntop, xmax, ymax);
  }
  end_run();
}

// A number read from TEXT, or nothing when TEXT holds none.
bool number_in(std::string_view text, float& value) {
  int ival = 0;
  float rval = 0.0f;
  if (RDREAL(ival, rval, text) == 0) return false;
  value = rval;
  return true;
}

// The command line: the name line left holding the file name.
std::string file_name(Kpsvu& k) {
  std::string line(std::max<std::size_t>(kNameMin, plat::command_line().size()), ' ');
  int len = 0;
  GETCL(line, len);
  if (len == 0) no_name(k);
  const std::string typed = line;  // the same columns, in the user's case
  std::string used(first(line, len));
  UCASE(used);
  line.replace(0, used.size(), used);

  k.msg = true;
  const std::size_t w = first(line, len).find(kNoMsgWord);
  if (w != std::string_view::npos) {
    k.msg = false;
    line.replace(w, kNoMsgWord.size(), kNoMsgWord.size(), ' ');
  }
  const std::size_t bang = first(line, len).find('!');
  if (bang != std::string_view::npos) {
    blank_from(line, static_cast<int>(bang) + 1);
    len = std::max(1, static_cast<int>(bang));
  }
  std::string part(first(line, len));
  const int lead = std::max(0, NBFRST(part) - 1);  // blanks that the squeeze removes
  int n = 0;
  SQZBLK(1, part, n);
  line.replace(0, part.size(), part);
  len = n;
  const std::size_t sp = first(line, std::max(1, len)).find(' ');
  if (sp != std::string_view::npos && static_cast<int>(sp) + 1 < len) {
    len = static_cast<int>(sp);
    blank_from(line, static_cast<int>(sp) + 1);
  }
  if (len == 0) {
    if (k.msg) no_name(k);
    end_run();
  }
  const int nlast = NBLAST(line);
  k.given = typed.substr(static_cast<std::size_t>(lead), static_cast<std::size_t>(nlast));
  return std::string(first(line, nlast));
}

void open_file(Kpsvu& k, const std::string& name) {
  GETLUN(k.lun);
  int status = 0;
  OPNFIL(k.lun, name, "SFF", "OLD", "RO", 1, status);
  if (status == 0) return;
  plat::tell_cause(plat::kNotFound);
  if (k.msg) {
    put(k, "");
    if (name.size() < 22) {
      put(k, " *** Sorry!  Cannot open the file named: " + name + "  Does it exist?");
      put(k, "     Ending run. ***");
    } else {
      put(k, " *** Sorry!  Cannot open the file named: ");
      put(k, "     " + std::string(first(name, 125)));
      put(k, "     Does it exist?  Ending run. ***");
    }
    put(k, "");
  }
  end_run();
}

// The prolog's "/DPI" line: the number between column 6 and " def".  A value
// of 0 or less is ignored like a non-number: the window would be empty or
// turned off the screen.
void dpi_line(Kpsvu& k) {
  const std::size_t d = k.record.find(" def");
  if (d == std::string::npos) return;
  const int kdef = static_cast<int>(d) + 1;
  float v = 0.0f;
  // In "/DPI        300 def" the " def" starts at column 16, so columns 6 to 15 are read and give
  // 300. In "/DPI def 300" it starts at column 5, which leaves nothing to read, and the value
  // stays as it was.
  if (kdef > 6 && number_in(cols(k.record, 6, kdef - 1), v) && v > 0.0f) k.dpi = v;
}

// The prolog's "/NOWSIZE" entry: the word after it, when a blank follows the
// word before any comment.
void size_line(Kpsvu& k, int at) {
  const int e = NBLDLM(k.record, '%');
  // "/NOWSIZE" takes 8 columns, so J is the first one after it. In "  /NOWSIZE 20 def" AT is 3, J
  // is 11, the word starts at P = 12 and the blank at column 14 closes it. In "  /NOWSIZE 20" E is
  // 13, no blank is found up to there, and the size stays as it was.
  const int j = at + 8;
  int p = 0;
  for (int i = j; i <= e; ++i)
    if (k.record[static_cast<std::size_t>(i - 1)] != ' ') {
      p = i;
      break;
    }
  if (p == 0) return;
  for (int i = p; i <= e; ++i)
    if (k.record[static_cast<std::size_t>(i - 1)] == ' ') {
      float v = 0.0f;
      if (number_in(cols(k.record, p, i), v)) k.defsize = v;
      return;
    }
}

// Reads the header and prolog up to the first page line.
void header_check(Kpsvu& k) {
  k.dpi = 1.0f;
  k.defsize = 14.0f;
  k.state = 0;
  int count = 0;
  while (k.state < 7) {
    if (!read_line(k)) not_kps(k, true);
    count += 1;
    if (NBLAST(k.record) == 0) continue;
    if (k.state == 0 && count > 4) not_kps(k, false);
    const std::string& r = k.record;
    switch (k.state) {
      case 0:
        if (begins(r, "%!PS-Adobe-2.0")) k.state = 1;
        break;
      case 1:
        if (begins(r, "%%Creator: KESTRLIB/KPSPLOTS")) k.state = 2;
        break;
      case 2:
        if (begins(r, "%%EndComments")) k.state = 3;
        break;
      case 3:
        if (begins(r, "/PHS"))
          k.state = 4;
        else if (begins(r, "/DPI"))
          dpi_line(k);
        break;
      case 4: {
        const int f = NBFRST(r);
        if (f > 0 && r[static_cast<std::size_t>(f - 1)] == '%') break;
        const std::size_t pc = r.find('%');
        const std::size_t at = r.find("/NOWSIZE");
        if (at != std::string::npos && (pc == std::string::npos || at < pc)) {
          k.state = 5;
          size_line(k, static_cast<int>(at) + 1);
        }
        break;
      }
      case 5:
        if (begins(r, "%%EndProlog")) k.state = 6;
        break;
      case 6:
        if (begins(r, "%%Page: ?")) k.state = 7;
        break;
    }
  }
}

// ------------------------------------------------------------------ replay

struct Replay {
  float stack[2] = {0.0f, 0.0f};  // oldest first
  int count = 0;
  bool size_pending = false, angle_pending = false, font_pending = false;
  float size = 0.0f;
  float in_effect = 0.0f;  // the size of the character height set last
  float angle = 0.0f;
  std::string font = std::string(kFontLen, ' ');
  std::string next_font = std::string(kFontLen, ' ');
  int ifont = 0;
  // Kept after it is drawn, so a second text command without a new string draws it again.
  std::string text = std::string(kStringLen, ' ');
  int unrecognised = 0, commas = 0;
};

void set_font(std::string& font, std::string_view name) {
  font.assign(kFontLen, ' ');
  font.replace(0, std::min(name.size(), font.size()), first(name, kFontLen));
}

void push(Replay& r, float v) {
  if (r.count == 2) {  // the stack holds two: the oldest goes
    r.stack[0] = r.stack[1];
    r.count = 1;
  }
  r.stack[r.count++] = v;
}

// A program error that the line being replayed leads to; FAULT says what is
// wrong with it.
[[noreturn]] void bad_line(Kpsvu& k, std::string fault) {
  k.fault = std::move(fault);
  WOE(0);
  plat::stop(2, "Return code 2");  // not reached: WOE(0) ends the run
}

std::string count_text(int n) { return n == 0 ? "none" : std::to_string(n); }

// Pops the top two numbers as (x, y); a command short of numbers is a
// program error.
void pop_xy(Kpsvu& k, Replay& r, float& x, float& y) {
  if (r.count < 2) bad_line(k, "\"" + k.command + "\" needs two numbers before it, and has " + count_text(r.count));
  x = r.stack[r.count - 2];
  y = r.stack[r.count - 1];
  r.count -= 2;
}

void char_height(Replay& r) {
  r.in_effect = r.size;
  float linspy, chrszx, chrspx, chrszy;
  PLTCSZ(r.size * 0.667f / 612.0f, linspy, chrszx, chrspx, chrszy);
}

void pen_to(float x, float y, int ipen) { PLTPEN(PLTCNV(x, "x", "DU", "PU"), PLTCNV(y, "y", "DU", "PU"), ipen); }

void text_at(Kpsvu& k, Replay& r, float angle, bool centred) {
  float x, y;
  pop_xy(k, r, x, y);
  PLTANG(angle);
  const float u = PLTCNV(x, "x", "DU", "PP");
  const float v = PLTCNV(y, "y", "DU", "PP");
  if (centred)
    PLTTXC(u, v, r.text);
  else
    PLTTXT(u, v, r.text);
}

void problem_limit(const Kpsvu& k, const Replay& r) {
  if (r.unrecognised + r.commas <= kProblemLimit) return;
  if (k.msg) put(k, "     Ending run. ***");
  end_run();
}

void command(Kpsvu& k, Replay& r, int ibeg, int iend) {
  const std::string_view name = cols(k.record, ibeg, iend);
  k.command.assign(first(name, 115));
  // The line from the command on is "SAVEBEG restore" only when the
  // command is "SAVEBEG" (its blank ends the item).
  if (name == "SAVEBEG") {
    std::string_view rest = std::string_view(k.record).substr(static_cast<std::size_t>(ibeg - 1));
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    if (rest == "SAVEBEG restore") {
      PLTEND();
      ENDRUN();
    }
  }
  if (name == "PAGEPREP") {
    PLTNEW();
    r.angle_pending = false;
    r.angle = 90.0f;
    r.size_pending = false;
    r.size = k.defsize;
    char_height(r);
    r.font_pending = false;
    set_font(r.font, "Courier");
    set_font(r.next_font, "Courier");
    bool found = false;
    DVFNAM(1, found, r.font, r.ifont);
    DVFONT(r.ifont);
    return;
  }
  if (name == "end" || name == "def" || name == "showpage") return;
  if (r.font_pending) {
    r.font_pending = false;
    set_font(r.next_font, r.text);
    r.text.assign(kStringLen, ' ');
  }
  float x, y;
  if (name == "S") {
    r.count = 0;
  } else if (name == "M") {
    pop_xy(k, r, x, y);
    pen_to(x, y, 3);
  } else if (name == "D" || name == "P" || name == "L" || name == "Q") {
    pop_xy(k, r, x, y);
    pen_to(x, y, 2);
  } else if (name == "PHS") {
    text_at(k, r, 0.0f, false);
  } else if (name == "PRS") {
    text_at(k, r, r.angle, false);
  } else if (name == "PCHS") {
    text_at(k, r, 0.0f, true);
  } else if (name == "PCRS") {
    text_at(k, r, r.angle, true);
  } else if (name == "NEWPEN") {
    if (r.count < 1) bad_line(k, "\"NEWPEN\" needs a number before it, and has none");
    const int n = plat::nint(r.stack[--r.count]);
    if (n > 0) NEWPEN(n);
  } else if (name == "XCROSS") {
    pop_xy(k, r, x, y);
    pen_to(x - 0.125f, y, 3);
    pen_to(x + 0.125f, y, 2);
    pen_to(x, y - 0.125f, 3);
    pen_to(x, y + 0.125f, 2);
  } else if (name == "/NOWFONT") {
    r.font_pending = true;
  } else if (name == "/NOWSIZE") {
    r.size_pending = true;
  } else if (name == "/NOWANGLE") {
    r.angle_pending = true;
  } else if (name == "NOWCHAR") {
    r.font = r.next_font;
    bool found = false;
    DVFNAM(1, found, r.font, r.ifont);
    if (!found && k.msg) {
      put(k, "");
      put(k, " *** Warning: \"" + std::string(first(r.font, NBLAST(r.font))) + "\" is not a valid font name. ***");
      put(k, "");
    }
    DVFONT(r.ifont);
    char_height(r);
  } else {
    r.unrecognised += 1;
    if (k.msg) {
      put(k, "");
      put(k, " *** Warning: \"" + std::string(first(name, 115)) + "\"");
      put(k, "     is not a recognized command in the KPS convention. ***");
      put(k, "");
    }
    problem_limit(k, r);
  }
}

void number(Replay& r, float v) {
  // A pending size is served before a pending angle: after "/NOWSIZE /NOWANGLE 30 45" the size is
  // 30 and the angle 45. Neither number reaches the stack.
  if (r.size_pending) {
    r.size = v;
    r.size_pending = false;
  } else if (r.angle_pending) {
    r.angle = v;
    r.angle_pending = false;
  } else {
    push(r, v);
  }
}

std::string points(float size) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(size));
  return buf;
}

// What the line being replayed does that a program error stems from: the
// fault found in it, else the command being carried out (a text with its
// size, since a size beyond the screen font's ends the run).
std::string place(const Kpsvu& k, const Replay& r) {
  std::string what = k.fault;
  if (what.empty() && k.command.empty()) return "";
  if (what.empty()) {
    what = "\"" + k.command + "\"";
    if (k.command == "PHS" || k.command == "PRS" || k.command == "PCHS" || k.command == "PCRS")
      what += " of the text \"" + std::string(first(r.text, NBLAST(r.text))) + "\" at the size " + points(r.in_effect) +
              " points";
    what += " cannot be replayed";
  }
  return k.given + ", line " + std::to_string(plat::records_read(k.lun)) + ": " + what;
}

// Sets the replay's place for a program error while it lives.
class PlaceSet {
 public:
  PlaceSet(const Kpsvu& k, const Replay& r) {
    woe_place([&k, &r] { return place(k, r); });
  }
  ~PlaceSet() { woe_place(nullptr); }
  PlaceSet(const PlaceSet&) = delete;
  PlaceSet& operator=(const PlaceSet&) = delete;
};

void replay(Kpsvu& k) {
  PLTBEG(true, k.in, k.imsg, 1, 1, " ");
  PLTWIN(0.0f, 11.0f * k.dpi, 0.0f, 8.5f * k.dpi, 0.0f, 1.0f, 0.0f, 1.0f);
  Replay r;
  const PlaceSet place_set(k, r);
  k.record.assign(kRecordLen, ' ');
  int lunat1 = 0, lunat2 = 0;
  GETLUN(lunat1);
  GETLUN(lunat2);

  std::string atdef = "   ";
  int istack[1] = {0};
  std::string cstack = " ";
  Scanner scan{.line = k.record,
               .atdef = atdef,
               .istack = istack,
               .cstack = cstack,
               .mode = -1,
               .iunit = k.lun,
               .lunat1 = lunat1,
               .lunat2 = lunat2,
               .lunmsg = k.imsg,
               .prompt = "   ",
               .specs = "()%",
               .skpmrk = ")  "};
  for (;;) {
    ATSCAN(scan);
    const int ibeg = scan.ibeg, iend = scan.iend, kind = scan.kitem;
    const float rval = scan.rval;
    switch (kind) {
      case -3:  // "%": the rest of the line is a comment
        scan.mode = kRecordLen + 1;
        break;
      case -2:
        break;
      case -1: {
        int close = 0;
        const int got = kps_string(k.record, ibeg, r.text, close);
        if (got == 0) bad_line(k, "a \"(\" with nothing after it");
        if (got < 0) {
          if (k.msg) {
            put(k, "");
            put(k, " *** Sorry! Cannot handle postscript character string that has no end-paren:");
            put(k, "     " + std::string(first(k.record, std::min(NBLAST(k.record), 125))));
            put(k, "");
          }
          end_run();
        }
        scan.mode = close;
        break;
      }
      case 0:
        not_kps(k, true);
      case 1:
      case 2:
        if (kind == 2 && cols(k.record, ibeg, iend) == "D")
          command(k, r, ibeg, iend);
        else
          number(r, rval);
        break;
      case 3:
        command(k, r, ibeg, iend);
        break;
      case 4:
        r.commas += 1;
        if (k.msg) {
          put(k, "");
          put(k, " *** Warning: two consequtive commas have no meaning in the KPS convention:");
          put(k, "     " + std::string(first(k.record, std::min(NBLAST(k.record), 121))) + " ***");
          put(k, "");
        }
        problem_limit(k, r);
        break;
      default:
        bad_line(k, "an item that the replay cannot read");
    }
    k.command.clear();
  }
}

}  // namespace

int kps_string(const std::string& record, int b, std::string& buffer, int& close) {
  const int len = static_cast<int>(buffer.size());
  const int rlen = std::min(static_cast<int>(record.size()), kRecordLen);
  int dropped = 0;  // backslashes dropped so far
  // Place J of the buffer takes record column B + J + DROPPED, so each dropped backslash pulls the
  // rest one column to the left from place FROM on.
  auto refill = [&](int from) {
    for (int j = from; j <= len; ++j) {
      const int p = b + j + dropped;
      buffer[static_cast<std::size_t>(j - 1)] = p >= 1 && p <= rlen ? record[static_cast<std::size_t>(p - 1)] : ' ';
    }
  };
  refill(1);
  const int n = NBLAST(buffer);
  if (n == 0) return 0;
  int end = 0;
  for (int i = 1; i <= n; ++i) {
    if (buffer[static_cast<std::size_t>(i - 1)] == '\\') {
      dropped += 1;
      refill(i);
    }
    if (buffer[static_cast<std::size_t>(i - 1)] == ')') {
      end = i;
      // Each ")" overrides the one before, so the last wins. For "(a\)b\\c)" with B = 1 it stands
      // at place 6 with two backslashes dropped, and CLOSE is 1 + 6 + 2 = 9.
      close = b + i + dropped;
    }
  }
  if (end == 0) return -1;
  blank_from(buffer, end);
  return 1;
}

void KPSVWM() {
  Kpsvu k;
  LUNINI(5, k.in, k.imsg);
  std::string program = "KPSVU";
  RUNSTP(0, program);
  const std::string name = file_name(k);
  open_file(k, name);
  // This comes before the replay, which starts the plotting, so a refused file never gets as far
  // as PLTBEG.
  header_check(k);
  replay(k);
}
