#ifndef TESTS_E2E_SUPPORT_H_
#define TESTS_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88cut.

#include <string>
#include <vector>

#include "tests/test_support.h"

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

// Each of the five files in `dir` holds exactly its sectors of `disk`.
inline void ExpectCutFilesOf(const TempDir& dir, const Disk& disk) {
  for (const CutRow& row : kCutRows) {
    EXPECT_TRUE(SameBytes(ReadBack(disk, row.track, row.sector, row.size / kSectorSize),
                          ReadFile(dir.File(row.name))))
        << row.name;
  }
}

// Writes the image into `dir` as image.d88 and runs d88cut on it there.
inline RunResult RunOnImage(const TempDir& dir, const Bytes& image,
                            RunOptions options = {}) {
  WriteFile(dir.File("image.d88"), image);
  options.cwd = dir.path();
  return RunProgram(D88CUT_PATH, {"image.d88"}, options);
}

}  // namespace d88test

#endif  // TESTS_E2E_SUPPORT_H_
