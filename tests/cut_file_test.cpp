// CutFile's result: true when a file was written, whole or short; false when
// nothing could be read or the output could not be put in place. And when a
// read from an offset into the sectors is short.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "d88/d88_image.h"
#include "d88cut/cut_file.h"
#include "tests/image_builder.h"
#include "tests/test_support.h"

// Shown by name in a failure, found by argument lookup beside the type.
inline void PrintTo(CutOutcome outcome, std::ostream* os) {
  static const char* const kNames[] = {"kNotFound", "kWritten", "kShort", "kWriteFailed"};
  *os << kNames[static_cast<int>(outcome)];
}

namespace d88test {
namespace {

constexpr int kBufferSize = 0x50000;
unsigned char buffer[kBufferSize];

// Disk A without track 2 R 4, a gap two sides into a read from track 0, open
// in a reader with its disk selected; its scratch directory is the working
// directory while this lives, since a cut writes its file by bare name.
struct GappedDiskA {
  GappedDiskA() : disk(MakeDiskA(3)), oldCwd(std::filesystem::current_path()) {
    RemoveRecord(disk, 2, 4);
    WriteFile(dir.File("image.d88"), BuildDisk(disk));
    std::error_code ec;
    std::filesystem::current_path(dir.path(), ec);
    ready = !ec && image.Open(dir.File("image.d88").c_str()) && image.SelectDisk(0);
    image.SetSectorRange(1, 16);
  }
  ~GappedDiskA() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
  }

  TempDir dir;
  Disk disk;
  D88Image image;
  std::filesystem::path oldCwd;
  bool ready = false;
};

TEST(CutFile, ResultSaysWhetherAFileWasWritten) {
  GappedDiskA gapped;
  ASSERT_TRUE(gapped.ready);
  const auto cut = [&](const char* name, int track, int c, int h, int r, int size) {
    return CutFile(gapped.image, buffer, kBufferSize, name, track, c, h, r, 1, 0, size);
  };
  std::filesystem::create_directory(gapped.dir.File("TAKEN"));

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool whole = cut("WHOLE", 1, 0, 1, 1, 4096);
  const bool shortened = cut("SHORT", 0, 0, 0, 1, 16 * 256 * 3);
  const bool missing = cut("MISSING", 2, 1, 0, 4, 256);
  const bool unwritable = cut("TAKEN", 1, 0, 1, 1, 256);
  const bool tooLarge = cut("HUGE", 0, 0, 0, 1, kBufferSize + 1);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();

  EXPECT_TRUE(whole);
  EXPECT_TRUE(shortened);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(unwritable);
  EXPECT_FALSE(tooLarge);
  EXPECT_TRUE(SameBytes(ReadBack(gapped.disk, 1, 1, 16), ReadFile(gapped.dir.File("WHOLE"))));
  EXPECT_TRUE(
      SameBytes(ReadBack(gapped.disk, 0, 1, 16 * 2 + 3), ReadFile(gapped.dir.File("SHORT"))));
  EXPECT_EQ(gapped.dir.List(),
            (std::vector<std::string>{"SHORT", "TAKEN", "WHOLE", "image.d88"}));
}

// With an offset the read asks for offset + size bytes: one that stops
// short of that is short even when it got `size` bytes or more.
TEST(CutFile, ReadFromAnOffsetIsShortWhenItStopsBeforeOffsetPlusSize) {
  GappedDiskA gapped;  // 35 sectors from track 0 R 1, then the gap
  ASSERT_TRUE(gapped.ready);
  constexpr int kOffset = 4 * 256;  // the file starts at track 0 R 5
  struct OffsetCase {
    const char* name;
    int size;
    CutOutcome outcome;
    int sectorsWritten;
    const char* err;
  };
  const OffsetCase cases[] = {
      {"WHOLE", 31 * 256, CutOutcome::kWritten, 31, ""},
      // 35 sectors read: more than `size`, fewer than offset + size.
      {"SHORT", 32 * 256, CutOutcome::kShort, 31,
       "d88cut: SHORT: warning: only 7936 of 8192 bytes could be read\n"},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CutOutcome outcome = CutFileWithOutcome(gapped.image, buffer, kBufferSize, c.name, 0,
                                                  0, 0, 1, 1, kOffset, c.size);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(err, c.err);
    EXPECT_TRUE(SameBytes(ReadBack(gapped.disk, 0, 5, c.sectorsWritten),
                          ReadFile(gapped.dir.File(c.name))));
  }
}

}  // namespace
}  // namespace d88test
