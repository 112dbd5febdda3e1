// The built splitter on an input many times its read buffer, with many
// subfiles: line ends of both kinds on every buffer edge, a line longer
// than the buffer, every subfile written whole in one folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/platform/run_program.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

const std::string kPartix = KESTR_BIN_DIR "/splitter/partix";

TEST(PartixLarge, ManySubfilesAndLinesAcrossTheReadBuffer) {
  kt::fresh();
  kt::TempDir dir;
  const int kSubfiles = 3000;
  // The first subfile puts a CR last in the first buffer and its LF first
  // in the next.
  std::string in = "^PAD.TXT\r\n", toc_names = "PAD.TXT\n";
  const std::string pad(65535 - in.size(), 'p');
  in += pad + "\r\n^\r\n";
  std::vector<std::string> want(kSubfiles + 1);
  for (int i = 1; i <= kSubfiles; ++i) {
    const std::string name = "F" + std::to_string(100000 + i).substr(1) + ".TXT";
    const char* eol = i % 3 == 0 ? "\r\n" : "\n";
    in += "^" + name + eol;
    // Lines of 1 to 61 bytes, so that their ends fall everywhere.
    for (int j = 0; j < 1 + i % 7; ++j) {
      std::string line = std::to_string(i) + ":" +
                         std::string(static_cast<std::size_t>((i * 7 + j * 13) % 60), static_cast<char>('a' + j));
      in += line + eol;
      want[i] += line + "\n";
    }
    if (i == kSubfiles / 2) {
      const std::string huge(200000, 'H');
      in += huge + "\r\n";
      want[i] += huge + "\n";
    }
    in += std::string("^") + eol;
    toc_names += name + "\n";
  }
  ASSERT_GT(in.size(), 4u * 65536);
  dir.write("IN", in);
  auto r = kt::run_program(kPartix, {"TOC", "=", "IN"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("  3001: F03000.TXT\n"), std::string::npos);
  EXPECT_EQ(dir.read("TOC").substr(dir.read("TOC").size() - toc_names.size()), toc_names);
  EXPECT_EQ(dir.read("PAD.TXT"), pad + "\n");
  for (int i = 1; i <= kSubfiles; ++i) {
    const std::string name = "F" + std::to_string(100000 + i).substr(1) + ".TXT";
    ASSERT_EQ(dir.read(name), want[i]) << name;
  }
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, static_cast<std::size_t>(kSubfiles) + 3);
}

}  // namespace
