// The helper that runs our programs for the tests: a program that writes much to both of its
// outputs, or one that never ends, must not hang the suite.
#include "support/run_program.h"

#include <gtest/gtest.h>

namespace tavoli::testing {
namespace {

TEST(RunProgram, ReadsBothOutputsTogether) {
  // More on standard error than a pipe holds, written before standard output closes: read
  // one after the other, the program would wait on a full pipe for ever.
  const RunResult run =
      RunProgram({"sh", "-c",
                  "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr "
                  "'\\0' o; cat"},
                 std::string(200000, 'i'));
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err.size(), 300000u);
  EXPECT_EQ(run.out.size(), 500000u) << "its output, then the input it echoed";
}

TEST(RunProgram, AProgramThatHangsIsKilledAtTheLimit) {
  const RunResult run = RunProgram({"sleep", "60"}, {}, /*time_limit_s=*/1);
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.status, -1);
}

}  // namespace
}  // namespace tavoli::testing
