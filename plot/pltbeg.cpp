// Plot state, start of plotting, page changes and the end of plotting.
#include "plot/pltbeg.hpp"

#include <string>

#include "lib/strings.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/dvfopn.hpp"
#include "plot/layer.hpp"

PLTREC& pltrec() { return plat::module_record<PLTREC>(); }
PAGLIM& paglim() { return plat::module_record<PAGLIM>(); }
WINREC& winrec() { return plat::module_record<WINREC>(); }

namespace {

// What PLTINI keeps between starts: how many starts opened a device, and the
// last device answer (handed back to DVINQ as its inputs).
struct StartState {
  // Counts only starts with OPEN true, so PLTINI calls without it still leave the next one a first
  // start.
  int starts = 0;
  int idev = 0;
  int luntop = 0;
  float xmax = 0.0f;
  float ymax = 0.0f;
};

StartState& start_state() { return plat::module_record<StartState>(); }

// Writes to the unit in the plot state, so LUNMSG must be stored before any note is written.
void say(const char* text) { plat::write_record(pltrec().LUNMSG, text); }

void opening_note(int idev) {
  switch (idev) {
    case 0:
      say("");
      say(" *** Sorry, but you must link your program to one of the ---PLOTS.OBJ");
      say("     files in the kestrlib directory before your program can plot.  For");
      say("     instance, to link a plotting program named MYPROG on one of the");
      say("     VAX/VMS computers, one could use:");
      say("          $LINK MYPROG,-");
      say("                KSD:[KESTR.KESTRLIB]OPKPLOTS,KESTRLIB/LIBRARY, -");
      say("                SYS$LIBRARY:PLOTLIB/LIBRARY");
      say("     For more information, see the linking instructions in");
      say("     KSD:[KESTR.KESTRLIB]LINKING.TXT");
      say("");
      say("     The default \"plot\" subroutines will only print out the character");
      say("     strings that would have been plotted if real plotting software");
      say("     had been linked. ***");
      say("");
      break;
    case 1:
      say("     [Here follow some nuisance plot messages that you can ignore:");
      say("");
      break;
    case 2:
      say("     [Here follow some nuisance prompts from the plot software that");
      say("       you should answer with a carriage return:");
      say("");
      break;
    case 5:
      say("     [Here follow prompts from the OPTIKA device-independent  software:");
      break;
    case 7:
      say("     Plots will be written to the disk file named BATCH.PLT");
      break;
    default:
      break;
  }
}

void closing_note(int idev) {
  switch (idev) {
    case 1:
      say("");
      say("     end of nuisance plot messages.]");
      say("");
      break;
    case 2:
      say("");
      say("     end of nuisance plot prompts.]");
      say("");
      break;
    case 5:
      say("");
      say("     end of OPTIKA s prompts.]");
      say("");
      break;
    default:
      break;
  }
}

}  // namespace

void PLTBEG(bool landscape, int lunin, int lunmsg, int a4, int a5, std::string_view name) {
  PLTINI(landscape, true, true, lunin, lunmsg, a4, a5, name);
}

void PLTINI(bool landscape, bool reset, bool open, int lunin, int lunmsg, int /*a4*/, int /*a5*/,
            std::string_view name) {
  PLTREC& p = pltrec();
  StartState& s = start_state();
  p.LUNIN = lunin;
  p.LUNMSG = lunmsg;
  p.LANDSCAPE = landscape;

  // The answer of the last start goes in again as input; at the run's first start these are zeros.
  DVINQ(s.idev, s.luntop, s.xmax, s.ymax);
  // Code 6 is folded into 5 before anything looks at it, so the notes, the stored IDEV and the
  // same-device test treat both alike.
  if (s.idev == 6) s.idev = 5;
  const int idev = s.idev;
  const float xmax = s.xmax, ymax = s.ymax;

  if (reset) winrec() = WINREC{};
  if (reset || s.starts == 0) {
    // With a device of 3150 by 2400 this gives 2400 * 0.13 / 8 = 39. Portrait scales it by 3150 /
    // 2400 to 51.1875, since plot y then runs along device x.
    p.CHHGT = ymax * 0.13f / 8.0f;
    if (!landscape) p.CHHGT = p.CHHGT * xmax / ymax;
  }
  p.EXTX = landscape ? xmax : ymax;
  p.EXTY = landscape ? ymax : xmax;

  bool start = true;
  if (s.starts == 0) {
    paglim() = PAGLIM{0.0f, 0.0f, xmax, ymax};
  } else {
    // PAGCHG and PLTEND act on the old plot, so they come before p.IDEV is overwritten. PAGCHG
    // goes first because it needs the old PAGE to know whether a page is open.
    PAGCHG();
    if (idev == p.IDEV && idev < 10)
      start = false;  // plotting goes on on the same device
    else
      PLTEND();
  }
  if (start) {
    // The device code is kept even when OPEN is false and no device is started.
    p.IDEV = idev;
    if (open) {
      s.starts += 1;
      opening_note(idev);
      DVSETF(name);
      if (idev == 8) {
        // The number after each option text is its length in characters and must change with the
        // text.
        DVOPT("command_line no", 15);
        DVOPT("mode batch", 10);
        DVOPT("append no", 9);
        if (NBLAST(name) == 0) {
          DVOPT("file batch.plt", 14);
        } else {
          std::string t = " file " + std::string(name);
          // The option is padded or cut to 132 characters, then passed with its length up to the
          // last nonblank: " file P.PLT" gives 11. The six leading characters leave room for 126
          // of the name.
          t.resize(132, ' ');
          DVOPT(t, NBLEN(t));
        }
      }
      if (idev == 7) {
        DVFOPN(8.0f, NBLAST(name) == 0 ? std::string_view("batch.plt") : name, 2);
      } else {
        DVINIT(0.0f, std::string_view(), (idev == 10 || idev == 101) ? 2 : 0);
      }
      // The height goes to the driver by reference, and whatever it puts there becomes the layer's
      // CHHGT. This follows DVINIT, so the device is already started.
      DVCSIZ(p.CHHGT, p.LANDSCAPE);
      closing_note(idev);
    }
  }
  // -1 means that no page has been asked for since the start, 0 that the last page is closed, and
  // 1 that a page is open. Only -1 can bring the operator prompt in PAGCHG.
  p.PAGE = -1;
}

void PLTNEW() {
  PAGCHG();
  pltrec().PAGE = 1;
}

void PAGCHG() {
  PLTREC& p = pltrec();
  if (p.PAGE == -1 && p.LUNIN > 0 && (p.IDEV == 2 || p.IDEV == 4)) {
    say("");
    say(" -- Type the carriage-return key when you are ready for the plot.");
    say("     then, signal that you are finished viewing the plot by typing");
    say("     the carriage return key again. --");
    std::string reply(1, ' ');
    (void)plat::read_record(p.LUNIN, reply);  // the reply's content does not matter
    // Marking a page as open makes the next test send the end of page at once.
    if (p.IDEV == 4) p.PAGE = 1;
  }
  if (p.PAGE == 1) DVPLOT(0.0f, 0.0f, -999);
  // With PAGE at 0 a repeated call sends nothing and does not prompt again.
  p.PAGE = 0;
  p.OFFCNT = 0;
}

void PLTEND() { DVPLOT(0.0f, 0.0f, 999); }

void PLTINQ(int& idev, int& luntop, float& xmax, float& ymax) {
  DVINQ(idev, luntop, xmax, ymax);
  // The exchange is made on the answer alone; the stored extents and page limits do not change.
  if (!pltrec().LANDSCAPE) {
    float t = xmax;
    xmax = ymax;
    ymax = t;
  }
}
