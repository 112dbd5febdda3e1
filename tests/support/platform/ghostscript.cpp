/*
 * Finds gs on PATH and runs it through run_program on one PostScript file, either for its verdict
 * alone or to render page 1 as a grey raster. The raster travels through a scratch file beside the
 * input, removed once its bytes are in memory. When gs is not found, both entry points return at
 * once with available false.
 */
#include "tests/support/platform/ghostscript.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/platform/temp_dir.hpp"

namespace kt {

namespace {
// The gs program on PATH, or "".
std::string gs_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::string exe;
  std::size_t start = 0;
  // An empty entry is passed over by the end > start test; "/a:/b" tries /a/gs, then /b/gs, and
  // stops at start 6.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string cand = dirs.substr(start, end - start) + "/gs";
    if (end > start && ::access(cand.c_str(), X_OK) == 0) {
      exe = cand;
      break;
    }
    start = end + 1;
  }
  return exe;
}
}  // namespace

GsRun ghostscript(const std::string& file) {
  GsRun g;
  const std::string exe = gs_path();
  if (exe.empty()) return g;
  g.available = true;
  const std::filesystem::path abs = std::filesystem::absolute(file);
  ProgramRun r = run_program(exe, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", abs.string()},
                             abs.parent_path().string());
  g.status = r.status;
  g.output = r.out + r.err;
  return g;
}

GreyPage render_first_page(const std::string& file, int dpi) {
  GreyPage page;
  const std::string exe = gs_path();
  if (exe.empty()) return page;
  page.available = true;
  const std::filesystem::path abs = std::filesystem::absolute(file);
  const std::string out = abs.string() + ".pgm";
  ProgramRun r = run_program(exe,
                             {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1",
                              "-sDEVICE=pgmraw", "-r" + std::to_string(dpi), "-o", out, abs.string()},
                             abs.parent_path().string());
  const std::string bytes = slurp(out);
  ::unlink(out.c_str());
  // "P5 width height 255" (with "#" comment lines between) and the rows of
  // bytes.
  std::istringstream in(bytes);
  // A word starting with # takes the rest of its line with it, so comments may stand between any
  // two header words.
  const auto token = [&in] {
    std::string t;
    while (in >> t && t[0] == '#') {
      std::string rest;
      std::getline(in, rest);
    }
    return t;
  };
  const std::string magic = token();
  page.width = std::atoi(token().c_str());
  page.height = std::atoi(token().c_str());
  const int maxval = std::atoi(token().c_str());
  // Exactly one blank parts the header from the raster; skipping more could swallow pixel bytes
  // that look like blanks.
  in.get();
  if (maxval != 255) return page;
  if (r.status != 0 || magic != "P5" || page.width <= 0 || page.height <= 0) return page;
  page.pixels.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
  // A short raster leaves no pixels at all, though width and height stay set.
  if (!in) page.pixels.clear();
  return page;
}

}  // namespace kt
