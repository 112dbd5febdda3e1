// Word and real conversion.
#include "lib/words.hpp"

#include "lib/bbformat.hpp"
#include "lib/lunsubs.hpp"
#include "lib/utils.hpp"
#include "lib/woe.hpp"
#include "platform/edit.hpp"
#include "platform/platform.hpp"

namespace {

// The computer this build runs on; the real formats below hold for PC/DOS.
constexpr std::string_view kComputer = "PC/DOS";

}  // namespace

int NRPIB(int) { return 1; }

void SQUISH(const std::int32_t* i4, std::int32_t* i2, int n) {
  if (n <= 0) return;
  bool error = false;
  int msg = 0;
  // Increasing order: word i lands at or below element i - 1, which has
  // already been read, so packing in place is safe.
  for (int i = 1; i <= n; ++i) {
    std::int32_t v = i4[i - 1];
    if (v > 32767 || v < -32768) {
      if (!error) {
        error = true;
        msg = MSGUNT();
        plat::write_record(msg, "");
        plat::write_record(msg, " *** Error in SQUISH. ibuf(i) is too large");
        plat::write_record(msg, "        i     ibuf(i)");
      }
      plat::write_record(msg, "     " + plat::fmt_i(i, 4) + plat::fmt_i(v, 12));
      v = 0;
    }
    bbf::set_word16(i2, i, v);
  }
  if (error) WOE(0);
}

void I2TOI4(std::int32_t* i4, const std::int32_t* i2, int n) {
  // Decreasing order: buffer word j (holding elements 2j and 2j + 1 from 0)
  // is read before elements 2j and 2j + 1, at or after it, are written.
  if (n <= 0) return;
  if (n % 2 == 1) i4[n - 1] = bbf::get_word16(i2, n);
  for (int j = n / 2 - 1; j >= 0; --j) {
    const auto w = static_cast<std::uint32_t>(i2[j]);
    i4[2 * j + 1] = static_cast<std::int16_t>(static_cast<std::uint16_t>(w >> 16));
    i4[2 * j] = static_cast<std::int16_t>(static_cast<std::uint16_t>(w & 0xffffu));
  }
}

void C2TOI(std::string_view code, int& i) {
  std::string c(2, ' ');
  for (std::size_t k = 0; k < 2 && k < code.size(); ++k) c[k] = code[k];
  UCASE(c);
  std::int32_t w = 0;
  bbf::set_word16(&w, 1, static_cast<unsigned char>(c[0]) | (static_cast<unsigned char>(c[1]) << 8));
  i = bbf::get_word16(&w, 1);
}

void ITOC2(std::string& code, int i) {
  std::string c(2, ' ');
  std::uint32_t u = static_cast<std::uint32_t>(i);
  c[0] = static_cast<char>(u & 0xffu);
  c[1] = static_cast<char>((u >> 8) & 0xffu);
  UCASE(c);
  for (std::size_t k = 0; k < 2 && k < code.size(); ++k) code[k] = c[k];
}

int RFMTCK(std::int32_t x) {
  if (kComputer.find("/DOS") == std::string_view::npos) WOE(0);
  // Bit patterns, not float values: the denormal must not compare equal to
  // zero under a flush-to-zero FPU.
  std::uint32_t bits = static_cast<std::uint32_t>(x);
  if (bits == bbf::kIeeeUndefBits) return bbf::kFormatNative;
  if (bits == bbf::kIeeeSmallUndefBits) WOE(0);
  if (bits == bbf::kVaxUndefBits || bits == bbf::kVaxSmallUndefBits) return bbf::kFormatVax;
  return bbf::kFormatUnknown;
}

void VAXIEE(std::int32_t* buf, int n) {
  for (int k = 0; k < n; ++k) buf[k] = bbf::float_word(bbf::vax_to_ieee(static_cast<std::uint32_t>(buf[k])));
}

void RF1IEE(std::int32_t*, int) { WOE(0); }

bool ISIEEE(int) { return true; }
