// The run state of in-process tests: every module-wide record back to
// program start, a routine run until it returns or ends the run, and the
// fixture base of the tests that start from program start.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kt {

// Every module-wide record back to program start (no plot driver and no
// library profile installed), console captured.
void fresh();

// Runs FN in process.  ENDED is true when it ended the run, with STATUS.
struct Outcome {
  bool ended = false;
  int status = 0;
  std::string console;
};
Outcome run(const std::function<void()>& fn);

// The base of the tests that start from program start: every test begins
// with kt::fresh().  A suite that also installs a driver or a library
// profile does so in a SetUp of its own, after this one.
class FreshTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
};

}  // namespace kt
