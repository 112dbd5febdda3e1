// Logical-unit pool, message unit and library start-up.
#include "lib/lunsubs.hpp"

#include <cstring>
#include <string>

#include "lib/bbfsubs.hpp"
#include "lib/sssubs.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

// Marks a group of fields as set; a zero-filled record cannot match it, so first use is noticed.
constexpr float kSet = -12345.0f;
constexpr int kCapacity = 10;

// UNIT and KIND count up to SIZE, and only once POOLMARKER equals kSet. KIND 0 is a free entry; 1,
// 2 and 3 are the known kind words and 10 is any other.
struct Pool {
  float msgMarker = 0.0f;
  int msgUnit = 0;
  float poolMarker = 0.0f;
  int size = 0;
  int unit[kCapacity] = {};
  int kind[kCapacity] = {};
};

Pool& pool() { return plat::module_record<Pool>(); }

struct Device {
  DeviceInquiry inquiry = nullptr;
};

Device& device() { return plat::module_record<Device>(); }

}  // namespace

void LIBINI(int& nlun, int& in, int& imsg, int& maxss, int& maxch) {
  nlun = 10;
  // LUNINI comes first because SSINIT needs the IMSG it returns.
  LUNINI(nlun, in, imsg);
  SSINIT(imsg, 0, maxss, maxch);
  BBFINI();
}

void SETMSU(int iu) {
  pool().msgUnit = iu;
  pool().msgMarker = kSet;
}

void MSGUNT(int& iu) {
  if (pool().msgMarker != kSet) SETMSU(6);
  iu = pool().msgUnit;
}

int MSGUNT() {
  int iu;
  MSGUNT(iu);
  return iu;
}

void LUNINI(int n, int& in, int& imsg) {
  if (n != -12345 && (n < 0 || n > kCapacity)) WOE(0);
  in = 5;
  MSGUNT(imsg);
  Pool& p = pool();
  p.size = n;
  p.poolMarker = kSet;
  int idev = 0, luntop = 0;
  float xmax = -12345.0f, ymax = -12345.0f;
  if (device().inquiry != nullptr) device().inquiry(idev, luntop, xmax, ymax);
  if (n == -12345) {
    // Discards the driver's answer: counting starts after 49, so the first unit is 50.
    luntop = 49;
    p.size = kCapacity;
  }
  for (int i = 0; i < p.size; ++i) {
    p.kind[i] = 0;
    luntop += 1;
    // Repeats until neither reserved unit was hit, since skipping one may land on the other. With
    // LUNTOP 0, IN 5 and IMSG 6, a pool of 10 becomes 1 to 4 and 7 to 12.
    do {
      p.unit[i] = luntop;
      if (luntop == in) luntop += 1;
      if (luntop == imsg) luntop += 1;
    } while (p.unit[i] != luntop);
  }
}

void GETLUN(int& iu) { GETLNK(iu, "???"); }

void GETLNK(int& iu, const char* kind) {
  Pool& p = pool();
  if (p.poolMarker != kSet) {
    int in2, msg2;
    LUNINI(-12345, in2, msg2);
  }
  iu = 0;
  // An unknown word gets 10, not 0, because 0 would leave the entry free.
  int code = 10;
  if (std::strncmp(kind, "sff", 3) == 0) code = 1;
  if (std::strncmp(kind, "bbf", 3) == 0) code = 2;
  if (std::strncmp(kind, "suf", 3) == 0) code = 3;
  for (int i = 0; i < p.size; ++i) {
    if (p.kind[i] == 0) {
      iu = p.unit[i];
      p.kind[i] = code;
      return;
    }
  }
  int msg = MSGUNT();
  plat::write_record(msg, "");
  plat::write_record(msg, " *** Program error in GETLUN/LUNSUBS:");
  plat::write_record(msg, "     program is trying to open more than" + plat::fmt_i(p.size, 3) + " files at once. ***");
  plat::write_record(msg, "");
  WOE(0);
}

void RELLUN(int& iu) {
  std::string kind(3, ' ');
  RELLNK(iu, kind);
}

void RELLNK(int& iu, std::string& kind) {
  Pool& p = pool();
  // Stays 0 when IU is not in the pool, and the kind word then comes out as "?".
  int code = 0;
  for (int i = 0; i < p.size; ++i) {
    if (p.unit[i] == iu) {
      code = p.kind[i];
      p.kind[i] = 0;
      break;
    }
  }
  iu = 0;
  const char* k = "?";
  if (code == 1) k = "sff";
  if (code == 2) k = "bbf";
  if (code == 3) k = "suf";
  std::string v(k);
  v.resize(kind.empty() ? 3 : kind.size(), ' ');
  kind = v;
}

// The pool's unit numbers (tests).
int pool_unit(int i) { return pool().unit[i - 1]; }
int pool_size() { return pool().size; }

void set_device_inquiry(DeviceInquiry inquiry) { device().inquiry = inquiry; }
