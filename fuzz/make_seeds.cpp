// The seed writer: fuzz_seeds DIR writes the seed corpora into
// DIR/<target>/ (fuzz/corpus/ in the tree is what it wrote): blocked-binary
// files and KPS plots made by the suite's own writers, excerpts of the
// sample files of the tree, and small hand-made texts.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/inputs.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The corpus root, set by main before the first seed is written; seed() builds its paths from it.
std::string g_dir;

// Several seeds share a target's folder: create_directories accepts one that is already there.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_dir + "/" + target);
  kt::spit(g_dir + "/" + target + "/" + name, bytes);
}

std::string source(const std::string& path) { return kt::slurp(std::string(KESTR_SOURCE_DIR) + "/" + path); }

// Line ends are dropped, so excerpt() puts them back. A last line without a newline still counts,
// and a final newline adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The search goes on after the text just put in. Turning "\n" into "\r\n" would otherwise find its
// own newline again and never end. FROM must not be empty.
std::string replaced(std::string line, const std::string& from, const std::string& to) {
  for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
    line.replace(at, from.size(), to);
  return line;
}

// Lines FROM to TO (counted from 1) of LINES, with FROM_COUNT put as
// TO_COUNT, one a line.
std::string excerpt(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                    const std::string& from_count, const std::string& to_count) {
  // FROM must be at least 1; a TO past the last line just ends the excerpt there. The count is
  // replaced wherever it occurs in these lines, so callers pad the new one with blanks to the old
  // width, which keeps the columns in place.
  std::string s;
  for (std::size_t i = from; i <= to && i <= lines.size(); ++i)
    s += replaced(lines[i - 1], from_count, to_count) + "\n";
  return s;
}

void blocked_binary() {
  seed("bbf", "accel.bbf", source("samples/ACCEL.BBF"));
  seed("bbf", "analog.bbf", fz::bbf_bytes(fz::analog_trace(40)));
  seed("bbf", "digital.bbf", fz::bbf_bytes(fz::digital_trace()));
  kt::BbfContent vax = fz::analog_trace(20, 10.0f);
  vax.vax = true;
  seed("bbf", "vax.bbf", fz::bbf_bytes(vax));
  kt::BbfContent texts = fz::analog_trace(130, 20.0f);
  texts.nint = 2;
  texts.nreal = 2;
  texts.texts = {"STATION 15, COMPONENT UP", "QUAKE OF THE 23RD"};
  seed("bbf", "texts.bbf", fz::bbf_bytes(texts));
}

void plots() {
  const kt::BbfContent one = fz::analog_trace(50);
  const kt::BbfContent two = fz::analog_trace(120, 40.0f);
  seed("kps_replay", "landscape.kps", fz::kps_plot({"DATA.R01"}, {{"DATA.R01", one}}));
  seed("kps_replay", "portrait.kps", fz::kps_plot({"DATA.R01", "ROTATE", "QDR"}, {{"DATA.R01", one}}));
  seed("kps_replay", "two-pages.kps",
       fz::kps_plot({"DATA.R01", "DATA.R02", "0.0", "3.0", "1.5", "NOLABEL"}, {{"DATA.R01", one}, {"DATA.R02", two}}));
}

void fonts() {
  seed("font", "full.jhf", fz::stroke_font(95));
  seed("font", "three.jhf", fz::stroke_font(3));
  // The same glyph records with two-character line ends.
  seed("font", "crlf.jhf", replaced(fz::stroke_font(12), "\n", "\r\n"));
}

void dbs() {
  seed("dbs", "three-periods.dbs", fz::dbs_text());
  seed("dbs", "v-type.dbs",
       "V   1024\nA100B100C100\n100 00 00\n   0.5   0.6   0.7  64.0 128.0 256.0   0.0 0  50 0.6\n"
       "300 00 00\n");
  seed("dbs", "before.dbs", "F   2048\nA100\n130 00 00\n   0.5\n140 00 00\n");
}

// Arguments one a line, a NUL, the "@" file, a NUL, standard input.
void command_lines() {
  // Built by length, because a "\0" literal would convert to an empty string and the parts would
  // run together.
  const std::string nul(1, '\0');
  seed("plotter_cmdline", "one.txt", "data.r01");
  // The target cuts this at each newline into five arguments. There is no newline at the end, as
  // that would add an empty sixth.
  seed("plotter_cmdline", "completed.txt", "data.r01\n.r02\n0.0\n2.0\nQDR");
  seed("plotter_cmdline", "at-file.txt",
       "@items.cmd" + nul + "! the items\ndata.r01 (0.5)      ! a range\ntitle.ttl\n0.0, 2.0, 1.0\n");
  // The first NUL ends the arguments and the second ends an empty "@" file, so the rest becomes
  // standard input.
  seed("plotter_cmdline", "stdin.txt", "run.msg\n=\n&" + nul + nul + "data.r01 (P,20.0) ROTATE\n12315302.r01\n");
  seed("plotter_cmdline", "keywords.txt",
       "HCP(new.kps)\nRUNMSG(quake.msg)\ndata.r01\nXMARGIN\n(0.1,0.9)\nYMARGIN(-0.1,0.8)\nNOPAD\nDOTS\nONEYAX\nCIRCLE");
  // With no newline in it, the whole text reaches pzlp as a single argument.
  seed("plotter_cmdline", "one-line.txt", "data.r01 /* skipped */ 12315302.r01 NOSYNC UPCASE ARROW TWOYAX 0 3 ALL");
  seed("plotter_cmdline", "help.txt", "HELP");
  // The "../" names make the target set outside_named, so that a refused write there is no
  // finding.
  seed("plotter_cmdline", "outside.txt", "../outside.r01\nHCP(../new.kps)");
}

void splitter() {
  seed("partix", "vax.txt", source("samples/partix-demo.txt"));
  seed("partix", "pc.txt", "^A.TXT\nline one\n\n^\n\n^B.DAT\nsecond file\n^\n");
  seed("partix", "vax-names.txt",
       "^README.TXT\n* Made on VAX/VMS for transfer.\n^\n^BUILD.COM;3\n$ FORTRAN MAIN\n$ LINK MAIN\n^\n"
       "^SOURCE.FOR;12\n      SUBROUTINE LONGNAME\n      SAVE\n      INCLUDE 'COMMONS.COM/LIST'\n      END\n^\n");
  // The last subfile is left open at the end of the input.
  seed("partix", "open-end.txt", "^A.TXT\nno closing line\n");
}

void converter() {
  const std::vector<std::string> v1 = lines_of(source("converter/testdata/NEWPORT.RAW"));
  // Channel 1 with 20 of its points: the header, four lines of pairs and
  // the closing line.
  const std::string channel = excerpt(v1, 1, 31, "12080", "   20") + v1[2443] + "\n";
  seed("krm_v1", "newport-1.v1", channel);
  // Both channel labels have the same width, so the second copy differs only in its channel
  // number.
  seed("krm_v1", "newport-2.v1", channel + replaced(channel, "CHAN  1", "CHAN  2"));
  const std::vector<std::string> v2 = lines_of(source("converter/testdata/ce36456p_CE36456.V2"));
  // Channel 1 with 16 points of each series.
  std::string corrected = excerpt(v2, 1, 45, "3251", "  16");
  // Each series gives its heading line and two lines of eight points, 16 in all. The full 3251
  // points take 407 lines, so the headings stand 408 lines apart, and the closing line is 862 +
  // 408 = 1270, index 1269.
  for (std::size_t head : {46, 454, 862}) corrected += excerpt(v2, head, head + 2, "3251", "  16");
  corrected += v2[1269] + "\n";
  seed("krm_v2", "ce36456-1.v2", corrected);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  // Made absolute so that the seeds' paths do not depend on the current folder while plots() runs
  // pzlp in this process.
  g_dir = fs::absolute(argv[1]).string();
  blocked_binary();
  plots();
  fonts();
  dbs();
  command_lines();
  splitter();
  converter();
  return 0;
}
