/*
 * Writes a BBF file from a description held in memory, through the library's own open, block and
 * close calls. write_bbf creates the file, patches the integer and real headers, adds the texts
 * and last the data. The block count that sizes the file at the open also sizes the data buffer,
 * so the two agree.
 */
#include "tests/support/bbfwriter.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "lib/bbformat.hpp"
#include "lib/bbfsubs.hpp"
#include "lib/utils.hpp"

namespace kt {

// Rounds up to whole blocks, 256 counts for kind 'I' and 128 values for any other kind: 257 counts
// take 2 blocks, 128 values take 1, and no data takes 0.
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
    // The tail of the last block keeps the undefined mark: 300 counts get 512 words, of which 212
    // stay undefined.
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
  // Read before writing, so that words not listed in c.ints go back as the open left them.
  BBFIO(key, "READ", -2, "I", ints.data(), static_cast<int>(ints.size()), nd);
  // Word numbers count from 1; at() throws for a number outside the header.
  for (const auto& [w, v] : c.ints) ints.at(static_cast<std::size_t>(w - 1)) = v;
  BBFIO(key, "WRITE", -2, "I", ints.data(), static_cast<int>(ints.size()), nd);

  std::vector<float> reals(static_cast<std::size_t>(c.nreal) * 128);
  BBFIO(key, "READ", -3, "F", reals.data(), static_cast<int>(reals.size()), nd);
  for (const auto& [w, v] : c.reals) reals.at(static_cast<std::size_t>(w - 1)) = v;
  if (c.vax) {
    // The real header goes in VAX form as it stands; the file is then a VAX
    // file, and its real data are converted by the library on writing.
    std::string raw(reals.size() * 4, '\0');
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
    // Each text gets a block of its own, 512 characters long: a longer text is cut there, a
    // shorter one lies over the fill words.
    std::vector<std::int32_t> block(128, bbf::kTextFillWord);
    HPACK(c.texts[t], 1, static_cast<int>(std::min<std::size_t>(c.texts[t].size(), 512)), block.data());
    BBFIO(key, "WRITE", BBFBLK(-4, key) + static_cast<int>(t), "H", block.data(), 512, nd);
  }

  // The reopened file is known by its VAX header, so write_data hands over IEEE values in either
  // case.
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

}  // namespace kt
