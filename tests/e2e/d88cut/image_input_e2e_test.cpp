// Images that come through a pipe or a FIFO, and images whose directory goes
// on past 64 disks.

#include <gtest/gtest.h>

#include "tests/support/e2e_support.h"
#ifndef _WIN32
#include "tests/support/pipe_writer.h"
#endif

namespace d88test {
namespace {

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

// A device that never ends is read only as far as the memory limit and one
// byte beyond, then refused with the reason.
TEST(ImageInput, EndlessDeviceIsRefusedWithTheReason) {
  TempDir dir;
  const RunResult r = RunProgram(D88CUT_PATH, {"/dev/zero"}, {dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kCannotOpenLine + "d88cut: /dev/zero: cannot open: File too large\n");
}

#endif

// A Disk A after 64 other disks is never reached; the run says so instead of
// passing in silence.
TEST(ImageInput, DisksPast64AreNamedNotSkippedSilently) {
  struct MoreCase {
    const char* what;
    int blankDisks;
    std::string err;
  };
  const MoreCase cases[] = {
      {"63 blank disks, then Disk A", 63, ""},
      {"64 blank disks, then Disk A", 64, MoreDisksWarning()},
  };
  for (const MoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    Disk blank;
    blank.name = {'B'};
    std::vector<Disk> disks(static_cast<std::size_t>(c.blankDisks), blank);
    disks.push_back(MakeDiskA(1));
    TempDir dir;
    const RunResult r = RunOnImage(dir, BuildImage(disks));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.blankDisks < 64 ? kDiskALine + AllCuttingLines() : "");
    EXPECT_EQ(r.err, c.err);
  }
  // Names from the command line drive no terminal. (Windows file names cannot
  // hold control characters.)
#ifndef _WIN32
  TempDir dir;
  std::vector<Disk> disks(65, Disk{});
  WriteFile(dir.File("a\x1b[2J\x7f" "b.d88"), BuildImage(disks));
  const RunResult r = RunProgram(D88CUT_PATH, {"a\x1b[2J\x7f" "b.d88"}, {dir.path()});
  EXPECT_EQ(r.err, MoreDisksWarning("a\\x1B[2J\\x7Fb.d88"));
#endif
}

}  // namespace
}  // namespace d88test
