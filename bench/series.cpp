// Writes the plotter benchmarks' input: N traces of SAMPLES values each, as
// blocked-binary files S01.BBF... (100 samples a second, the record's end in
// real word 92) and as raw little-endian files S01.BIN... of the same
// series: 16-bit counts, digitally recorded data without instrument
// constants so that they are plotted as they are, or with KIND "reals"
// 32-bit reals, which are not marked digitally recorded (the plotter would
// read their blocks as counts) (a blocked-binary file holds at most 5,000
// data blocks: 1,280,000 counts or 640,000 reals).
//   bench_series DIR N SAMPLES [counts|reals]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/lunsubs.hpp"
#include "platform/platform.hpp"
#include "tests/support/files/bbfwriter.hpp"

namespace {

int g_argc;
char** g_argv;

void write_all() {
  const std::string dir = g_argv[1];
  const int n = std::atoi(g_argv[2]);
  const long samples = std::atol(g_argv[3]);
  const bool reals = g_argc > 4 && std::string(g_argv[4]) == "reals";
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
  for (int t = 1; t <= n; ++t) {
    kt::BbfContent c;
    c.kind = reals ? 'F' : 'I';
    if (!reals) c.ints[4] = -1;
    c.reals[5] = 100.0f;
    c.reals[92] = static_cast<float>(samples) / 100.0f;
    if (reals)
      c.values.resize(static_cast<std::size_t>(samples));
    else
      c.counts.resize(static_cast<std::size_t>(samples));
    std::vector<short> raw(reals ? 0 : static_cast<std::size_t>(samples));
    unsigned r = 12345u * static_cast<unsigned>(t);
    for (long k = 0; k < samples; ++k) {
      r = r * 1103515245u + 12345u;
      const double v =
          8000.0 * std::sin(0.002 * static_cast<double>(k) * t) + static_cast<double>((r >> 16) % 2001) - 1000.0;
      if (reals) {
        c.values[static_cast<std::size_t>(k)] = static_cast<float>(v);
      } else {
        c.counts[static_cast<std::size_t>(k)] = static_cast<int>(v);
        raw[static_cast<std::size_t>(k)] = static_cast<short>(v);
      }
    }
    char name[16];
    std::snprintf(name, sizeof name, "S%02d", t);
    kt::write_bbf(dir + "/" + name + ".BBF", c);
    std::FILE* f = std::fopen((dir + "/" + name + ".BIN").c_str(), "wb");
    const bool ok =
        f != nullptr && (reals ? std::fwrite(c.values.data(), sizeof(float), c.values.size(), f) == c.values.size()
                               : std::fwrite(raw.data(), sizeof(short), raw.size(), f) == raw.size());
    if (f == nullptr || std::fclose(f) != 0 || !ok) std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: bench_series DIR N SAMPLES [counts|reals]\n");
    return 2;
  }
  g_argc = argc;
  g_argv = argv;
  return plat::run_program(1, argv, write_all);
}
