// Error end and I/O status.
#include "lib/woe.hpp"

#include "lib/lunsubs.hpp"
#include "lib/profile.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

// Names of this build's compiler and language in the reports.
constexpr const char* kCompilerShort = "GCC";
constexpr const char* kMakerLanguage = "GNU C++";
constexpr const char* kCompiler = "GNU C++ compiler";
constexpr const char* kLanguage = "C++";

// The texts start with a blank that the console drops and a file keeps, so a new message needs it
// too.
void put(int unit, const std::string& text) { plat::write_record(unit, text); }

// Holds a function, not a text, so the place is worked out only when WOE(0) asks for it.
struct Place {
  std::function<std::string()> where;
};
Place& place() { return plat::module_record<Place>(); }

}  // namespace

// Replaces any earlier place. Whatever the function refers to must stay alive until WOE(0) calls
// it or another call replaces it.
void woe_place(std::function<std::string()> where) { place().where = std::move(where); }

void WOE(int icode) {
  if (icode == 0 && place().where) {
    // Taken first, so that a program error while the place is made cannot
    // come back here.
    const std::function<std::string()> where = std::move(place().where);
    // A moved-from std::function has no specified content; only this makes the test above fail on
    // a second entry.
    place().where = nullptr;
    const std::string text = where();
    if (!text.empty()) plat::tell_apart(text);
  }
  int iu = MSGUNT();
  if (icode >= 0) {
    put(iu, "");
    put(iu, " *** WOE: abnormal end.");
  }
  // Code 1 leaves here, the one way past the stop at the end.
  if (icode == 1) {
    put(iu, "     Continue after return from subroutine WOE:");
    put(iu, "");
    return;
  }
  if (icode == 0) {
    put(iu, std::string("     Sorry, but ") + kCompilerShort + " PC version of WOE is unable to" +
                " generate trace-back here.");
    put(iu, "");
  }
  if (icode >= 0) {
    put(iu, "     Ending run in subroutine WOE.");
    put(iu, "");
  }
  plat::stop(2, "Return code 2");
}

int IOERR(int iostat) { return ioerr_impl(iostat, library_profile().ioerr); }

// Handled statuses return before anything is written. The order matters: what gets past the tests
// is either kSameFile or unknown, and both end the run.
int ioerr_impl(int iostat, IoerrVariant variant) {
  if (iostat < 0) return -6;
  if (iostat == 0) return 0;
  if (iostat == plat::kNotFound) return -1;
  if (iostat == plat::kNotInteger || iostat == plat::kNotReal) return -101;
  // Under Replay, kIntegerRange falls through to the report of an unknown status.
  if (iostat == plat::kIntegerRange && variant == IoerrVariant::Standard) return -101;
  int iu = MSGUNT();
  if (iostat != plat::kSameFile) {
    plat::tell_cause(iostat);
    put(iu, "");
    put(iu, " *** Sorry!  But the IOERR subroutine in KESTRLIB needs to be");
    put(iu, std::string("     modified to recognize ") + kMakerLanguage + " s i/o error # =");
    put(iu, "   " + plat::fmt_i(iostat, 6) + ".  Ending run. ***");
    put(iu, "");
    // Does not return for a negative code, so the text below is reached for kSameFile alone. -2
    // also keeps WOE from adding lines of its own to this report.
    WOE(-2);
  }
  put(iu, "");
  put(iu, std::string(" *** Sorry! But the ") + kCompiler + " will not allow");
  put(iu, "     a program to open the same file twice.  Have you specified");
  put(iu, "     the same file more than once on the command line?  If so,");
  put(iu, "     rerun after making copies of the file in question.  Then");
  put(iu, "     specify the several different file names on your new command");
  put(iu, "     line rather than repeating the same file name more than once.");
  put(iu, "");
  put(iu, "     Try again!  ***");
  put(iu, "");
  WOE(-2);
  return 0;  // not reached
}

void ERRNUM(int iostat) {
  plat::tell_cause(iostat);
  int iu = MSGUNT();
  put(iu, "");
  put(iu, plat::errnum_text(iostat));
  put(iu, "");
}

// The cause is told first, whatever the form. A frame gets its closing "***" only when ICODE is
// negative; otherwise WOE's lines follow it.
void ERRRPT(int iostat, bool frame, int icode) {
  plat::tell_cause(iostat);
  int iu = MSGUNT();
  if (frame) {
    put(iu, "");
    put(iu, plat::errnum_text(iostat));
    put(iu, "");
  } else {
    // The number is right-justified in six places: 6416 comes out with two blanks before it, on
    // top of none in the text.
    put(iu, std::string("     ") + kLanguage + " error number" + plat::fmt_i(iostat, 6) + " has occured.");
  }
  if (icode >= 0) {
    put(iu, "     Calling WOE:");
    WOE(icode);
    // Reached for code 1 only, and keeps the closing "***" from being written after WOE's lines.
    return;
  }
  if (frame) {
    put(iu, "     ***");
    put(iu, "");
  }
}

bool ISTERM(int, int) { return true; }
