// The built d88info's cut rows of a damaged Disk A, checked against what
// d88cut then does on the same image.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

// Every row of a damaged Disk A is explained, and d88cut then does exactly
// what the explanation says.
TEST(InfoCutRows, DamagedDiskAExplainsEveryShortCut) {
  Disk disk = DamagedDiskA();
  DuplicateRecord(disk, 43, 6, 99);  // SASURAI's 22nd sector's ID twice
  // NORMAL's first R again, of another size: not the ID the cut looks up.
  DuplicateRecord(disk, 3, 9, 98);
  disk.tracks.at(3).records[9].n = 2;
  const Bytes image = BuildDisk(disk);

  TempDir dir;
  const RunResult r = RunInfo(dir, image);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(WithoutDigests(r.out),
            "disks: 1\n" +
                DiskBlock(0, 0, "SYNTH1", "2D (0x00)", image.size(), 80, "Disk A",
                          kFormattedRecords - 2 + 2, kFormattedPayload - 2 * 256 - 156 + 2 * 256) +
                "  cut rows, as d88cut reads them:\n" +
                WholeRow("    PROG1    from track  0 R  2:  55 of  55 sectors", 14080) +
                WholeRow("    PROG2    from track 67 R  5:  14 of  48 sectors; stops at track"
                         " 68 R 3 (C 34 H 0): not found; d88cut writes 3584 of 12288 bytes",
                         3584) +
                WholeRow("    NORMAL   from track  3 R  9:  14 of  48 sectors; stops at track"
                         " 4 R 7 (C 2 H 0): holds 100 of 256 bytes; d88cut writes 3584 of"
                         " 12288 bytes",
                         3584) +
                WholeRow("    SASURAI  from track 42 R  1:  48 of  48 sectors; duplicate ID,"
                         " the first record is read: track 43 R 6 x2",
                         12288) +
                "    POCO     from track 70 R  5:   0 of 136 sectors; stops at track 70 R 5"
                " (C 35 H 0): not found; d88cut skips it\n"
                "             writes nothing\n");

  const RunResult cut = RunProgram(D88CUT_PATH, {"image.d88"}, {dir.path()});
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out, kDiskALine + CuttingLine("PROG1") + CuttingLine("PROG2") +
                         CuttingLine("NORMAL") + CuttingLine("SASURAI"));
  EXPECT_EQ(cut.err,
            "d88cut: PROG2: warning: only 3584 of 12288 bytes could be read\n"
            "d88cut: NORMAL: warning: only 3584 of 12288 bytes could be read\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("POCO")));
  EXPECT_TRUE(SameBytes(ReadBack(disk, 42, 1, 48), ReadFile(dir.File("SASURAI"))));

  const RunResult listed = RunInfo(dir, image, {"-t"});
  EXPECT_EQ(listed.status, 0);
  for (const char* line : {
           "        4  2/0           16  1-16     1  data length not 128 << N: R 7 has 100\n",
           "       43  21/1          17  1-16     1  duplicate ID 21/1/6/1 x2\n",
           "       68  34/0          15  1-16     1  no R 3\n",
           "       70  35/0          15  1-16     1  no R 5\n",
       }) {
    EXPECT_NE(listed.out.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace d88test
