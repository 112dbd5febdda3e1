// The converter's command line.
#include "converter/krmarg.hpp"

#include "converter/coltext.hpp"
#include "converter/hdfield.hpp"
#include "converter/krmrec.hpp"
#include "lib/atscan.hpp"
#include "lib/opnfil.hpp"
#include "lib/strings.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/onebased.hpp"
#include "platform/platform.hpp"

using krm::trimmed;

namespace {

// Turns the command line into an open input unit, an input name and an output stem, or ends the
// run. KRMARG fetches the line, upper-cases a working copy and cuts it into tokens; the columns
// found there then pick the same characters out of the untouched copy, which is what gets opened.
// With two tokens the first is the stem and the second the input; a lone token is the input. The
// stem gets its closing "." only after the input has opened.
constexpr int kNameLength = 128;

// The first blank of each line does not reach the console: five blanks here show as four.
void usage(int lunmsg, const std::string& p) {
  const char* const q = "\"";
  const std::string lines[] = {
      "",
      "     " + p + " will translate a CIT/CDMG/CSMIP/USC/NEMB " + q + "volume 1" + q,
      "     or " + std::string(q) + "volume 2" + q + " time series data file into one or more SMC-",
      "     format time series files.   To invoke " + p + ", use --",
      "         dos> " + p + "  outnam. = input.fil",
      "     Where " + std::string(q) + "outnam." + q + " is the stem name for the output file(s) and",
      "     " + std::string(q) + "input.fil" + q + " is the name of the input file.  " + p + " will choose",
      "     its own file name extensions for the output files.  Example:",
      "         dos> " + p + "  NEWFIL.=FROMUSC.PH1",
      "     For information about the SMC format, refer to the file at",
      "     README.md that comes with the KESTR suite.  For info about some sample",
      "     input files, refer to the file at README.md that comes with",
      "     the KESTR suite (its section on " + p + ").",
  };
  for (const std::string& l : lines) plat::write_record(lunmsg, l);
}

}  // namespace

// Scans backwards, so the last separator wins: "../STATION12" gives 4. Text ending in a separator
// gives its length plus 1, and empty text gives 1.
int name_part_start(std::string_view text) {
  for (int i = static_cast<int>(text.size()); i >= 1; --i)
    if (text[plat::at1(i)] == '/' || text[plat::at1(i)] == '\\') return i + 1;
  return 1;
}

void KRMARG(KrmContext& ctx, int lunmsg, int iunit, std::string& line, std::string& infile, std::string& outstem,
            std::string_view prog) {
  // The fixed width is set before anything can end the run; later assignments pad to it.
  infile.assign(kNameLength, ' ');
  outstem.assign(kNameLength, ' ');
  int len = 0;
  GETCL(line, len);
  // GETCL cuts the command line silently; a name cut short would open or
  // write some other file.
  const std::string whole = joined_command_line();
  if (static_cast<int>(whole.size()) > kNameLength) too_long_line(lunmsg, whole, kNameLength);
  // Must be copied before UCASE. Upper-casing and blanking the "=" move no characters, so token
  // columns hold for both strings.
  const std::string typed = line;
  UCASE(line);
  if (len <= 0) {
    usage(lunmsg, std::string(prog));
    ENDRUN();
  }
  // Only the first "=" separates. "A=b=c.v1" becomes "A B=C.V1", so the input name may itself
  // contain "=".
  const std::size_t eq = line.find('=');
  if (eq != std::string::npos) line[eq] = ' ';

  // The columns of the tokens: the input is opened with its name as typed.
  int count = 0, pos = 1, first_beg = 0, first_end = 0, in_beg = 0, in_end = 0;
  for (;;) {
    int kbeg, kend, itype, ivalue;
    float rvalue;
    NXTOKN(line, pos, kbeg, kend, itype, ivalue, rvalue);
    if (itype < 1 || itype > 3) break;
    ++count;
    if (count == 1) {
      first_beg = kbeg;
      first_end = kend;
      // Whether this token is a stem or the input is not known until a second one turns up, so it
      // waits in the scratch line.
      krm::assign(ctx.lin.LINTXT, krm::cols(line, kbeg, kend));
    } else if (count == 2) {
      krm::assign(outstem, trimmed(ctx.lin.LINTXT));
      krm::assign(infile, krm::cols(line, kbeg, kend));
      in_beg = kbeg;
      in_end = kend;
    } else {
      plat::write_record(lunmsg, " *** Sorry, but " + std::string(trimmed(prog)) +
                                     " cannot interpret: " + krm::cols(line, kbeg, kend));
      plat::write_record(lunmsg,
                         "     Try again!  For instructions, type " + std::string(prog) + " without any" + " command");
      plat::write_record(lunmsg, "     line arguments. ***");
      WOE(-2);
    }
  }
  // The default stem already holds a ".", so the extension step at the end leaves it as it is.
  if (count == 1) {
    krm::assign(infile, krm::cols(line, first_beg, first_end));
    krm::assign(outstem, "newfile.sm1");
    in_beg = first_beg;
    in_end = first_end;
  }

  int status = 0;
  // No token is left when the line was just "="; the blank name then fails to open and is reported
  // below.
  const std::string as_typed = count == 0 ? std::string(" ") : krm::cols(typed, in_beg, in_end);
  OPNFIL(iunit, as_typed, "SFF", "OLD", "RO", 1, status);
  set_input_name(trimmed(as_typed));
  if (status != 0) {
    plat::tell_cause(plat::kNotFound);
    plat::write_record(lunmsg, " *** Sorry!  Cannot open an input file named: ");
    plat::write_record(lunmsg, "     " + krm::cols(infile, 1, NBLEN(infile)));
    plat::write_record(lunmsg, "     ***");
    WOE(-2);
  }

  // Only the file-name part, after the folders, can hold the extension's ".".
  const int np = name_part_start(trimmed(outstem));
  if (krm::find_from(outstem, ".", np) == 0) {
    // Length of the name part alone, cut to 7 when it is 8 or more. For "../STATION12", np is 4
    // and the length 9, so columns 1 to 10 are kept and the stem becomes "../STATION.". A name
    // part that has a "." is never cut.
    int l = NBLAST(outstem) - np + 1;
    if (l >= 8) l = 7;
    const std::string stem = krm::cols(outstem, 1, np - 1 + l) + ".";
    krm::assign(outstem, stem);
  }
}
