// CutRow's outcome: a file written whole or short, nothing read, or an output
// that could not be put in place; and the lines that say so.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "d88/d88_image.h"
#include "d88cut/cut_file.h"
#include "d88cut/globals.h"
#include "gamedisk/game_table.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

// Shown by name in a failure, found by argument lookup beside the type.
inline void PrintTo(CutOutcome outcome, std::ostream* os) {
  static const char* const kNames[] = {"kNotFound", "kWritten", "kShort", "kWriteFailed"};
  *os << kNames[static_cast<int>(outcome)];
}

namespace d88test {
namespace {

constexpr int kBufferSize = 0x50000;
unsigned char buffer[kBufferSize];

// A file of 256-byte sectors, R 1 to 16, as Disk A's are.
DiskFile Row(const char* name, int track, int r, int size) {
  return FileFrom(name, track, r, size, SectorLayout{1, 16, 1});
}

// A file larger than the tool's buffer would be skipped as unreadable.
TEST(CutAllFiles, EveryFileOfDiskAFitsTheToolsBuffer) {
  EXPECT_LE(GameDiskA().LargestRead(), kDataBufferSize);
}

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

TEST(CutRow, OutcomeSaysWhetherAFileWasWrittenWholeOrShort) {
  GappedDiskA gapped;
  ASSERT_TRUE(gapped.ready);
  std::filesystem::create_directory(gapped.dir.File("TAKEN"));
  struct RowCase {
    DiskFile row;
    CutOutcome outcome;
    int sectorsWritten;  // from the row's start
    const char* err;
  };
  const RowCase cases[] = {
      {Row("WHOLE", 1, 1, 16 * 256), CutOutcome::kWritten, 16, ""},
      // 35 sectors from track 0 R 1, then the gap.
      {Row("SHORT", 0, 1, 48 * 256), CutOutcome::kShort, 35,
       "d88cut: SHORT: warning: only 8960 of 12288 bytes could be read\n"},
      {Row("MISSING", 2, 4, 256), CutOutcome::kNotFound, 0, ""},
      {Row("TAKEN", 1, 1, 256), CutOutcome::kWriteFailed, 0, nullptr},
      {Row("HUGE", 0, 1, kBufferSize + 1), CutOutcome::kNotFound, 0, ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.row.name);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CutOutcome outcome = CutRow(gapped.image, buffer, kBufferSize, c.row);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome, c.outcome);
    const bool cut = outcome != CutOutcome::kNotFound;
    EXPECT_EQ(out, cut ? "cutting ... " + std::string(c.row.name) + "\n" : "");
    if (c.err != nullptr) {
      EXPECT_EQ(err, c.err);
    }
    if (c.sectorsWritten > 0) {
      EXPECT_TRUE(SameBytes(ReadBack(gapped.disk, c.row.Start().track, c.row.Start().r, c.sectorsWritten),
                            ReadFile(gapped.dir.File(c.row.name.c_str()))));
    }
  }
  EXPECT_EQ(gapped.dir.List(),
            (std::vector<std::string>{"SHORT", "TAKEN", "WHOLE", "image.d88"}));
}

}  // namespace
}  // namespace d88test
