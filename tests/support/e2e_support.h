#ifndef TESTS_SUPPORT_E2E_SUPPORT_H_
#define TESTS_SUPPORT_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88cut.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace d88test {

// The tool's console texts, as Shift_JIS bytes.
inline const std::string kDiskALine =
    FromHex("4469736b20412082f094468eaf82b582dc82b582bd2e0a");  // Disk A を認識しました.
inline const std::string kDiskBLine =
    FromHex("4469736b20422082f094468eaf82b582dc82b582bd2e0a");  // Disk B を認識しました.
inline const std::string kCannotOpenLine = FromHex(
    "837483408343838b82f08349815b8376839382c582ab82dc82b982f12e0a");  // ファイルをオープンできません.

inline std::string CuttingLine(const std::string& name) { return "cutting ... " + name + "\n"; }

// The warning when the image's directory goes on past its 64 entries.
inline std::string MoreDisksWarning(const std::string& image = "image.d88") {
  return "d88cut: " + image +
         ": warning: the image lists more than 64 disks; only the first 64 were read\n";
}

// Disk A's five files as the tests expect them, in cut order, written out
// here rather than taken from the tool so that a wrong row shows.
struct CutRow {
  const char* name;
  int track;
  int sector;
  int size;
};
inline const CutRow kCutRows[] = {
    {"PROG1", 0, 2, 14080},   {"PROG2", 67, 5, 12288}, {"NORMAL", 3, 9, 12288},
    {"SASURAI", 42, 1, 12288}, {"POCO", 70, 5, 34816},
};

// The five cutting lines in table order.
inline std::string AllCuttingLines() {
  std::string lines;
  for (const CutRow& row : kCutRows) lines += CuttingLine(row.name);
  return lines;
}

// The bytes of `row`'s file cut whole from `disk`.
inline Bytes ExpectedFile(const Disk& disk, const CutRow& row) {
  return ReadBack(disk, row.track, row.sector, row.size / kSectorSize);
}

// The five files by name, each cut whole from `disk`.
inline std::map<std::string, Bytes> WholeFiles(const Disk& disk) {
  std::map<std::string, Bytes> files;
  for (const CutRow& row : kCutRows) files[row.name] = ExpectedFile(disk, row);
  return files;
}

// What a directory holds after a whole cut of image.d88 in it.
inline const std::vector<std::string> kNamesAfterCut = {"NORMAL", "POCO",    "PROG1",
                                                        "PROG2",  "SASURAI", "image.d88"};

// Each of the five files in `dir` holds exactly its sectors of `disk`.
inline void ExpectCutFilesOf(const TempDir& dir, const Disk& disk) {
  for (const CutRow& row : kCutRows) {
    SCOPED_TRACE(row.name);
    const Bytes got = ReadFile(dir.File(row.name));
    EXPECT_EQ(got.size(), static_cast<std::size_t>(row.size));
    EXPECT_TRUE(SameBytes(ExpectedFile(disk, row), got));
  }
}

// Whatever `dir` holds besides image.d88 is one of the `whole` files, whole:
// an interrupted run leaves no temporary or partial file.
inline void ExpectOnlyWholeFiles(const TempDir& dir,
                                 const std::map<std::string, Bytes>& whole) {
  for (const std::string& name : dir.List()) {
    if (name == "image.d88") continue;
    const auto want = whole.find(name);
    ASSERT_NE(want, whole.end()) << "left behind: " << name;
    EXPECT_TRUE(SameBytes(want->second, ReadFile(dir.File(name)))) << name;
  }
}

// A record's status and deleted mark, and the words both tools give them.
struct MarkCase {
  std::uint8_t status;
  std::uint8_t deleted;
  const char* words;
};
inline const MarkCase kMarkCases[] = {
    {0xB0, 0x00, "data CRC error (0xB0)"},
    {0xA0, 0x00, "ID CRC error (0xA0)"},
    {0xE0, 0x00, "no address mark (0xE0)"},
    {0xF0, 0x00, "no data mark (0xF0)"},
    {0x10, 0x00, "deleted data (0x10)"},
    {0x37, 0x00, "status 0x37"},
    {0x00, 0x10, "deleted data"},
    {0x00, 0x01, "deleted mark 0x01"},
    // A drive that read deleted data says so in both bytes: said once.
    {0x10, 0x10, "deleted data (0x10)"},
    {0xB0, 0x10, "data CRC error (0xB0) and deleted data"},
};

// Writes the image into `dir` as image.d88 and runs d88cut on it there.
inline RunResult RunOnImage(const TempDir& dir, const Bytes& image,
                            RunOptions options = {}) {
  WriteFile(dir.File("image.d88"), image);
  options.cwd = dir.path();
  return RunProgram(D88CUT_PATH, {"image.d88"}, options);
}

}  // namespace d88test

#endif  // TESTS_SUPPORT_E2E_SUPPORT_H_
