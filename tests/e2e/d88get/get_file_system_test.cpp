// d88get on disks that hold the N88-BASIC file system: every file exactly
// as the builder placed it under its host name, --text up to the end mark,
// a file whose chain is not whole left unwritten with its reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "n88/host_name.h"
#include "tests/support/test_support.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

RunResult RunGet(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88GET_PATH, args, options);
}

TEST(GetFileSystem, WritesExactlyThePlacedFilesOnEveryMedia) {
  for (N88Media media : AllN88Media()) {
    SCOPED_TRACE(ShapeOf(media).name);
    TempDir dir;
    N88DiskBuilder builder(media, 11);
    std::mt19937 random(11);
    builder.AddRandomFiles(random, 12);
    WriteFile(dir.File("image.d88"), BuildDisk(builder.Build(true, 3)));
    std::filesystem::create_directory(dir.File("out"));
    const RunResult r = RunGet(dir, {"-C", "out", "image.d88"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const N88PlacedFile& file : builder.Files()) {
      const std::string host = N88HostName(file.name.data());
      EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/" + host)), file.bytes)) << host;
    }
  }
}

TEST(GetFileSystem, TextEndsAtTheMark) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2DD, N88Craft::kNone);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  const RunResult r = RunGet(dir, {"--text", "image.d88", "C.TXT", "A.BIN"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "C.TXT: written, 8 bytes\nA.BIN: written, " +
                       std::to_string(crafted.files[0].bytes.size()) + " bytes\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("C.TXT")), crafted.files[2].text));
  // Not an ASCII save: whole, whatever --text says.
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("A.BIN")), crafted.files[0].bytes));
}

TEST(GetFileSystem, AFileNotWholeIsNotWrittenAndTheOthersAre) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k1D, N88Craft::kLoop);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  const RunResult r = RunGet(dir, {"image.d88"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "d88get: A.BIN: not written: A.BIN: the chain loops: cluster " +
                       std::to_string(crafted.cluster) + " leads back to cluster " +
                       std::to_string(crafted.value) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("A.BIN")));
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("B.BAS")), crafted.files[1].bytes));
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("C.TXT")), crafted.files[2].bytes));
}

}  // namespace
}  // namespace d88test
