// The report library as both report tools use it: its words, its item lists,
// how a track's listing says its walk ended, and the note for a file that is
// no D88 image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "report/image_shape.h"
#include "report/text.h"
#include "report/track_listing.h"
#include "report/words.h"
#include "tests/support/image_builder.h"

namespace d88test {
namespace {

TEST(ReportWords, NameHeaderBytesAndDiskKinds) {
  struct WordCase {
    std::string got;
    const char* want;
  };
  const WordCase cases[] = {
      {MediaTypeText(0x00), "2D (0x00)"},      {MediaTypeText(0x10), "2DD (0x10)"},
      {MediaTypeText(0x20), "2HD (0x20)"},     {MediaTypeText(0x30), "1D (0x30)"},
      {MediaTypeText(0x40), "1DD (0x40)"},     {MediaTypeText(0x25), "unknown (0x25)"},
      {MediaTypeText(0xFF), "unknown (0xFF)"}, {WriteProtectText(0x00), "no (0x00)"},
      {WriteProtectText(0x10), "yes (0x10)"},  {WriteProtectText(0x01), "yes (0x01)"},
      {DiskKindWord(DiskKind::kDiskA), "Disk A"}, {DiskKindWord(DiskKind::kDiskB), "Disk B"},
      {KindName(DiskKind::kDiskA), "disk_a"},     {KindName(DiskKind::kDiskB), "disk_b"},
      {KindName(DiskKind::kUnknown), "unknown"},
  };
  for (const WordCase& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(DiskKindWord(DiskKind::kUnknown), nullptr);
}

// Only the shown items' texts are made: a crafted track lists tens of
// thousands of records.
TEST(ItemList, ShowsTheFirstFewAndCountsTheRest) {
  ItemList items;
  int made = 0;
  for (const char* item : {"a", "b", "c", "d", "e", "f"}) {
    items.Add([&] {
      ++made;
      return std::string(item);
    });
  }
  EXPECT_EQ(made, static_cast<int>(ItemList::kShown));
  EXPECT_EQ(items.size(), 6u);
  EXPECT_EQ(items.Joined(), "a, b, c, d, +2 more");

  ItemList ranges;
  ranges.AddRanges({1, 3, 4, 5, 7, 9, 10, 12});
  EXPECT_EQ(ranges.Joined(), "1, 3-5, 7, 9-10, +1 more");
  EXPECT_EQ(JoinItems({"x", "y"}, 2), "x, y");
  EXPECT_TRUE(ItemList().empty());
}

// A track 0 of `records` records without data, each header's count
// `count`, every ID distinct (C and R from the record's place).
Bytes TrackOf(int records, int count) {
  Disk disk;
  Track& track = disk.tracks[0];
  for (int i = 0; i < records; ++i) {
    SectorRecord record;
    record.c = static_cast<std::uint8_t>(i >> 8);
    record.r = static_cast<std::uint8_t>(i & 0xFF);
    record.count = static_cast<std::uint16_t>(count);
    track.records.push_back(record);
  }
  return BuildDisk(disk);
}

// Every way a walk ends comes back with the listing, the cap included; past
// the first try's room the walk is listed again with room for all of it.
TEST(ReadTrackListing, SaysHowTheWalkEnded) {
  struct EndCase {
    const char* what;
    int records;
    int count;
    int most;  // maxRecords
    WalkEnd end;
    int listed;
  };
  const int walkLimit = kMaxListedRecords;
  const EndCase cases[] = {
      {"ended by its count", 16, 16, walkLimit, WalkEnd::kCount, 16},
      {"past the first try", 300, 300, walkLimit, WalkEnd::kCount, 300},
      {"exactly as many as asked", 300, 300, 300, WalkEnd::kCount, 300},
      {"more than asked", 300, 300, 299, WalkEnd::kCapped, 299},
      {"capped early", 16, 16, 10, WalkEnd::kCapped, 10},
      {"no count ends it", 20, 0, walkLimit, WalkEnd::kEndOfFile, 20},
      {"no count ends it within the limit", walkLimit + 5, 0, walkLimit, WalkEnd::kLimit,
       walkLimit},
  };
  for (const EndCase& c : cases) {
    const Bytes bytes = TrackOf(c.records, c.count);
    D88Image image;
    image.OpenBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    ASSERT_TRUE(image.SelectDisk(0)) << c.what;
    TrackListing listing;
    EXPECT_EQ(ReadTrackListing(image, 0, &listing, c.most), c.end) << c.what;
    EXPECT_EQ(listing.end, c.end) << c.what;
    ASSERT_EQ(listing.records.size(), static_cast<std::size_t>(c.listed)) << c.what;
    const RecordInfo& last = listing.records.back();
    EXPECT_EQ(last.c << 8 | last.r, c.listed - 1) << c.what;
  }
}

TEST(TrackListingCache, ListsAWalkOnceWhicheverTrackLeadsThere) {
  Disk disk = MakeFormattedDisk(1, 4);
  disk.trackOffsetOverride[3] = kHeaderSize;  // track 3 starts where track 0 does
  disk.tracks.erase(2);
  const Bytes bytes = BuildDisk(disk);
  D88Image image;
  image.OpenBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  ASSERT_TRUE(image.SelectDisk(0));
  TrackListingCache cache;
  const auto first = cache.Get(image, 0);
  EXPECT_EQ(first->records.size(), 16u);
  EXPECT_EQ(cache.Get(image, 3), first);
  EXPECT_NE(cache.Get(image, 1), first);
  EXPECT_TRUE(cache.Get(image, 2)->records.empty());
}

// A Disk A cut short whose tracks start after a gap behind its header: its
// size field runs past the file's end, tracks past it, none right after a
// track table; d88cut still cuts from it.
Bytes CutShortDiskAAfterAGap() {
  Bytes bytes = BuildDisk(MakeDiskA());
  bytes.insert(bytes.begin() + kHeaderSize, 16, 0xE5);
  for (std::size_t track = 0; track < kTrackTableEntries; ++track) {
    const std::size_t at = kTrackTableOffset + 4 * track;
    const std::uint32_t offset = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    if (offset != 0) PutLE32(bytes, at, offset + 16);
  }
  bytes.resize(bytes.size() / 2);
  return bytes;
}

TEST(NotD88Note, SaysWhyAFileIsNoD88Image) {
  const std::string head = "the file does not look like a D88 image: ";
  struct ShapeCase {
    const char* what;
    Bytes bytes;
    std::string want;
  };
  const ShapeCase cases[] = {
      {"empty", {}, head + "it is empty"},
      {"short", Bytes(100, 'A'), head + "its 100 bytes are fewer than a disk header's 688"},
      {"text", Bytes(1000, 'A'),
       head + "disk 0's size field, 1094795585, is more than the file's 1000 bytes, all 164 "
              "tracks of its track table would start inside the header or past the file's "
              "end, and no track starts right after a track table"},
      {"a Disk A", BuildDisk(MakeDiskA()), ""},
      {"a Disk A cut short, after a gap", CutShortDiskAAfterAGap(), ""},
  };
  for (const ShapeCase& c : cases) {
    D88Image image;
    image.OpenBytes(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(NotD88Note(image, static_cast<std::int64_t>(c.bytes.size())), c.want) << c.what;
  }
}

}  // namespace
}  // namespace d88test
