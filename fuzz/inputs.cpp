/*
 * Builds small input files in memory for runs that need more than the fuzzer's own bytes.
 * bbf_bytes turns a trace record into file bytes by writing it into a temporary folder and reading
 * it back. kps_plot does this for each of its traces, runs pzlp on them through the harness and
 * hands back the plot. A folder that cannot be made, or a plot run with a nonzero status, aborts
 * the process.
 */
#include "fuzz/inputs.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/programs.hpp"
#include "platform/platform.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace fz {

namespace {

// A folder of its own for writing files through the library.
class Scratch {
 public:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kestr-fuzz-files-XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX in path_ itself, so path() gives the real
    // folder.
    if (::mkdtemp(path_.data()) == nullptr) {
      std::fprintf(stderr, "cannot make %s\n", path_.c_str());
      std::abort();
    }
  }
  ~Scratch() {
    // With the error_code, a removal that fails is ignored instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

kt::BbfContent analog_trace(int n, float rate) {
  kt::BbfContent c;
  // A sawtooth from -20 to 19 that starts again every 40 samples.
  for (int i = 0; i < n; ++i) c.values.push_back(static_cast<float>(i % 40) - 20.0f);
  c.ints = {{10, 90}, {11, 5}, {12, 10}, {13, 15}, {14, 2}, {15, 0}, {16, 0}};
  c.reals = {{5, rate}, {92, static_cast<float>(n) / rate}};
  return c;
}

kt::BbfContent digital_trace(float gain) {
  kt::BbfContent c;
  c.kind = 'I';
  c.counts = {10, -20, 30, -40, 50};
  c.ints = {{4, -1}, {10, 90}, {11, 5}, {12, 10}, {13, 15}, {14, 2}, {15, 0}, {16, 0}, {254, 1}};
  c.reals = {{5, 100.0f}, {92, 0.05f}};
  if (gain != 0.0f) c.reals[52] = gain;
  return c;
}

std::string bbf_bytes(const kt::BbfContent& content) {
  Scratch dir;
  kt::write_bbf_files(dir.path(), {{"FILE.BBF", content}});
  plat::reset_all();
  // The bytes are read into the result before dir's destructor removes the folder.
  return kt::slurp(dir.path() + "/FILE.BBF");
}

std::string dbs_text() {
  return "F   2048\n"
         "A100B100C100\n"
         "100 00 00\n"
         "   0.5   0.6   0.7  64.0 128.0 256.0   0.0 0  50 0.6\n"
         "200 00 00\n"
         "     5     6     7   320   640  1280   0.0 0 2.0 6\n"
         "250 12 00\n"
         "   1.5   1.6   1.7   1.0   2.0   3.0   0.0 0 5.0 0.7\n"
         "300 00 00\n";
}

std::string stroke_font(int records) {
  // Left and right bearings, then strokes; " R" lifts the pen.
  static const char* const kGlyphs[] = {
      "  1JZ",              // a blank of width 16
      "  3MWRFR[",          // a bar
      "  5MWNFVFV[N[",      // three sides of a box
      "  7LXLFR[XF RNRVR",  // a V with a bar across
      "  6KYKFY[ RYFK[",    // a cross
  };
  std::string t;
  for (int i = 0; i < records && i < 96; ++i) {
    char number[6];
    // Five digits and the NUL fill the buffer exactly; the cap of 96 records keeps the highest
    // number at 12095.
    std::snprintf(number, sizeof number, "%5d", 12000 + i);
    t += std::string(number) + kGlyphs[i % 5] + "\n";
  }
  return t;
}

std::string kps_plot(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, kt::BbfContent>>& files) {
  Run r;
  r.program = "pzlp";
  r.args = args;
  for (const auto& [name, content] : files) r.files.push_back({name, bbf_bytes(content)});
  // A status of 2 is a normal end for the harness, but not here.
  if (run(r, pzlp_entry) != 0) {
    std::fprintf(stderr, "pzlp did not plot\n");
    std::abort();
  }
  return result("plots.kps");
}

}  // namespace fz
