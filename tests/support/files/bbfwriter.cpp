/*
 * Builds blocked-binary files in two ways: well-formed ones through the library, and broken ones
 * as raw bytes. write_bbf opens a new file, patches its header blocks, adds the texts and writes
 * the data last; it needs a library already started, which write_bbf_files sees to. malformed_bbf
 * never calls the library's file routines: it lays out a header by hand, so that counts and
 * markers can contradict the blocks that follow.
 */
#include "tests/support/files/bbfwriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "lib/bbformat.hpp"
#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/utils.hpp"
#include "tests/support/platform/run_state.hpp"

namespace kt {

// Rounds up to whole blocks of 256 counts or 128 reals: 129 values give (129 + 127) / 128 = 2, and
// no values give 0.
int bbf_data_blocks(const BbfContent& c) {
  if (c.kind == 'I') return static_cast<int>((c.counts.size() + 255) / 256);
  return static_cast<int>((c.values.size() + 127) / 128);
}

namespace {

int open_new(const std::string& name, const BbfContent& c) {
  int key = 0;
  int nint = c.nint, nreal = c.nreal, ntext = static_cast<int>(c.texts.size()), ndata = bbf_data_blocks(c);
  std::vector<std::int32_t> work(256);
  BBFOPN(key, nint, nreal, ntext, ndata, work.data(), 256, name, "NEW", "RW");
  if (key <= 0) throw std::runtime_error("write_bbf: cannot create " + name);
  return key;
}

void write_data(int key, const BbfContent& c) {
  int nd = 0;
  int nblk = bbf_data_blocks(c);
  if (nblk == 0) return;
  if (c.kind == 'I') {
    // Whole blocks are written, so the tail keeps the marker: 300 counts fill 2 blocks of 256 and
    // leave 212 marked words.
    std::vector<std::int32_t> data(static_cast<std::size_t>(nblk) * 256, bbf::kIntUndef);
    for (std::size_t i = 0; i < c.counts.size(); ++i) data[i] = c.counts[i];
    BBFIO(key, "WRITE", -5, "I", data.data(), static_cast<int>(data.size()), nd);
  } else {
    std::vector<float> data(static_cast<std::size_t>(nblk) * 128, bbf::kRealUndef);
    for (std::size_t i = 0; i < c.values.size(); ++i) data[i] = c.values[i];
    BBFIO(key, "WRITE", -5, "F", data.data(), static_cast<int>(data.size()), nd);
  }
}

}  // namespace

void write_bbf(const std::string& name, const BbfContent& c) {
  int key = open_new(name, c);
  int nd = 0;
  std::vector<std::int32_t> ints(static_cast<std::size_t>(c.nint) * 256);
  // The header is read back before it is changed, so words that the content does not set go back
  // as the open left them.
  BBFIO(key, "READ", -2, "I", ints.data(), static_cast<int>(ints.size()), nd);
  // Word numbers start at 1; 0 or a number past the last header block makes at() throw
  // std::out_of_range.
  for (const auto& [w, v] : c.ints) ints.at(static_cast<std::size_t>(w - 1)) = v;
  BBFIO(key, "WRITE", -2, "I", ints.data(), static_cast<int>(ints.size()), nd);

  std::vector<float> reals(static_cast<std::size_t>(c.nreal) * 128);
  BBFIO(key, "READ", -3, "F", reals.data(), static_cast<int>(reals.size()), nd);
  for (const auto& [w, v] : c.reals) reals.at(static_cast<std::size_t>(w - 1)) = v;
  if (c.vax) {
    // The real header goes in VAX form as it stands; the file is then a VAX
    // file, and its real data are converted by the library on writing.
    std::string raw(reals.size() * 4, '\0');
    // Each real becomes four bytes, low byte first, and BBFDIO takes them as raw bytes, so they
    // are not converted a second time.
    for (std::size_t i = 0; i < reals.size(); ++i) {
      std::uint8_t b[4];
      bbf::put_le32(b, bbf::ieee_to_vax(reals[i]));
      for (int k = 0; k < 4; ++k) raw[4 * i + static_cast<std::size_t>(k)] = static_cast<char>(b[k]);
    }
    BBFDIO(key, "WRITE", -3, raw, nd);
  } else {
    BBFIO(key, "WRITE", -3, "F", reals.data(), static_cast<int>(reals.size()), nd);
  }

  for (std::size_t t = 0; t < c.texts.size(); ++t) {
    // 128 words hold the 512 characters of one block; a longer text is cut there, a shorter one
    // leaves fill words.
    std::vector<std::int32_t> block(128, bbf::kTextFillWord);
    HPACK(c.texts[t], 1, static_cast<int>(std::min<std::size_t>(c.texts[t].size(), 512)), block.data());
    BBFIO(key, "WRITE", BBFBLK(-4, key) + static_cast<int>(t), "H", block.data(), 512, nd);
  }

  // The file was opened before its header held VAX reals, so it is closed and opened again for the
  // library to see the new form before data are written.
  if (c.vax) {
    BBFCLS(key, "KEEP");
    int nint = 0, nreal = 0, ntext = 0, ndata = 0;
    std::vector<std::int32_t> work(256);
    BBFOPN(key, nint, nreal, ntext, ndata, work.data(), 256, name, "OLD", "RW");
    if (key <= 0) throw std::runtime_error("write_bbf: cannot reopen " + name);
  }
  write_data(key, c);
  BBFCLS(key, "KEEP");
}

void write_bbf_files(const std::string& dir, const std::vector<std::pair<std::string, BbfContent>>& files) {
  fresh();
  run([&] {
    int nlun, in, imsg, maxss, maxch;
    LIBINI(nlun, in, imsg, maxss, maxch);
    for (const auto& [name, c] : files) write_bbf(dir + "/" + name, c);
  });
}

namespace {

// Gives 0 to n - 1; n must be above 0, as it is the divisor.
int pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

// Stores the low n bytes of v, lowest first: 0x1234 with n = 2 gives 0x34, 0x12. Bytes past the
// end are dropped, so a header field may lie beyond a short file.
void put_bytes(std::string& b, std::size_t at, std::uint32_t v, int n) {
  for (int k = 0; k < n; ++k)
    if (at + static_cast<std::size_t>(k) < b.size())
      b[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xffu);
}

}  // namespace

std::string malformed_bbf(std::mt19937& rng) {
  std::string b;
  const int shape = pick(rng, 5);  // 0 random bytes, 4 bytes changed
  if (shape == 0) {
    b.resize(static_cast<std::size_t>(pick(rng, 4 * 512 + 1)));
    for (char& c : b) c = static_cast<char>(rng());
    return b;
  }
  // Counts: small, around their limits, the marker, negative, or any word.
  const int marker = pick(rng, 4) == 0 ? static_cast<std::int16_t>(rng()) : bbf::kIntUndef;
  // Mostly counts that a file may hold, so that many files open.
  auto count = [&](int limit) -> int {
    // For limit 50, case 0 gives 49, 50 or 51; half of all draws end in the default, 0 to 2.
    switch (pick(rng, 8)) {
      case 0:
        return limit - 1 + pick(rng, 3);
      case 1:
        return marker;
      case 2:
        return -pick(rng, 3);
      case 3:
        return static_cast<std::int16_t>(rng());
      default:
        return pick(rng, 3);
    }
  };
  const int w1 = count(50), w2 = count(50), w31 = count(5000);
  const float realcounts[] = {0.0f, 1.0f, 2.9f, 0.0f, 1.0f, bbf::kRealUndef, 50.0f, 51.0f, -1.0f, -0.5f};
  float r1 = realcounts[pick(rng, 10)];
  if (pick(rng, 8) == 0) r1 = bbf::bits_float(rng());
  const std::uint32_t markers[] = {bbf::kIeeeUndefBits,
                                   bbf::kIeeeUndefBits,
                                   bbf::kIeeeUndefBits,
                                   bbf::kVaxUndefBits,
                                   bbf::kVaxSmallUndefBits,
                                   bbf::kVaxUndefBits,
                                   0u,
                                   static_cast<std::uint32_t>(rng())};
  std::uint32_t r2 = markers[pick(rng, 8)];
  if (pick(rng, 25) == 0) r2 = bbf::kIeeeSmallUndefBits;
  const bool vax = r2 == bbf::kVaxUndefBits || r2 == bbf::kVaxSmallUndefBits;

  // Blocks on disk: about what the header claims, a few of each region at most.
  auto on_disk = [&](int w, int most) { return w == marker ? 0 : std::clamp(w, 0, most); };
  // The 1-based block of the real header: w1 = 1 puts it in block 3, at byte 1024.
  const int realblock = on_disk(w1, 51) + 2;
  // 2.9 is held to 2.0 and gives 3 blocks. NaN and infinity are caught first, because converting
  // them to int is undefined.
  const int nreal = std::isfinite(r1) ? static_cast<int>(std::clamp(r1, 0.0f, 2.0f)) + 1 : 1;
  // With w1 = 1, r1 = 1.0, w2 = 0 and w31 = 2 the header claims 2 + 2 + 0 + 2 = 6 blocks; the last
  // draw makes that 5 to 8.
  const int blocks = std::max(1, realblock - 1 + nreal + on_disk(w2, 3) + on_disk(w31, 3) + pick(rng, 4) - 1);
  b.resize(static_cast<std::size_t>(blocks) * 512);
  for (char& c : b) c = static_cast<char>(rng());
  // Marks the whole first block, so it must come before the three counts are put in.
  for (int w = 0; w < 256; ++w) put_bytes(b, 2 * static_cast<std::size_t>(w), static_cast<std::uint32_t>(marker), 2);
  put_bytes(b, 0, static_cast<std::uint32_t>(w1), 2);
  put_bytes(b, 2, static_cast<std::uint32_t>(w2), 2);
  put_bytes(b, 60, static_cast<std::uint32_t>(w31), 2);
  const std::size_t real = static_cast<std::size_t>(realblock - 1) * 512;
  put_bytes(b, real, vax ? bbf::ieee_to_vax(r1) : bbf::float_bits(r1), 4);
  put_bytes(b, real + 4, r2, 4);
  // Changes one to four bytes, within the first two blocks where the headers mostly lie.
  if (shape == 4)
    for (int k = pick(rng, 4); k >= 0; --k)
      b[static_cast<std::size_t>(pick(rng, 1024)) % b.size()] = static_cast<char>(rng());
  if (pick(rng, 6) == 0) b.resize(static_cast<std::size_t>(pick(rng, static_cast<int>(b.size()) + 1)));
  return b;
}

}  // namespace kt
