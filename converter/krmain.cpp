// The converter's main program.
#include "converter/krmain.hpp"

#include <string>

#include "converter/coltext.hpp"
#include "converter/idfmt.hpp"
#include "converter/krmarg.hpp"
#include "converter/krmrec.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/platform.hpp"

using krm::trimmed;

namespace {

constexpr int kIn = 3;
constexpr int kCon = 6;
constexpr std::string_view kProg = "KRM";
constexpr std::string_view kVersion = "18apr95";

struct Run {
  std::string infile = std::string(128, ' ');
  std::string outname = std::string(128, ' ');
  std::string line = std::string(130, ' ');
  int nline = 0;
  int volume = 0;
  float style = 0.0f;
};

Run& run() { return plat::module_record<Run>(); }

void say(const std::string& text) { plat::write_record(kCon, text); }

// The layouts whose readers this build does not have end the run here.
[[noreturn]] void cannot_convert_yet() {
  say("");
  say(" *** Sorry, but this build of KRM cannot convert this layout yet. ***");
  WOE(-2);
  plat::stop(2, "Return code 2");  // not reached: WOE(-2) ends the run
}

}  // namespace

void SAVPRE(std::string_view text) { krm::assign(txtcom().EQNAME, text); }

void KRMAIN() {
  Run& r = run();
  krm::assign(lincom().LINTXT, kProg);
  say("");
  say("");
  say("     " + std::string(trimmed(lincom().LINTXT)) + ", " + std::string(kVersion) + " version.");

  r.style = 0.0f;
  KRMARG(kCon, kIn, r.line, r.infile, r.outname, kProg);
  r.volume = 0;
  IDFMT(kIn, r.line, r.nline, r.volume, r.style);
  if (r.volume == 0) {
    say(" *** Sorry, but " + std::string(kProg) + " cannot interpret the format of the input file named:");
    say("        " + std::string(trimmed(r.infile)));
    WOE(-2);
  }
  cannot_convert_yet();
}
