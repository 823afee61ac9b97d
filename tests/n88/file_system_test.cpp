// The file system read back: exactly the files the builder placed, on every
// media, and disks that hold none.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "n88/ascii_text.h"
#include "n88/attribute.h"
#include "n88/host_name.h"
#include "tests/n88/n88_test_support.h"

namespace d88test {
namespace {

// Disks are put together with N88DiskBuilder, read through OpenedDisk, and compared with the
// builder's own record of what it placed. The parameterised tests do this on each media for random
// files, a blank disk, deleted entries and the sector count of a last cluster. The absence tests
// go the other way: they spoil a built disk, or take a game disk, and expect a reason and an empty
// file list.
std::vector<int> ChainOf(const N88File& file) { return file.chain; }

class FileSystemTest : public ::testing::TestWithParam<N88Media> {};

// The seed drives the builder, the files and the record order alike, so a failing seed shown in
// the trace gives the same disk again.
TEST_P(FileSystemTest, GivesExactlyThePlacedFiles) {
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    N88DiskBuilder builder(GetParam(), seed);
    std::mt19937 random(static_cast<unsigned>(seed));
    builder.AddRandomFiles(random, 40);
    // Half the disks store their tracks' records out of order.
    OpenedDisk disk(builder.Build(seed % 2 == 0, static_cast<unsigned>(seed)));
    const N88FileSystem fs = disk.Read();
    ASSERT_TRUE(fs.Present());
    EXPECT_TRUE(fs.faults.empty()) << static_cast<int>(fs.faults.front().kind);
    const std::vector<N88PlacedFile>& placed = builder.Files();
    // Keeps the comparison from passing on a disk that took hardly any files.
    ASSERT_GT(placed.size(), 3u);
    ASSERT_EQ(fs.files.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const N88PlacedFile& want = placed[i];
      // Files are matched by position, so the reader must list them in the order they were placed.
      const N88File& got = fs.files[i];
      SCOPED_TRACE(got.hostName);
      // The name is 9 raw bytes with no terminator, so it is compared as a range and not as a C
      // string.
      EXPECT_EQ(Bytes(got.name, got.name + 9), want.name);
      EXPECT_EQ(got.entry, want.entry);
      EXPECT_EQ(got.attribute, want.attribute);
      EXPECT_EQ(got.startCluster, want.chain.front());
      EXPECT_EQ(ChainOf(got), want.chain);
      EXPECT_EQ(got.lastSectors, want.lastSectors);
      EXPECT_TRUE(got.whole);
      ASSERT_EQ(got.sectors.size(), want.sectors.size());
      for (std::size_t s = 0; s < want.sectors.size(); ++s) {
        EXPECT_TRUE(SameSector(got.sectors[s], want.sectors[s])) << "sector " << s;
      }
      // Size counts whole sectors, and the placed bytes are likewise filled up to the end of the
      // last one.
      EXPECT_EQ(got.Size(), static_cast<std::int64_t>(want.bytes.size()));
      const Bytes bytes = disk.FileBytes(got);
      EXPECT_EQ(bytes, want.bytes);
      if (N88IsAscii(got.attribute)) {
        // The text may end before its last sector does, so its length comes from the bytes and not
        // from Size.
        EXPECT_EQ(N88TextLength(bytes.data(), bytes.size()), want.text.size());
      }
      // The host name stands on every system and leads back to the bytes.
      EXPECT_EQ(got.hostName.find_first_of("/\\:*?\"<>|"), std::string::npos);
      unsigned char back[9];
      ASSERT_TRUE(N88NameOfHostName(got.hostName, back));
      EXPECT_EQ(std::memcmp(back, got.name, 9), 0);
    }
  }
}

TEST_P(FileSystemTest, BlankDiskHoldsNoFiles) {
  N88DiskBuilder builder(GetParam(), 7);
  OpenedDisk disk(builder.Build());
  const N88FileSystem fs = disk.Read();
  ASSERT_TRUE(fs.Present());
  // The std::string makes this a comparison of characters; two plain pointers would be compared as
  // addresses.
  EXPECT_EQ(fs.layout->geometry->name, std::string(builder.Shape().name));
  EXPECT_TRUE(fs.files.empty());
  EXPECT_TRUE(fs.faults.empty());
  // The FAT read back holds one value for each cluster.
  EXPECT_EQ(fs.fat.size(), static_cast<std::size_t>(builder.Shape().clusters));
}

TEST_P(FileSystemTest, DeletedEntriesAreCountedNotListed) {
  N88DiskBuilder builder(GetParam(), 8);
  const std::vector<int> free = builder.FreeClusters();
  builder.AddDeletedEntry(N88Name("GONE", "BAS"), free[0]);
  builder.AddAsciiFile(N88Name("KEPT", ""), "10 PRINT\r\n", {free[1]});
  // This deleted entry starts at the cluster KEPT owns. A reader that still followed it would find
  // a shared cluster, so the empty fault list below shows that it does not.
  builder.AddDeletedEntry(N88Name("GONE2", ""), free[1]);
  OpenedDisk disk(builder.Build());
  const N88FileSystem fs = disk.Read();
  ASSERT_EQ(fs.files.size(), 1u);
  EXPECT_EQ(fs.files[0].hostName, "KEPT");
  // Entry numbers count deleted entries too: GONE holds 0, so KEPT is 1.
  EXPECT_EQ(fs.files[0].entry, 1);
  EXPECT_EQ(fs.deletedEntries, 2);
  EXPECT_TRUE(fs.faults.empty());
}

// A last cluster of 0xC0 + n holds n sectors of the file, whichever n.
TEST_P(FileSystemTest, LastClusterCountsItsSectors) {
  const int clusterSectors = ShapeOf(GetParam()).clusterSectors;
  // The smallest count, one short of a full cluster, and a full cluster.
  for (int used : {1, clusterSectors - 1, clusterSectors}) {
    N88DiskBuilder builder(GetParam(), 9);
    const std::vector<int> free = builder.FreeClusters();
    // Ten bytes short of full sectors, yet no sector fewer. With 8 sectors a cluster and used 1
    // this is 9 * 256 - 10 = 2294 bytes, which fill one cluster and take one sector of the next;
    // Size must then say 2304.
    const Bytes content(static_cast<std::size_t>(clusterSectors + used) * 256 - 10, 0x41);
    const N88PlacedFile placed =
        builder.AddFile(N88Name("M", "BIN"), 0x01, content, {free[5], free[2]});
    OpenedDisk disk(builder.Build());
    const N88FileSystem fs = disk.Read();
    ASSERT_EQ(fs.files.size(), 1u);
    EXPECT_EQ(fs.files[0].lastSectors, used);
    EXPECT_EQ(fs.files[0].Size(), static_cast<std::int64_t>(clusterSectors + used) * 256);
    EXPECT_EQ(disk.FileBytes(fs.files[0]), placed.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Media, FileSystemTest, ::testing::ValuesIn(AllN88Media()), MediaName);

// Disks that do not hold the file system are said to hold none, whatever
// their bytes: never guessed.
TEST(FileSystemAbsence, EachReason) {
  struct Case {
    const char* what;
    N88Media media;
    // A plain function pointer, so the lambdas below can capture nothing. They change the built
    // Disk and use the builder only to find the system track and the FAT.
    void (*edit)(N88DiskBuilder&, Disk&);
    N88Absence absence;
  };
  const Case cases[] = {
      {"1DD media", N88Media::k2DD, [](N88DiskBuilder&, Disk& d) { d.mediaType = 0x40; },
       N88Absence::kMedia},
      {"2HD tracks under a 2D header", N88Media::k2HD,
       [](N88DiskBuilder&, Disk& d) { d.mediaType = 0x00; }, N88Absence::kGeometry},
      {"no system track", N88Media::k2D,
       [](N88DiskBuilder& b, Disk& d) { d.tracks.erase(b.SystemTrack()); }, N88Absence::kGeometry},
      {"1024-byte sector on the system track", N88Media::k2D,
       [](N88DiskBuilder& b, Disk& d) { FindRecord(d, b.SystemTrack(), 13)->n = 3; },
       N88Absence::kGeometry},
      {"third FAT copy missing", N88Media::k1D,
       [](N88DiskBuilder& b, Disk& d) { RemoveRecord(d, b.SystemTrack(), 16); },
       N88Absence::kFatSector},
      {"first FAT copy short", N88Media::k2DD,
       [](N88DiskBuilder& b, Disk& d) { FindRecord(d, b.SystemTrack(), 14)->data.resize(255); },
       N88Absence::kFatSector},
      {"reserved cluster free in the copy used", N88Media::k2HD,
       [](N88DiskBuilder& b, Disk& d) {
         // Byte 70 of a FAT sector belongs to cluster 70, and 0xFF marks it free. Only the first
         // copy is changed, the one the reader goes by.
         FindRecord(d, b.SystemTrack(), b.Shape().firstFatSector)->data[70] = 0xFF;
       },
       N88Absence::kReservedCluster},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    N88DiskBuilder builder(c.media, 3);
    std::mt19937 random(3);
    // Real files are on the disk before it is spoiled, so the empty list below shows that they are
    // held back, not that there were none.
    builder.AddRandomFiles(random, 5);
    Disk built = builder.Build();
    // The edit must come after Build, as it changes the finished records, and before the disk is
    // opened.
    c.edit(builder, built);
    OpenedDisk disk(built);
    const N88FileSystem fs = disk.Read();
    EXPECT_EQ(fs.absence, c.absence);
    EXPECT_TRUE(fs.files.empty());
  }
}

TEST(FileSystemAbsence, GameDiskOfRandomBytes) {
  OpenedDisk disk(MakeDiskA(4));
  const N88FileSystem fs = disk.Read();
  EXPECT_FALSE(fs.Present());
  // This disk is turned away for what its FAT bytes say, not for its media or the shape of its
  // tracks.
  EXPECT_EQ(fs.absence, N88Absence::kReservedCluster);
  EXPECT_TRUE(fs.files.empty());
}

}  // namespace
}  // namespace d88test
