// The outcomes a test program's run can have, for the runner's own test
// (tests/run-gtest-test.sh), which picks them by filter; never a suite of its own.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(RunnerProbe, Passes) { SUCCEED(); }

TEST(RunnerProbe, Skips) { GTEST_SKIP() << "skipped on purpose"; }

TEST(RunnerProbe, Fails) { ADD_FAILURE() << "failed on purpose"; }

// A program that ends with success in the middle of its run, before gtest reports.
TEST(RunnerProbe, EndsTheProgram) { std::_Exit(0); }

TEST(RunnerProbe, DISABLED_Off) { SUCCEED(); }
