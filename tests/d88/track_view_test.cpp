// A track's records with their places in the file, and the media shapes.

#include <gtest/gtest.h>

#include <cstring>

#include "d88/d88_image.h"
#include "d88/media_geometry.h"
#include "d88/track_view.h"
#include "tests/support/image_builder.h"

namespace d88test {
namespace {

// Opens disk images built in memory and checks the walk over one track's records: each record's
// place, header and bytes, and why the walk ended. The fixture's Open must run before ViewTrack,
// since it hands the image its bytes and selects the disk the walk reads. The media shapes are
// checked on their own, without the fixture.
class TrackViewTest : public ::testing::Test {
 protected:
  void Open(const Bytes& bytes) {
    held_ = bytes;
    image_.OpenBytes(held_.data(), static_cast<std::int64_t>(held_.size()));
    ASSERT_TRUE(image_.SelectDisk(0));
  }
  // Declared before image_, so it is destroyed after it: the bytes whose pointer Open passes to
  // OpenBytes outlive the reader.
  Bytes held_;
  D88Image image_;
};

TEST_F(TrackViewTest, RecordsComeWithTheirPlacesAndBytes) {
  Disk disk = MakeFormattedDisk(3, 4);
  // Records of other lengths, so that a place worked out from the sector
  // size instead of each record's data length shows.
  FindRecord(disk, 1, 2)->data.resize(100);
  FindRecord(disk, 1, 5)->data.resize(1024);
  Open(BuildDisk(disk));
  const TrackView view = ViewTrack(image_, 1);
  ASSERT_EQ(view.records.size(), 16u);
  EXPECT_EQ(view.end, TrackEnd::kCount);
  EXPECT_EQ(view.start, image_.GetTrackStart(1));
  std::int64_t at = view.start;
  for (int r = 1; r <= 16; ++r) {
    const TrackRecord& record = view.records[static_cast<std::size_t>(r - 1)];
    const SectorRecord& built = *FindRecord(disk, 1, r);
    EXPECT_EQ(record.headerOffset, at);
    EXPECT_EQ(record.header.dataOffset, at + kRecordHeaderSize);
    EXPECT_EQ(record.header.r, r);
    // Fatal, because the memcmp below reads built.data.size() bytes from record.data.
    ASSERT_EQ(record.held, static_cast<int>(built.data.size()));
    EXPECT_EQ(std::memcmp(record.data, built.data.data(), built.data.size()), 0) << "R " << r;
    // Records lie back to back, so the next header starts where these data end: R 3's comes 100
    // bytes after R 2's data begin, not 256.
    at = record.header.dataOffset + record.header.dataLength;
  }
}

TEST_F(TrackViewTest, WalkEnds) {
  struct Case {
    const char* what;
    int cutBytes;    // bytes dropped from the image's end
    // A limit equal to the track's 16 records is no cut and still ends as kCount; 5 of 16 ends as
    // kCut.
    int maxRecords;
    std::size_t records;
    TrackEnd end;
    int lastHeld;    // data the file holds for the last record listed
  };
  const Case cases[] = {
      {"whole track", 0, 65536, 16, TrackEnd::kCount, 256},
      {"cut by the caller", 0, 5, 5, TrackEnd::kCut, 256},
      {"the caller asks for every record", 0, 16, 16, TrackEnd::kCount, 256},
      {"file ends inside the last data", 56, 65536, 16, TrackEnd::kCount, 200},
      {"file ends inside the last header", 256 + 8, 65536, 15, TrackEnd::kEndOfFile, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = BuildDisk(MakeFormattedDisk(4, 1));
    // Dropping 56 bytes leaves 200 of the last record's 256, and it is still listed. Dropping 264
    // takes all its data and 8 bytes of its header, so the list stops at the 15th record, itself
    // whole.
    bytes.resize(bytes.size() - static_cast<std::size_t>(c.cutBytes));
    Open(bytes);
    const TrackView view = ViewTrack(image_, 0, c.maxRecords);
    ASSERT_EQ(view.records.size(), c.records);
    EXPECT_EQ(view.end, c.end);
    // back() needs a record; the size asserted above is at least 5 in each case.
    EXPECT_EQ(view.records.back().held, c.lastHeld);
  }
}

TEST_F(TrackViewTest, AbsentTrackHasNoRecords) {
  Open(BuildDisk(MakeFormattedDisk(5, 2)));
  const TrackView view = ViewTrack(image_, 7);
  EXPECT_EQ(view.start, -1);
  EXPECT_TRUE(view.records.empty());
  // An absent track ends as kCount too, so a start of -1 is what tells it apart.
  EXPECT_EQ(view.end, TrackEnd::kCount);
}

TEST(MediaGeometry, RawSizesOfTheKnownMedia) {
  struct Case { int media; const char* name; std::int64_t bytes; };
  const Case cases[] = {
      {D88Image::kMedia1D, "1D", 35 * 16 * 256},
      {D88Image::kMedia2D, "2D", 327680},
      {D88Image::kMedia2DD, "2DD", 655360},
      {D88Image::kMedia2HD, "2HD", 1025024},
  };
  for (const Case& c : cases) {
    const MediaGeometry* geometry = GeometryOfMedia(c.media);
    ASSERT_NE(geometry, nullptr) << c.name;
    EXPECT_STREQ(geometry->name, c.name);
    EXPECT_EQ(geometry->Bytes(), c.bytes) << c.name;
  }
  // A media type can have a constant and still no geometry: it gives null just as the unlisted
  // value 0x55 does.
  EXPECT_EQ(GeometryOfMedia(D88Image::kMedia1DD), nullptr);
  EXPECT_EQ(GeometryOfMedia(0x55), nullptr);
}

}  // namespace
}  // namespace d88test
