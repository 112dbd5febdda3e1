/*
 * Stands in for a plot device, so that a test can set the device's answers and read back what the
 * plot code asked of it. install() puts the driver in place; after that its drawing and setting
 * calls append entries to one shared log, while the enquiries dvinq, dvgetf and dvfnam answer
 * without leaving an entry. The answers come from the Device kept beside the entries, which a test
 * may change between calls.
 */
#include "tests/support/drivers/recording_driver.hpp"

#include <cstdio>

#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltpen.hpp"
#include "plot/symstk.hpp"

namespace rec {

namespace {

// Answers as device() says and records every call in the run's log.
class Recorder final : public PlotDriver {
 public:
  void dvinq(int& idev, int& luntop, float& xmax, float& ymax) override;
  void dvsetf(std::string_view name) override;
  void dvgetf(std::string& reply) override;
  void dvopt(std::string_view text, int n) override;
  void dvinit(PLTREC& plot, float a, std::string_view b, int mode) override;
  void dvplot(float x, float y, int ipen) override;
  void dvsymb(PLTREC& plot, float x, float y, float height, const std::int32_t* itext, float angle, int nchar) override;
  void cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
              int nfill, bool center) override;
  void newpen(int n) override;
  void dvfnam(int mode, bool& found, std::string& name, int& ifont) override;
  void dvfont(int ifont) override;
  void dvcsiz(float& height, bool flag) override;
};

// The recorder has no fields of its own: both its answers and its entries live here.
struct Log {
  Device device;
  std::vector<Call> calls;
};
Log& log() { return plat::module_record<Log>(); }
void add(Call c) { log().calls.push_back(std::move(c)); }
// Starts an entry with its name only; each caller fills in the fields that its operation uses.
// ipen serves for the pen, the mode, the option number or the font, depending on op.
Call call(const char* op) {
  Call c;
  c.op = op;
  return c;
}
}  // namespace

void install() {
  // Static, so the driver outlives this call.
  static Recorder driver;
  install_driver(driver);
}

Device& device() { return log().device; }
std::vector<Call>& calls() { return log().calls; }
// Drops the entries but keeps the device settings.
void clear() { log().calls.clear(); }

// Gives the PLOT entries alone, in call order, as text: x 1.5, y 2 and pen 3 become "1.5 2 3". %g
// keeps six significant digits, so smaller differences do not show.
std::vector<std::string> plots() {
  std::vector<std::string> out;
  for (const Call& c : log().calls) {
    if (c.op != "PLOT") continue;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%g %g %d", static_cast<double>(c.x), static_cast<double>(c.y), c.ipen);
    out.emplace_back(buf);
  }
  return out;
}

void Recorder::dvinq(int& idev, int& luntop, float& xmax, float& ymax) {
  const Device& d = device();
  idev = d.idev;
  luntop = d.luntop;
  xmax = d.xmax;
  ymax = d.ymax;
}
void Recorder::dvsetf(std::string_view name) {
  Call c = call("SETF");
  c.text = std::string(name);
  add(c);
}
// Blanks the reply but keeps its length.
void Recorder::dvgetf(std::string& reply) { reply.assign(reply.size(), ' '); }
void Recorder::dvopt(std::string_view text, int n) {
  Call c = call("OPT");
  c.ipen = n;
  c.text = std::string(text);
  add(c);
}
void Recorder::dvinit(PLTREC&, float a, std::string_view b, int mode) {
  Call c = call("INIT");
  c.x = a;
  c.text = std::string(b);
  c.ipen = mode;
  add(c);
}
void Recorder::dvplot(float x, float y, int ipen) {
  Call c = call("PLOT");
  c.x = x;
  c.y = y;
  c.ipen = ipen;
  add(c);
}
void Recorder::dvsymb(PLTREC&, float, float, float, const std::int32_t*, float, int) { WOE(0); }
void Recorder::cymbl2(PLTREC& plot, float xx, float yy, float height, std::string_view text, float angle, int nchar,
                      int isymbl, int nfill, bool center) {
  Call c = call("CYMBL2");
  c.x = xx;
  c.y = yy;
  c.height = height;
  c.angle = angle;
  c.text = std::string(text);
  c.nchar = nchar;
  c.isymbl = isymbl;
  c.nfill = nfill;
  c.center = center;
  // Recorded before the checks below, with the height as passed, even where plot.CHHGT then
  // replaces it for SYMSTK.
  add(c);
  if (nchar == 0) WOE(0);
  if (nchar < 0 && !OFFPAG(xx, yy)) SYMSTK(xx, yy, height <= 0.0f ? plot.CHHGT : height, isymbl, nfill);
}
void Recorder::newpen(int n) {
  Call c = call("PEN");
  c.ipen = n;
  add(c);
}
void Recorder::dvfnam(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  if (mode == 2) {
    std::string v = "Courier";
    // The name keeps the caller's length: Courier is padded with blanks, or cut if the field is
    // shorter than 7.
    v.resize(name.size(), ' ');
    name = v;
  } else {
    // Font 1 is the answer for an unknown name; found tells it from a real match.
    ifont = 1;
    const std::vector<std::string>& known = device().fonts;
    // Trailing blanks do not count, and an all-blank name becomes empty. With fonts A and B, "B  "
    // gives font 2; of two equal names the later one wins.
    const std::string wanted = name.substr(0, name.find_last_not_of(' ') + 1);
    for (std::size_t i = 0; i < known.size(); ++i)
      if (known[i] == wanted) {
        found = true;
        ifont = static_cast<int>(i) + 1;
      }
  }
}
void Recorder::dvfont(int ifont) {
  Call c = call("FONT");
  c.ipen = ifont;
  add(c);
}
void Recorder::dvcsiz(float& height, bool) {
  Call c = call("CSIZ");
  // The log keeps the height asked for; a positive csiz then replaces it for the caller.
  c.height = height;
  add(c);
  if (device().csiz > 0.0f) height = device().csiz;
}

}  // namespace rec
