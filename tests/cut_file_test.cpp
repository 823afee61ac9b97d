// CutFile's result: true when a file was written, whole or short; false when
// nothing could be read or the output could not be put in place.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/image_builder.h"
#include "tests/test_support.h"
#include "tool/cut_file.h"
#include "tool/globals.h"

namespace d88test {
namespace {

TEST(CutFile, ResultSaysWhetherAFileWasWritten) {
  TempDir dir;
  Disk disk = MakeDiskA(3);
  RemoveRecord(disk, 2, 4);  // a gap two sides into a read from track 0
  WriteFile(dir.File("image.d88"), BuildDisk(disk));
  ASSERT_TRUE(g_image.Open(dir.File("image.d88").c_str()));
  ASSERT_TRUE(g_image.SelectDisk(0));
  g_image.SetSectorRange(1, 16);
  std::filesystem::create_directory(dir.File("TAKEN"));

  const std::string oldCwd = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool whole = CutFile("WHOLE", 1, 0, 1, 1, 1, 0, 4096);
  const bool shortened = CutFile("SHORT", 0, 0, 0, 1, 1, 0, 16 * 256 * 3);
  const bool missing = CutFile("MISSING", 2, 1, 0, 4, 1, 0, 256);
  const bool unwritable = CutFile("TAKEN", 1, 0, 1, 1, 1, 0, 256);
  const bool tooLarge = CutFile("HUGE", 0, 0, 0, 1, 1, 0, kDataBufferSize + 1);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(chdir(oldCwd.c_str()), 0);
  g_image.Open(nullptr);

  EXPECT_TRUE(whole);
  EXPECT_TRUE(shortened);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(unwritable);
  EXPECT_FALSE(tooLarge);
  EXPECT_TRUE(SameBytes(ReadBack(disk, 1, 1, 16), ReadFile(dir.File("WHOLE"))));
  EXPECT_TRUE(SameBytes(ReadBack(disk, 0, 1, 16 * 2 + 3), ReadFile(dir.File("SHORT"))));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"SHORT", "TAKEN", "WHOLE", "image.d88"}));
}

}  // namespace
}  // namespace d88test
