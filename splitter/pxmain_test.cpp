/*
 * Drives the keyword finder and the command-line reader with fixed input and checks the text they
 * leave behind as well as the result. KEYOPT edits the line it is given, so each case works on its
 * own copy. GETCL reads the arguments handed to plat::set_command_line, so that call has to come
 * first.
 */
#include "splitter/pxmain.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "splitter/cmdlin.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

struct KeyCase {
  const char* line;
  const char* key;
  bool flag;
  const char* after;
};

using Keyopt = kt::FreshTest;

TEST_F(Keyopt, FindsSeparateWordsOnly) {
  const KeyCase cases[] = {
      {"UPPER A = B", "UPPER", true, "      A = B"},
      {"A = B UPPER", "UPPER", true, "A = B      "},
      {"A UPPER B", "UPPER", true, "A       B"},
      {"A,UPPER,B", "UPPER", true, "A       B"},
      {"A=UPPER", "UPPER", true, "A      "},
      {"UPPER", "UPPER", true, "     "},
      {"UPPERCASE A", "UPPER", false, "UPPERCASE A"},
      {"XUPPER A", "UPPER", false, "XUPPER A"},
      {"upper A", "UPPER", false, "upper A"},
      {"UPPERX UPPER", "UPPER", false, "UPPERX UPPER"},  // the first occurrence only
      {"A UPCASE", "UPCASE", true, "A       "},
      {"", "UPPER", false, ""},
      {"A B", " ", false, "A B"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    // Starts as the opposite of the expected value, so a KEYOPT that leaves FLAG alone fails in
    // both directions.
    bool flag = !c.flag;
    KEYOPT(flag, c.key, line);
    EXPECT_EQ(flag, c.flag) << c.line;
    EXPECT_EQ(line, c.after) << c.line;
  }
}

TEST_F(Keyopt, OnlyNulsAfterTheKeywordEndTheLine) {
  std::string line("A UPPER\0\0", 9);
  bool flag = false;
  KEYOPT(flag, "UPPER", line);
  EXPECT_TRUE(flag);
  // The word takes positions 3 to 7; the first NUL, at 8, is blanked as its neighbour and the
  // second stays.
  EXPECT_EQ(line, std::string("A       \0", 9));  // positions 2 to 8 blanked
}

// The pointers lead into the strings of args, which must outlive the result and stay unchanged.
std::vector<char*> argv_of(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (auto& a : args) v.push_back(a.data());
  return v;
}

using Getcl = kt::FreshTest;

TEST_F(Getcl, JoinsArgumentsUpToTheFirstEmptyOne) {
  std::vector<std::string> args = {"partix", "A", "=", "B", "", "C"};
  auto argv = argv_of(args);
  plat::set_command_line(static_cast<int>(argv.size()), argv.data());
  // The x fill makes the last check fail if GETCL leaves the rest of the line unblanked.
  std::string line(512, 'x');
  int n = -1;
  px::GETCL(line, n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(line.substr(0, 6), "A = B ");
  EXPECT_EQ(line.find_first_not_of(' ', 5), std::string::npos);
}

TEST_F(Getcl, NoArgumentsAndLongLines) {
  std::vector<std::string> args = {"partix"};
  auto argv = argv_of(args);
  plat::set_command_line(1, argv.data());
  std::string line(512, ' ');
  int n = -1;
  px::GETCL(line, n);
  EXPECT_EQ(n, 0);

  std::vector<std::string> long_args = {"partix", std::string(600, 'A'), "B"};
  auto argv2 = argv_of(long_args);
  plat::set_command_line(3, argv2.data());
  px::GETCL(line, n);
  // 600 + 1 + 1 = 602 characters exceed the 512 of line, so the next check passes only if GETCL
  // has lengthened it.
  EXPECT_EQ(n, 602);
  EXPECT_EQ(line.substr(0, 602), std::string(600, 'A') + " B");
}

}  // namespace
