// Sectors the image marks as not read cleanly (a non-zero status or a deleted
// mark): d88cut still cuts exactly the stored bytes, and says which of a
// file's sectors are marked.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

TEST(MarkedSectors, EachStatusAndDeletedMarkIsNamed) {
  // An unmarked record first: no warning (nullptr).
  std::vector<MarkCase> cases = {{0x00, 0x00, nullptr}};
  cases.insert(cases.end(), std::begin(kMarkCases), std::end(kMarkCases));
  const Disk clean = MakeDiskA(1);
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.words != nullptr ? c.words : "unmarked");
    Disk disk = clean;
    SectorRecord* record = FindRecord(disk, 68, 3);  // PROG2's 15th sector
    record->status = c.status;
    record->deleted = c.deleted;
    TempDir dir;
    const RunResult r = RunOnImage(dir, BuildDisk(disk));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
    EXPECT_EQ(r.err, c.words == nullptr
                         ? std::string()
                         : std::string("d88cut: PROG2: warning: 1 of 48 sectors is marked in the "
                                       "image: track 68 R 3 (C 34 H 0) ") +
                               c.words + "\n");
    ExpectCutFilesOf(dir, clean);
  }
}

TEST(MarkedSectors, ListNamesTheFirstFourAndCountsTheRest) {
  Disk disk = MakeDiskA(1);
  FindRecord(disk, 68, 3)->status = 0xB0;
  FindRecord(disk, 68, 4)->deleted = 0x10;
  for (int r = 1; r <= 5; ++r) FindRecord(disk, 43, r)->status = 0xB0;  // SASURAI
  FindRecord(disk, 20, 1)->status = 0xB0;  // no file reads track 20
  TempDir dir;
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err,
            "d88cut: PROG2: warning: 2 of 48 sectors are marked in the image: track 68 R 3"
            " (C 34 H 0) data CRC error (0xB0), track 68 R 4 (C 34 H 0) deleted data\n"
            "d88cut: SASURAI: warning: 5 of 48 sectors are marked in the image: track 43 R 1"
            " (C 21 H 1) data CRC error (0xB0), track 43 R 2 (C 21 H 1) data CRC error (0xB0),"
            " track 43 R 3 (C 21 H 1) data CRC error (0xB0), track 43 R 4 (C 21 H 1) data CRC"
            " error (0xB0), +1 more\n");
  ExpectCutFilesOf(dir, MakeDiskA(1));
}

// Four marked sectors are all named; there is no rest to count.
TEST(MarkedSectors, ExactlyFourAreNamedWithoutACount) {
  Disk disk = MakeDiskA(1);
  for (int r = 1; r <= 4; ++r) FindRecord(disk, 43, r)->status = 0xB0;  // SASURAI
  TempDir dir;
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "d88cut: SASURAI: warning: 4 of 48 sectors are marked in the image: track 43 R 1"
            " (C 21 H 1) data CRC error (0xB0), track 43 R 2 (C 21 H 1) data CRC error (0xB0),"
            " track 43 R 3 (C 21 H 1) data CRC error (0xB0), track 43 R 4 (C 21 H 1) data CRC"
            " error (0xB0)\n");
  ExpectCutFilesOf(dir, MakeDiskA(1));
}

// A file cut short warns for that and for its marks, each on its own line;
// only the sectors the file holds count.
TEST(MarkedSectors, ShortFileWarnsForBothOnlyOverItsOwnSectors) {
  Disk disk = MakeDiskA(1);
  FindRecord(disk, 68, 2)->status = 0xB0;  // PROG2's 14th sector, in the file
  FindRecord(disk, 68, 3)->data.resize(100);
  FindRecord(disk, 68, 3)->status = 0xB0;  // short: not written, not counted
  TempDir dir;
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "d88cut: PROG2: warning: only 3584 of 12288 bytes could be read\n"
            "d88cut: PROG2: warning: 1 of 14 sectors is marked in the image: track 68 R 2"
            " (C 34 H 0) data CRC error (0xB0)\n");
}

// The cut reads the first record with an ID; a later duplicate's marks are
// not the file's, and the first's are.
TEST(MarkedSectors, OnlyTheRecordTheCutReadCounts) {
  for (const bool firstMarked : {false, true}) {
    SCOPED_TRACE(firstMarked ? "first marked" : "second marked");
    Disk disk = MakeDiskA(1);
    DuplicateRecord(disk, 68, 3, 99);
    auto& side = disk.tracks.at(68).records;
    side[firstMarked ? 2 : 3].status = 0xB0;  // R 3, then its duplicate
    TempDir dir;
    const RunResult r = RunOnImage(dir, BuildDisk(disk));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, firstMarked ? "d88cut: PROG2: warning: 1 of 48 sectors is marked in the"
                                   " image: track 68 R 3 (C 34 H 0) data CRC error (0xB0)\n"
                                 : "");
    ExpectCutFilesOf(dir, MakeDiskA(1));
  }
}

}  // namespace
}  // namespace d88test
