// What only a native d88cut process has, left out of the runs under node: the
// name it was started by, pipes and FIFOs as the image, a standard output
// that fails.

#include <gtest/gtest.h>

#include "tests/support/e2e_support.h"
#ifndef _WIN32
#include "tests/support/pipe_writer.h"
#endif

namespace d88test {
namespace {

TEST(CommandLine, WrongArgumentCountPrintsUsageAndOpensNothing) {
  const std::vector<std::vector<std::string>> argLists = {{}, {"a.d88", "b.d88"}};
  for (const auto& args : argLists) {
    TempDir dir;
    const RunResult r = RunProgram(D88CUT_PATH, args, {dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("Usage: ") + D88CUT_PATH + " [d88file]\n");
    EXPECT_TRUE(dir.List().empty());
  }
}

TEST(CommandLine, MissingProgramNameFallsBackToTheToolsName) {
  if (!kHasPosixProcesses) {
    GTEST_SKIP() << "a Windows program always gets its name from the command line";
  }
  RunOptions options;
  options.omitArgv0 = true;
  const RunResult r = RunProgram(D88CUT_PATH, {}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Usage: d88cut [d88file]\n");
}

// Not built for Windows: it has no /dev/stdin or FIFO to name as the image.
#ifndef _WIN32
// An image that cannot be positioned is read whole first, then cut exactly as
// the same bytes in a file.
TEST(ImageInput, PipeIsCutLikeAFile) {
  const Disk diskA = MakeDiskA(1);
  const Bytes image = BuildImage({diskA, MakeDiskB(2)});
  for (const char* path : {"/dev/stdin", "/dev/fd/0"}) {
    SCOPED_TRACE(path);
    TempDir dir;
    RunOptions options;
    options.cwd = dir.path();
    options.stdinBytes = &image;
    const RunResult r = RunProgram(D88CUT_PATH, {path}, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kDiskALine + AllCuttingLines() + kDiskBLine);
    EXPECT_EQ(r.err, "");
    ExpectCutFilesOf(dir, diskA);
  }
}

TEST(ImageInput, FifoIsCutLikeAFile) {
  const Disk diskA = MakeDiskA(1);
  const Bytes image = BuildDisk(diskA);
  TempDir dir;
  RunResult r;
  {
    PipeWriter feed(image, dir.File("image.fifo"));
    ASSERT_TRUE(feed.ok());
    r = RunProgram(D88CUT_PATH, {"image.fifo"}, {dir.path()});
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err, "");
  ExpectCutFilesOf(dir, diskA);
}
#endif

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

}  // namespace
}  // namespace d88test
