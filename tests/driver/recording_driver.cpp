/*
 * Answers the plotting layer as a plot driver would, from a device description that a test can
 * set, and logs the calls so that the test can compare them afterwards. Device and log share one
 * module record, which the driver functions and the rec functions all reach through log(). DVINQ,
 * DVGETF, DVFNAM and DVSYMB leave no entry in the log.
 */
#include "tests/driver/recording_driver.hpp"

#include <cstdio>

#include "lib/woe.hpp"
#include "platform/platform.hpp"
#include "plot/driver.hpp"
#include "plot/pltpen.hpp"
#include "plot/pltrec.hpp"
#include "plot/symstk.hpp"

namespace rec {

namespace {
struct Log {
  Device device;
  std::vector<Call> calls;
};
Log& log() { return plat::module_record<Log>(); }
void add(Call c) { log().calls.push_back(std::move(c)); }
Call call(const char* op) {
  Call c;
  c.op = op;
  return c;
}
}  // namespace

Device& device() { return log().device; }
std::vector<Call>& calls() { return log().calls; }
// Empties the calls only; the device description stays as the test set it.
void clear() { log().calls.clear(); }

std::vector<std::string> plots() {
  std::vector<std::string> out;
  for (const Call& c : log().calls) {
    if (c.op != "PLOT") continue;
    // A pen-down call to (10, 20.5) with code 2 reads "10 20.5 2", without trailing zeros.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%g %g %d", static_cast<double>(c.x), static_cast<double>(c.y), c.ipen);
    out.emplace_back(buf);
  }
  return out;
}

}  // namespace rec

void DVINQ(int& idev, int& luntop, float& xmax, float& ymax) {
  const rec::Device& d = rec::device();
  idev = d.idev;
  luntop = d.luntop;
  xmax = d.xmax;
  ymax = d.ymax;
}
void DVSETF(std::string_view name) {
  rec::Call c = rec::call("SETF");
  c.text = std::string(name);
  rec::add(c);
}
void DVGETF(std::string& reply) { reply.assign(reply.size(), ' '); }
void DVOPT(std::string_view text, int n) {
  rec::Call c = rec::call("OPT");
  c.ipen = n;
  c.text = std::string(text);
  rec::add(c);
}
void DVINIT(float a, std::string_view b, int mode) {
  rec::Call c = rec::call("INIT");
  c.x = a;
  c.text = std::string(b);
  c.ipen = mode;
  rec::add(c);
}
void DVPLOT(float x, float y, int ipen) {
  rec::Call c = rec::call("PLOT");
  c.x = x;
  c.y = y;
  c.ipen = ipen;
  rec::add(c);
}
void DVSYMB(float, float, float, const std::int32_t*, float, int) { WOE(0); }
void CYMBL2(float xx, float yy, float height, std::string_view text, float angle, int nchar, int isymbl,
            int nfill, bool center) {
  rec::Call c = rec::call("CYMBL2");
  c.x = xx;
  c.y = yy;
  c.height = height;
  c.angle = angle;
  c.text = std::string(text);
  c.nchar = nchar;
  c.isymbl = isymbl;
  c.nfill = nfill;
  c.center = center;
  rec::add(c);
  // The entry is already in the log here, so a call with no characters is recorded too.
  if (nchar == 0) WOE(0);
  // A negative NCHAR asks for a marker; one off the page is skipped, and a height of 0 or less
  // gives way to CHHGT.
  if (nchar < 0 && !OFFPAG(xx, yy)) SYMSTK(xx, yy, height <= 0.0f ? pltrec().CHHGT : height, isymbl, nfill);
}
void NEWPEN(int n) {
  rec::Call c = rec::call("PEN");
  c.ipen = n;
  rec::add(c);
}
void DVFNAM(int mode, bool& found, std::string& name, int& ifont) {
  found = false;
  if (mode == 2) {
    // Cut or padded to the length NAME came with; FOUND stays false in this mode.
    std::string v = "Courier";
    v.resize(name.size(), ' ');
    name = v;
  } else {
    ifont = 1;
    const std::vector<std::string>& known = rec::device().fonts;
    // For a name of blanks only, npos + 1 is 0, which gives the empty string.
    const std::string wanted = name.substr(0, name.find_last_not_of(' ') + 1);
    for (std::size_t i = 0; i < known.size(); ++i)
      if (known[i] == wanted) {
        found = true;
        ifont = static_cast<int>(i) + 1;
      }
  }
}
void DVFONT(int ifont) {
  rec::Call c = rec::call("FONT");
  c.ipen = ifont;
  rec::add(c);
}
void DVCSIZ(float& height, bool) {
  rec::Call c = rec::call("CSIZ");
  // Logged as received, before the device's own height replaces it.
  c.height = height;
  rec::add(c);
  if (rec::device().csiz > 0.0f) height = rec::device().csiz;
}
