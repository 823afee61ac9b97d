// d88cut's standard output that cannot be written: one line on standard error,
// status 1, and the files still cut exactly.

#include <gtest/gtest.h>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

TEST(StandardOutput, FailureIsReportedAndTheFilesAreStillCut) {
  if (!kHasPosixProcesses) {
    GTEST_SKIP() << "the runner gives a full, closed or broken standard output on POSIX only";
  }
  struct OutputCase {
    StdoutTo to;
    const char* err;
  };
  const OutputCase cases[] = {
      {StdoutTo::kFull, "d88cut: standard output: No space left on device\n"},
      {StdoutTo::kClosed, "d88cut: standard output: Bad file descriptor\n"},
      {StdoutTo::kBrokenPipe, "d88cut: standard output: Broken pipe\n"},
  };
  const Disk disk = MakeDiskA(1);
  // Enough disks that the lines overflow any stream buffer on the way.
  const Bytes image = BuildImage(std::vector<Disk>(8, disk));
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    RunOptions options;
    options.stdoutTo = c.to;
    const RunResult r = RunOnImage(dir, image, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    // A closed descriptor 1 must not pass to an output file and take the
    // console's lines into it.
    ExpectCutFilesOf(dir, disk);
    EXPECT_EQ(dir.List().size(), 6u);
  }
}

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
