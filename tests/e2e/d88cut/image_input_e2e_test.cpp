// Images that never end, and images whose directory goes on past 64 disks
// (pipes and FIFOs as the image: native_process_e2e_test.cpp).

#include <gtest/gtest.h>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

// Not built for Windows: it has no /dev/zero to name as the image.
#ifndef _WIN32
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
