// d88cut's standard output where printing would fail (a failure that shows:
// native_process_e2e_test.cpp).

#include <gtest/gtest.h>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

// Nothing to print is no failure, even where printing would fail.
TEST(StandardOutput, RunThatPrintsNothingSucceeds) {
  if (!kHasPosixProcesses) {
    GTEST_SKIP() << "the runner gives a full or closed standard output on POSIX only";
  }
  for (const StdoutTo to : {StdoutTo::kFull, StdoutTo::kClosed}) {
    TempDir dir;
    RunOptions options;
    options.stdoutTo = to;
    const RunResult r = RunOnImage(dir, BuildDisk(MakeFormattedDisk(3)), options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace d88test
