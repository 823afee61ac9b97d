// The command line, the open failure, and which disks are reported.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

TEST(CommandLine, ImageThatCannotBeOpenedIsStatus1) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("adir"));
  for (const char* path : {"missing.d88", "adir"}) {
    SCOPED_TRACE(path);
    const RunResult r = RunProgram(D88CUT_PATH, {path}, {dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kCannotOpenLine);
  }
}

TEST(Recognition, EmptyOrUnknownImagesPrintNothing) {
  Disk unknown = MakeFormattedDisk(3);  // sector 3 holds neither text
  Disk wrongSize = MakeDiskA(4);        // signature in a sector of N 2
  FindRecord(wrongSize, 0, 3)->n = 2;
  Disk absent = MakeDiskA(5);
  RemoveRecord(absent, 0, 3);
  const Bytes images[] = {Bytes{}, BuildDisk(unknown), BuildDisk(wrongSize),
                          BuildDisk(absent)};
  for (const Bytes& image : images) {
    TempDir dir;
    const RunResult r = RunOnImage(dir, image);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"image.d88"});
  }
}

TEST(Recognition, ReportsDiskAThenDiskB) {
  TempDir dir;
  const RunResult r = RunOnImage(dir, BuildImage({MakeDiskA(1), MakeDiskB(2)}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines() + kDiskBLine);
  EXPECT_EQ(r.err, "");
}

TEST(Recognition, DiskBAloneIsOnlyReported) {
  TempDir dir;
  const RunResult r = RunOnImage(dir, BuildDisk(MakeDiskB(2)));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskBLine);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"image.d88"});
}

// After a Disk A, g_buffer holds its last cut's data; a following disk whose
// identification sector is short or absent must not pass for Disk A.
TEST(Recognition, LeftoverBytesNeverMakeADiskA) {
  Disk first = MakeDiskA(1);
  Patch(FindRecord(first, 70, 5)->data, 0, DiskASignature());  // POCO, cut last
  Disk shortId = MakeDiskA(6);
  FindRecord(shortId, 0, 3)->data.resize(100);
  Disk noId = MakeDiskA(7);
  RemoveRecord(noId, 0, 3);
  Disk noTrack = MakeDiskA(8);
  noTrack.trackOffsetOverride[0] = 0;
  for (const Disk& second : {shortId, noId, noTrack}) {
    TempDir dir;
    const RunResult r = RunOnImage(dir, BuildImage({first, second}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  }
}

}  // namespace
}  // namespace d88test
