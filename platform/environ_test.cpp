#include "platform/environ.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

TEST(Environment, Lookup) {
  ::setenv("KESTR_ENV_T", "a=b c", 1);
  ::setenv("KESTR_ENV_E", "", 1);
  ::unsetenv("KESTR_ENV_U");
  EXPECT_EQ(plat::env("KESTR_ENV_T"), "a=b c");
  // Set but empty differs from not set.
  EXPECT_EQ(plat::env("KESTR_ENV_E"), "");
  EXPECT_EQ(plat::env("KESTR_ENV_U"), std::nullopt);
  EXPECT_EQ(plat::env("kestr_env_t"), std::nullopt);
  EXPECT_EQ(plat::env(""), std::nullopt);
  EXPECT_EQ(plat::env("KESTR_ENV_T=a"), std::nullopt);
}

// An installed program's root: DIR for DIR/bin/PROGRAM beside DIR/EXES.
TEST(Environment, InstallRoot) {
  kt::TempDir dir;
  const std::string d = dir.path();
  for (const char* f : {"inst/bin", "inst/EXES", "plain/bin", "file/bin", "BIN/EXES", "BIN/BIN"})
    std::filesystem::create_directories(d + "/" + f);
  dir.write("file/EXES", "not a folder");
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {d + "/inst/bin/szlp", d + "/inst"},
      {d + "/plain/bin/szlp", std::nullopt},  // no EXES
      {d + "/file/bin/szlp", std::nullopt},   // EXES is no folder
      {d + "/inst/EXES/szlp", std::nullopt},  // not in bin
      {d + "/BIN/BIN/szlp", std::nullopt},    // "bin" exactly
      {"inst/bin/szlp", std::nullopt},        // not an absolute path
      {"", std::nullopt},
      {"/szlp", std::nullopt},
  };
  for (const auto& [exe, root] : cases) EXPECT_EQ(plat::install_root(exe), root) << exe;
}

// The tests run from the build tree: KSROOT is what the user sets, and
// nothing when unset.
TEST(Environment, SuiteRootFromTheBuildTree) {
  const char* old = std::getenv("KSROOT");
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  ::unsetenv("KSROOT");
  EXPECT_EQ(plat::env("KSROOT"), std::nullopt);
  ::setenv("KSROOT", "", 1);
  EXPECT_EQ(plat::env("KSROOT"), "");
  ::setenv("KSROOT", "/opt/kestr", 1);
  EXPECT_EQ(plat::env("KSROOT"), "/opt/kestr");
  if (saved)
    ::setenv("KSROOT", saved->c_str(), 1);
  else
    ::unsetenv("KSROOT");
}

// Standard input replaced by a pipe for the test; restored afterwards.
class InputWait : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept before dup2 replaces descriptor 0, so TearDown can put it back.
    saved_ = ::dup(0);
    ASSERT_EQ(::pipe(in_), 0);
    ASSERT_EQ(::pipe(other_), 0);
    ::dup2(in_[0], 0);
    ::close(in_[0]);
    kt::fresh();  // unit 5 reads the new descriptor 0
  }
  void TearDown() override {
    ::dup2(saved_, 0);
    ::close(saved_);
    // A test that closes the write end itself sets it to -1, which prevents a second close.
    if (in_[1] >= 0) ::close(in_[1]);
    ::close(other_[0]);
    ::close(other_[1]);
    kt::fresh();
  }
  void put(int fd, const std::string& s) { ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

  int saved_ = -1;
  int in_[2] = {-1, -1};
  int other_[2] = {-1, -1};
};

TEST_F(InputWait, StandardInputOrTheOtherDescriptor) {
  // This byte is never read, so the other descriptor stays ready throughout; unit 5 still wins
  // when both are.
  put(other_[1], "x");
  EXPECT_FALSE(plat::wait_input(other_[0]));
  put(in_[1], "one\ntwo\n");
  EXPECT_TRUE(plat::wait_input(other_[0]));
  std::string line;
  ASSERT_EQ(plat::read_line(plat::kInputUnit, line), 0);
  EXPECT_EQ(line, "one");
  // "two" waits in the reader's buffer: no wait for the descriptor.
  EXPECT_TRUE(plat::wait_input(other_[0]));
  ASSERT_EQ(plat::read_line(plat::kInputUnit, line), 0);
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(plat::wait_input(other_[0]));
  EXPECT_FALSE(plat::input_ended());
  // The end of input: ready at once, and it stays.
  ::close(in_[1]);
  in_[1] = -1;
  EXPECT_TRUE(plat::wait_input(other_[0]));
  EXPECT_EQ(plat::read_line(plat::kInputUnit, line), plat::kEof);
  EXPECT_TRUE(plat::input_ended());
  EXPECT_TRUE(plat::wait_input(other_[0]));
  EXPECT_TRUE(plat::wait_input(-1));
}

TEST_F(InputWait, AClosedDescriptorIsTheEndOfInput) {
  ::close(0);
  // poll reports a closed descriptor in revents, which counts as ready.
  EXPECT_TRUE(plat::wait_input(other_[0]));
  std::string line;
  EXPECT_NE(plat::read_line(plat::kInputUnit, line), 0);
  EXPECT_TRUE(plat::input_ended());
}

TEST_F(InputWait, FedInputNeverWaits) {
  plat::feed_input("a\n");
  // Nothing was written to either pipe, so polling here would block.
  EXPECT_TRUE(plat::wait_input(other_[0]));
  std::string line;
  EXPECT_EQ(plat::read_line(plat::kInputUnit, line), 0);
  EXPECT_TRUE(plat::wait_input(other_[0]));
  EXPECT_EQ(plat::read_line(plat::kInputUnit, line), plat::kEof);
  EXPECT_TRUE(plat::input_ended());
}

}  // namespace
