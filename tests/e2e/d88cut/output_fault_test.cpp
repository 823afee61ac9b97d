// Outputs under a file-size limit that makes their writes fail at different
// points: a file that does not fit leaves no partial file and no temporary
// file, an earlier file of its name stays as it was, and the status is 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

std::string CannotWrite(const std::string& name) {
  return "d88cut: " + name + ": cannot write: File too large\n";
}

TEST(OutputFault, FileSizeLimitNeverLeavesAPartialFile) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "no file-size limit on Windows";
  const Bytes image = BuildDisk(MakeDiskA(1));
  // The files as a run without a limit writes them; the cut tests check
  // their bytes.
  const std::vector<std::string> cutOrder = {"PROG1", "PROG2", "NORMAL", "SASURAI", "POCO"};
  std::map<std::string, Bytes> whole;
  {
    TempDir unlimited;
    ASSERT_EQ(RunOnImage(unlimited, image).status, 0);
    for (const std::string& name : cutOrder) whole[name] = ReadFile(unlimited.File(name));
  }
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
    for (const std::string& name : cutOrder) {
      SCOPED_TRACE(name);
      const bool fits = static_cast<long>(whole[name].size()) <= limit;
      if (!fits) err += CannotWrite(name);
      const auto old = earlier.find(name);
      if (fits) {
        EXPECT_TRUE(SameBytes(whole[name], ReadFile(dir.File(name))));
      } else if (old != earlier.end()) {
        EXPECT_TRUE(SameBytes(old->second, ReadFile(dir.File(name))));
      } else {
        EXPECT_FALSE(fs::exists(dir.File(name)));
      }
      if (fits || old != earlier.end()) names.push_back(name);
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
