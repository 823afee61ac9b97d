// Outputs under a file-size limit that makes their writes fail at different
// points: a file that does not fit leaves no partial file and no temporary
// file, an earlier file of its name stays as it was, and the status is 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

struct Output {
  const char* name;
  int track;
  int sector;
  int size;
};
const Output kOutputs[] = {
    {"PROG1", 0, 2, 14080},   {"PROG2", 67, 5, 12288}, {"NORMAL", 3, 9, 12288},
    {"SASURAI", 42, 1, 12288}, {"POCO", 70, 5, 34816},
};

std::string CannotWrite(const std::string& name) {
  return "d88cut: " + name + ": cannot write: File too large\n";
}

TEST(OutputFault, FileSizeLimitNeverLeavesAPartialFile) {
  const Disk disk = MakeDiskA(1);
  const Bytes image = BuildDisk(disk);
  // Earlier files under some of the names, each unlike what a cut writes.
  const std::map<std::string, Bytes> earlier = {
      {"PROG1", Bytes(100, 0x71)}, {"SASURAI", Bytes(5000, 0x72)}, {"POCO", Bytes(1, 0x73)}};
  // The limit also holds for the captured console streams, so the smallest
  // leaves room for them; the others fail inside a file's first stdio
  // buffer, one byte short of a size, or at a size exactly (which fits).
  for (long limit : {512L, 4095L, 4096L, 12287L, 12288L, 14079L, 14080L, 34815L, 34816L}) {
    SCOPED_TRACE(limit);
    TempDir dir;
    for (const auto& [name, bytes] : earlier) WriteFile(dir.File(name), bytes);
    RunOptions options;
    options.fileSizeLimit = limit;
    const RunResult r = RunOnImage(dir, image, options);

    std::string err;
    std::vector<std::string> names = {"image.d88"};
    for (const Output& o : kOutputs) {
      SCOPED_TRACE(o.name);
      const bool fits = o.size <= limit;
      if (!fits) err += CannotWrite(o.name);
      const auto old = earlier.find(o.name);
      if (fits) {
        EXPECT_TRUE(SameBytes(ReadBack(disk, o.track, o.sector, o.size / kSectorSize),
                              ReadFile(dir.File(o.name))));
      } else if (old != earlier.end()) {
        EXPECT_TRUE(SameBytes(old->second, ReadFile(dir.File(o.name))));
      } else {
        EXPECT_FALSE(fs::exists(dir.File(o.name)));
      }
      if (fits || old != earlier.end()) names.push_back(o.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(r.status, err.empty() ? 0 : 1);
    EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(dir.List(), names);  // nothing partial, no temporary file
  }
}

}  // namespace
}  // namespace d88test
