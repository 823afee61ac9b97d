// Crafted disks, one per fault: the fault is a value naming where it is,
// the file it hits is not whole, and every other file still reads exactly.

#include <gtest/gtest.h>

#include <algorithm>

#include "n88/fault_text.h"
#include "tests/n88/n88_test_support.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

// Each parameterised test builds a disk for one media, reads it back through OpenedDisk, and
// compares the faults, the files' whole flags and their bytes with what was placed. CraftN88Disk
// hands over a disk together with the fault it must cause, and KindOf turns the craft into the
// expected kind. The FAT copy test edits the copies in a builder itself, before Build. The last
// test needs no disk: it fills in faults by hand and checks their words.
N88FaultKind KindOf(N88Craft craft) {
  switch (craft) {
    case N88Craft::kLoop:
      return N88FaultKind::kLoop;
    case N88Craft::kPastClusterCount:
    case N88Craft::kStartPastClusterCount:
      return N88FaultKind::kPastClusterCount;
    case N88Craft::kIntoFree:
    case N88Craft::kStartInFree:
      return N88FaultKind::kIntoFree;
    case N88Craft::kIntoReserved:
      return N88FaultKind::kIntoReserved;
    case N88Craft::kLastCodeTooLarge:
      return N88FaultKind::kLastCodeTooLarge;
    case N88Craft::kStartIsLastCode:
      return N88FaultKind::kStartIsLastCode;
    case N88Craft::kSharedCluster:
      return N88FaultKind::kSharedCluster;
    case N88Craft::kMissingSector:
      return N88FaultKind::kSectorMissing;
    case N88Craft::kShortSector:
      return N88FaultKind::kSectorShort;
    case N88Craft::kEntryAfterEnd:
      return N88FaultKind::kEntryAfterEnd;
    case N88Craft::kSameName:
    case N88Craft::kNamesByCase:
      return N88FaultKind::kSameHostName;
    case N88Craft::kDirectorySectorMissing:
      return N88FaultKind::kDirectorySector;
    // Neither of these has one fault to name: the first disk has none, the second has two, one for
    // each pair of copies that differ. They leave the switch and fail the test that asked.
    case N88Craft::kNone:
    case N88Craft::kFatCopiesDiffer:
      break;
  }
  // ADD_FAILURE does not leave the function, so a value must still be returned; the test is
  // already marked as failed by then.
  ADD_FAILURE() << "no single fault";
  return N88FaultKind::kLoop;
}

class FaultTest : public ::testing::TestWithParam<N88Media> {};

// A craft that yields a second fault fails here as much as one that yields none, so damage in one
// place may not be reported twice.
TEST_P(FaultTest, EachFaultIsSaidAndMakesNoWrongFile) {
  for (N88Craft craft : OneFaultCrafts()) {
    const N88CraftedDisk crafted = CraftN88Disk(GetParam(), craft);
    SCOPED_TRACE(crafted.what);
    OpenedDisk disk(crafted.disk);
    const N88FileSystem fs = disk.Read();
    ASSERT_TRUE(fs.Present());
    ASSERT_EQ(fs.faults.size(), 1u) << N88FaultText(fs.faults.back(), fs);
    const N88Fault& got = fs.faults[0];
    EXPECT_EQ(got.kind, KindOf(craft));
    // These fields are compared for every craft, so one that a fault does not use must hold the
    // same value on both sides.
    EXPECT_EQ(got.entry, crafted.entry);
    EXPECT_EQ(got.cluster, crafted.cluster);
    EXPECT_EQ(got.value, crafted.value);
    EXPECT_EQ(got.held, crafted.held);
    // The fault carries the name itself, since an entry after the end is ignored and has no listed
    // file to take it from.
    if (craft == N88Craft::kEntryAfterEnd) {
      EXPECT_EQ(got.hostName, "LATE");
    }
    // A negative otherEntry means that the craft names no second entry, and the fault's field is
    // then not checked.
    if (crafted.otherEntry >= 0) {
      EXPECT_EQ(got.otherEntry, crafted.otherEntry);
    }
    // R 0 stands for no sector in the crafted disk's description.
    if (crafted.sector.r != 0) {
      EXPECT_TRUE(SameSector(got.sector, crafted.sector)) << N88SectorText(got.sector);
    }
    // Every file listed is whole unless the fault hits it, and a whole one
    // reads exactly what was placed.
    for (const N88File& file : fs.files) {
      SCOPED_TRACE(file.hostName);
      // The broken list holds directory entry numbers, not positions in fs.files.
      const bool broken = std::find(crafted.broken.begin(), crafted.broken.end(), file.entry) !=
                          crafted.broken.end();
      EXPECT_EQ(file.whole, !broken);
      if (broken) {
        // A file that is not whole must give the disk's one fault as its reason, in the same
        // words.
        EXPECT_EQ(N88WhyNotWhole(fs, file), N88FaultText(got, fs));
      }
      // The placed bytes are looked up by entry number, and only for entries 0 to 2.
      if (file.whole && file.entry < 3) {
        EXPECT_EQ(disk.FileBytes(file), crafted.files[static_cast<std::size_t>(file.entry)].bytes);
      }
    }
  }
}

// The tools' tests take these two disks too: the three files whole, once
// with no fault and once with the third FAT copy apart from the other two.
TEST_P(FaultTest, CraftedDisksWithoutABrokenFile) {
  const N88CraftedDisk none = CraftN88Disk(GetParam(), N88Craft::kNone);
  const N88CraftedDisk copies = CraftN88Disk(GetParam(), N88Craft::kFatCopiesDiffer);
  OpenedDisk noneDisk(none.disk);
  OpenedDisk copiesDisk(copies.disk);
  const N88FileSystem noneFs = noneDisk.Read();
  const N88FileSystem copiesFs = copiesDisk.Read();
  EXPECT_TRUE(noneFs.faults.empty());
  // Three copies make three pairs. Copies 0 and 1 agree, so only 0 with 2 and 1 with 2 are
  // reported, and copyB is 2 in both.
  ASSERT_EQ(copiesFs.faults.size(), 2u);
  for (const N88Fault& fault : copiesFs.faults) {
    EXPECT_EQ(fault.copyB, 2);
    EXPECT_EQ(fault.clusters, std::vector<int>{copies.cluster});
  }
  const std::pair<const N88FileSystem*, OpenedDisk*> read[] = {{&noneFs, &noneDisk},
                                                               {&copiesFs, &copiesDisk}};
  for (const auto& [fs, disk] : read) {
    ASSERT_EQ(fs->files.size(), 3u);
    for (const N88File& file : fs->files) {
      EXPECT_TRUE(file.whole);
      // Both disks are held against the files of the faultless one: a third copy that differs may
      // not change a byte.
      EXPECT_EQ(disk->FileBytes(file), none.files[static_cast<std::size_t>(file.entry)].bytes);
    }
  }
}

TEST_P(FaultTest, FatCopiesThatDifferAreSaidAndTheFirstIsUsed) {
  N88DiskBuilder builder(GetParam(), 22);
  const std::vector<int> free = builder.FreeClusters();
  // One byte more than a full cluster, so each file takes two clusters and its last one holds a
  // single sector, coded 0xC1.
  const Bytes content(static_cast<std::size_t>(builder.Shape().clusterSectors) * 256 + 1, 0x3C);
  const N88PlacedFile a = builder.AddFile(N88Name("A", ""), 0x01, content, {free[4], free[2]});
  const N88PlacedFile b = builder.AddFile(N88Name("B", ""), 0x80, content, {free[1], free[3]});
  const int spare = free[9];
  // Copy 0 is left as built, so both files must still read whole. Copy 1 departs from it at one
  // cluster and copy 2 at two others, which gives each pair of copies its own list.
  builder.Fat(1)[static_cast<std::size_t>(a.chain[0])] = 0xFF;
  builder.Fat(2)[static_cast<std::size_t>(spare)] = 0xC1;
  builder.Fat(2)[static_cast<std::size_t>(b.chain[1])] = 0xC2;  // it holds 0xC1
  OpenedDisk disk(builder.Build());
  const N88FileSystem fs = disk.Read();
  ASSERT_EQ(fs.faults.size(), 3u);
  // The expected lists are ascending, whatever order the free clusters came in. If a.chain[0] were
  // 30, spare 12 and b.chain[1] 50, the pairs would give {30}, {12, 50} and {12, 30, 50}.
  const std::vector<int> both = {std::min(spare, b.chain[1]), std::max(spare, b.chain[1])};
  std::vector<int> all = {a.chain[0], spare, b.chain[1]};
  std::sort(all.begin(), all.end());
  struct Pair {
    int a, b;
    std::vector<int> clusters;
  };
  const Pair pairs[] = {{0, 1, {a.chain[0]}}, {0, 2, both}, {1, 2, all}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fs.faults[i].kind, N88FaultKind::kFatCopiesDiffer);
    EXPECT_EQ(fs.faults[i].copyA, pairs[i].a);
    EXPECT_EQ(fs.faults[i].copyB, pairs[i].b);
    EXPECT_EQ(fs.faults[i].clusters, pairs[i].clusters);
  }
  ASSERT_EQ(fs.files.size(), 2u);
  EXPECT_TRUE(fs.files[0].whole && fs.files[1].whole);
  EXPECT_EQ(disk.FileBytes(fs.files[0]), a.bytes);
  EXPECT_EQ(disk.FileBytes(fs.files[1]), b.bytes);
}

// Runs every TEST_P above once for each media, with MediaName supplying the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Media, FaultTest, ::testing::ValuesIn(AllN88Media()), MediaName);

// The words as the tools show them, on a 2D disk whose clusters are known.
TEST(FaultText, Words) {
  N88FileSystem fs;
  fs.layout = N88LayoutOfMedia(0x00);
  N88File game;
  // The faults below find this file by its entry number, 2, though it is the first in fs.files.
  game.entry = 2;
  game.hostName = "GAME.BAS";
  fs.files.push_back(game);
  N88Fault differ{};
  differ.kind = N88FaultKind::kFatCopiesDiffer;
  // Copies count from 0 in the fault and from 1 in the words, so 0 and 2 are shown as 1 and 3.
  differ.copyA = 0;
  differ.copyB = 2;
  differ.clusters = {5, 9};
  N88Fault loop{};
  loop.kind = N88FaultKind::kLoop;
  loop.entry = 2;
  loop.cluster = 7;
  loop.value = 3;
  // No cluster is set here, unlike in the loop fault, and the words then speak of the file's start
  // cluster.
  N88Fault past{};
  past.kind = N88FaultKind::kPastClusterCount;
  past.entry = 2;
  past.value = 0xB0;
  N88Fault shortSector{};
  shortSector.kind = N88FaultKind::kSectorShort;
  shortSector.entry = 2;
  // The first value is the track, 18 * 2 + 1 = 37; the words give only C, H and R.
  shortSector.sector = {37, 18, 1, 4, 1};
  shortSector.held = 128;
  EXPECT_EQ(N88FaultText(differ, fs),
            "FAT copies 1 and 3 differ at clusters 5, 9 (copy 1 is used)");
  EXPECT_EQ(N88FaultText(loop, fs), "GAME.BAS: the chain loops: cluster 7 leads back to cluster 3");
  EXPECT_EQ(N88FaultText(past, fs), "GAME.BAS: its start cluster is 0xB0, past the 160 clusters");
  EXPECT_EQ(N88FaultText(shortSector, fs), "GAME.BAS: sector C 18 H 1 R 4 holds 128 of 256 bytes");
  N88Fault late{};
  late.kind = N88FaultKind::kEntryAfterEnd;
  // No file in fs has entry 6, so the name can come only from the fault.
  late.entry = 6;
  late.hostName = "LATE";
  EXPECT_EQ(N88FaultText(late, fs),
            "LATE (entry 6) stands after the directory's end and is ignored");
}

}  // namespace
}  // namespace d88test
