// Crafted disks, one per fault: the fault is a value naming where it is,
// the file it hits is not whole, and every other file still reads exactly.

#include <gtest/gtest.h>

#include <functional>

#include "n88/fault_text.h"
#include "tests/n88/n88_test_support.h"

namespace d88test {
namespace {

// Three files to break: A of three clusters, B of two, C of one.
struct Crafted {
  explicit Crafted(N88Media media) : builder(media, 21) {
    const std::vector<int> free = builder.FreeClusters();
    const int clusterBytes = builder.Shape().clusterSectors * 256;
    auto content = [](std::size_t size, std::uint8_t first) {
      Bytes b(size);
      for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(first + i * 7 + i / 256);
      return b;
    };
    a = builder.AddFile(N88Name("A", "BIN"), 0x01, content(2 * clusterBytes + 300, 1),
                        {free[9], free[3], free[6]});
    b = builder.AddFile(N88Name("B", "BAS"), 0x80, content(clusterBytes + 1, 2),
                        {free[1], free[7]});
    c = builder.AddAsciiFile(N88Name("C", "TXT"), "10 END\r\n", {free[2]});
    spare = free[12];
  }
  // A change the three copies agree on.
  void SetFat(int cluster, int value) {
    for (int copy = 0; copy < 3; ++copy) {
      builder.Fat(copy)[static_cast<std::size_t>(cluster)] = static_cast<std::uint8_t>(value);
    }
  }
  void SetStart(int entry, int value) {
    builder.Directory()[static_cast<std::size_t>(entry) * 16 + 10] =
        static_cast<std::uint8_t>(value);
  }
  N88DiskBuilder builder;
  N88PlacedFile a, b, c;
  int spare = 0;
};

struct FaultCase {
  const char* what;
  std::function<void(Crafted&)> edit;             // before Build
  std::function<void(Crafted&, Disk&)> editDisk;  // after it
  N88FaultKind kind;
  std::function<N88Fault(const Crafted&)> expected;  // the fields that matter
  std::vector<int> broken;                           // entries not whole
};

N88Fault Expect(N88FaultKind kind, int entry, int cluster = -1, int value = -1) {
  N88Fault f{};
  f.kind = kind;
  f.entry = entry;
  f.cluster = cluster;
  f.value = value;
  return f;
}

const std::vector<FaultCase>& FaultCases() {
  static const std::vector<FaultCase> kCases = {
      {"loop",
       [](Crafted& d) { d.SetFat(d.a.chain[2], d.a.chain[1]); },
       nullptr,
       N88FaultKind::kLoop,
       [](const Crafted& d) { return Expect(N88FaultKind::kLoop, 0, d.a.chain[2], d.a.chain[1]); },
       {0}},
      {"past the cluster count",
       [](Crafted& d) { d.SetFat(d.a.chain[1], d.builder.Shape().clusters); },
       nullptr,
       N88FaultKind::kPastClusterCount,
       [](const Crafted& d) {
         return Expect(N88FaultKind::kPastClusterCount, 0, d.a.chain[1],
                       d.builder.Shape().clusters);
       },
       {0}},
      {"start past the cluster count",
       [](Crafted& d) { d.SetStart(1, 0xB0); },
       nullptr,
       N88FaultKind::kPastClusterCount,
       [](const Crafted&) { return Expect(N88FaultKind::kPastClusterCount, 1, -1, 0xB0); },
       {1}},
      {"into a free cluster",
       [](Crafted& d) { d.SetFat(d.b.chain[0], d.spare); },
       nullptr,
       N88FaultKind::kIntoFree,
       [](const Crafted& d) { return Expect(N88FaultKind::kIntoFree, 1, d.b.chain[0], d.spare); },
       {1}},
      {"start in a free cluster",
       [](Crafted& d) { d.SetStart(2, d.spare); },
       nullptr,
       N88FaultKind::kIntoFree,
       [](const Crafted& d) { return Expect(N88FaultKind::kIntoFree, 2, -1, d.spare); },
       {2}},
      {"into a reserved cluster",
       [](Crafted& d) { d.SetFat(d.a.chain[0], d.builder.Shape().reserved.back()); },
       nullptr,
       N88FaultKind::kIntoReserved,
       [](const Crafted& d) {
         return Expect(N88FaultKind::kIntoReserved, 0, d.a.chain[0],
                       d.builder.Shape().reserved.back());
       },
       {0}},
      {"last code above the cluster's sectors",
       [](Crafted& d) { d.SetFat(d.c.chain[0], 0xC1 + d.builder.Shape().clusterSectors); },
       nullptr,
       N88FaultKind::kLastCodeTooLarge,
       [](const Crafted& d) {
         return Expect(N88FaultKind::kLastCodeTooLarge, 2, d.c.chain[0],
                       0xC1 + d.builder.Shape().clusterSectors);
       },
       {2}},
      {"start is a last code",
       [](Crafted& d) { d.SetStart(0, 0xC3); },
       nullptr,
       N88FaultKind::kStartIsLastCode,
       [](const Crafted&) { return Expect(N88FaultKind::kStartIsLastCode, 0, -1, 0xC3); },
       {0}},
      // B's first cluster leads into A's second: both read A's tail.
      {"shared cluster",
       [](Crafted& d) { d.SetFat(d.b.chain[0], d.a.chain[1]); },
       nullptr,
       N88FaultKind::kSharedCluster,
       [](const Crafted& d) { return Expect(N88FaultKind::kSharedCluster, 0, d.a.chain[1]); },
       {0, 1}},
      {"missing sector",
       nullptr,
       [](Crafted& d, Disk& disk) { RemoveRecord(disk, d.a.sectors[5].track, d.a.sectors[5].r); },
       N88FaultKind::kSectorMissing,
       [](const Crafted& d) {
         N88Fault f = Expect(N88FaultKind::kSectorMissing, 0, d.a.chain[0]);
         f.sector = {d.a.sectors[5].track, d.a.sectors[5].c, d.a.sectors[5].h, d.a.sectors[5].r, 1};
         return f;
       },
       {0}},
      {"short sector",
       nullptr,
       [](Crafted& d, Disk& disk) {
         FindRecord(disk, d.b.sectors.back().track, d.b.sectors.back().r)->data.resize(128);
       },
       N88FaultKind::kSectorShort,
       [](const Crafted& d) {
         N88Fault f = Expect(N88FaultKind::kSectorShort, 1, d.b.chain[1]);
         f.sector = {d.b.sectors.back().track, d.b.sectors.back().c, d.b.sectors.back().h,
                     d.b.sectors.back().r, 1};
         f.held = 128;
         return f;
       },
       {1}},
      // A used entry after the never-used one: the machine stops before it.
      {"entry after the directory's end",
       [](Crafted& d) {
         d.builder.SetNextEntry(d.builder.NextEntry() + 1);
         d.builder.AddFile(N88Name("LATE", ""), 0x01, Bytes(10, 1), {d.spare});
       },
       nullptr,
       N88FaultKind::kEntryAfterEnd,
       [](const Crafted&) { return Expect(N88FaultKind::kEntryAfterEnd, 4); },
       {}},
      {"two entries of one host name",
       [](Crafted& d) { d.builder.AddFile(N88Name("A", "BIN"), 0x01, Bytes(10, 1), {d.spare}); },
       nullptr,
       N88FaultKind::kSameHostName,
       [](const Crafted&) {
         N88Fault f = Expect(N88FaultKind::kSameHostName, 0);
         f.otherEntry = 3;
         return f;
       },
       {}},
      {"names told apart by case alone",
       [](Crafted& d) { d.builder.AddFile(N88Name("b", "bas"), 0x01, Bytes(10, 1), {d.spare}); },
       nullptr,
       N88FaultKind::kSameHostName,
       [](const Crafted&) {
         N88Fault f = Expect(N88FaultKind::kSameHostName, 1);
         f.otherEntry = 3;
         return f;
       },
       {}},
      {"directory sector missing",
       nullptr,
       [](Crafted& d, Disk& disk) { RemoveRecord(disk, d.builder.SystemTrack(), 1); },
       N88FaultKind::kDirectorySector,
       [](const Crafted& d) {
         N88Fault f = Expect(N88FaultKind::kDirectorySector, -1);
         f.sector = {d.builder.SystemTrack(), d.builder.Shape().systemCylinder,
                     d.builder.Shape().systemHead, 1, 1};
         return f;
       },
       {}},
  };
  return kCases;
}

class FaultTest : public ::testing::TestWithParam<N88Media> {};

TEST_P(FaultTest, EachFaultIsSaidAndMakesNoWrongFile) {
  for (const FaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.what);
    Crafted crafted(GetParam());
    if (c.edit) c.edit(crafted);
    Disk built = crafted.builder.Build();
    if (c.editDisk) c.editDisk(crafted, built);
    OpenedDisk disk(built);
    const N88FileSystem fs = disk.Read();
    ASSERT_TRUE(fs.Present());
    ASSERT_EQ(fs.faults.size(), 1u) << N88FaultText(fs.faults.back(), fs);
    const N88Fault& got = fs.faults[0];
    const N88Fault want = c.expected(crafted);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.entry, want.entry);
    EXPECT_EQ(got.cluster, want.cluster);
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.held, want.held);
    if (want.otherEntry >= 0) {
      EXPECT_EQ(got.otherEntry, want.otherEntry);
    }
    if (want.sector.r != 0) {
      EXPECT_TRUE(got.sector == want.sector) << N88SectorText(got.sector);
    }
    // Every file listed is whole unless the fault hits it, and a whole one
    // reads exactly what was placed.
    const N88PlacedFile* placed[] = {&crafted.a, &crafted.b, &crafted.c};
    for (const N88File& file : fs.files) {
      SCOPED_TRACE(file.hostName);
      const bool broken = std::find(c.broken.begin(), c.broken.end(), file.entry) != c.broken.end();
      EXPECT_EQ(file.whole, !broken);
      if (file.whole && file.entry < 3) {
        EXPECT_EQ(disk.FileBytes(file), placed[file.entry]->bytes);
      }
    }
  }
}

TEST_P(FaultTest, FatCopiesThatDifferAreSaidAndTheFirstIsUsed) {
  Crafted crafted(GetParam());
  crafted.builder.Fat(1)[static_cast<std::size_t>(crafted.a.chain[0])] = 0xFF;
  crafted.builder.Fat(2)[static_cast<std::size_t>(crafted.spare)] = 0xC1;
  crafted.builder.Fat(2)[static_cast<std::size_t>(crafted.b.chain[1])] = 0xC2;
  OpenedDisk disk(crafted.builder.Build());
  const N88FileSystem fs = disk.Read();
  ASSERT_EQ(fs.faults.size(), 3u);
  const std::vector<int> both = {std::min(crafted.spare, crafted.b.chain[1]),
                                 std::max(crafted.spare, crafted.b.chain[1])};
  struct Pair {
    int a, b;
    std::vector<int> clusters;
  };
  std::vector<int> all = both;
  all.push_back(crafted.a.chain[0]);
  std::sort(all.begin(), all.end());
  const Pair pairs[] = {{0, 1, {crafted.a.chain[0]}}, {0, 2, both}, {1, 2, all}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fs.faults[i].kind, N88FaultKind::kFatCopiesDiffer);
    EXPECT_EQ(fs.faults[i].copyA, pairs[i].a);
    EXPECT_EQ(fs.faults[i].copyB, pairs[i].b);
    EXPECT_EQ(fs.faults[i].clusters, pairs[i].clusters);
  }
  ASSERT_EQ(fs.files.size(), 3u);
  for (const N88File& file : fs.files) EXPECT_TRUE(file.whole);
  EXPECT_EQ(disk.FileBytes(fs.files[0]), crafted.a.bytes);
  EXPECT_EQ(disk.FileBytes(fs.files[1]), crafted.b.bytes);
}

INSTANTIATE_TEST_SUITE_P(Media, FaultTest, ::testing::ValuesIn(AllN88Media()), MediaName);

// The words as the tools show them, on a 2D disk whose clusters are known.
TEST(FaultText, Words) {
  N88FileSystem fs;
  fs.layout = N88LayoutOfMedia(0x00);
  N88File game;
  game.entry = 2;
  game.hostName = "GAME.BAS";
  fs.files.push_back(game);
  N88Fault differ{};
  differ.kind = N88FaultKind::kFatCopiesDiffer;
  differ.copyA = 0;
  differ.copyB = 2;
  differ.clusters = {5, 9};
  N88Fault loop{};
  loop.kind = N88FaultKind::kLoop;
  loop.entry = 2;
  loop.cluster = 7;
  loop.value = 3;
  N88Fault past{};
  past.kind = N88FaultKind::kPastClusterCount;
  past.entry = 2;
  past.value = 0xB0;
  N88Fault shortSector{};
  shortSector.kind = N88FaultKind::kSectorShort;
  shortSector.entry = 2;
  shortSector.sector = {37, 18, 1, 4, 1};
  shortSector.held = 128;
  EXPECT_EQ(N88FaultText(differ, fs),
            "FAT copies 1 and 3 differ at clusters 5, 9 (copy 1 is used)");
  EXPECT_EQ(N88FaultText(loop, fs), "GAME.BAS: the chain loops: cluster 7 leads back to cluster 3");
  EXPECT_EQ(N88FaultText(past, fs), "GAME.BAS: its start cluster is 0xB0, past the 160 clusters");
  EXPECT_EQ(N88FaultText(shortSector, fs), "GAME.BAS: sector C 18 H 1 R 4 holds 128 of 256 bytes");
}

}  // namespace
}  // namespace d88test
