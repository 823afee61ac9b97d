// Sector lookup, sequential reads across track sides, and ID listings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "tests/d88/reader_modes.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

class SectorTest : public ::testing::TestWithParam<ReaderMode> {
 protected:
  void Load(const Disk& disk) { LoadBytes(BuildDisk(disk)); }
  void LoadBytes(const Bytes& bytes, int disk = 0) {
    const std::string path = dir_.File("image.d88");
    WriteFile(path, bytes);
    if (GetParam().memoryLimit == kBorrowed) {
      held_ = bytes;
      image_.OpenBytes(held_.data(), static_cast<std::int64_t>(held_.size()));
    } else {
      ASSERT_TRUE(image_.Open(path.c_str()));
    }
    ASSERT_TRUE(image_.SelectDisk(disk));
  }
  Bytes Got(int length) const { return Bytes(buffer_, buffer_ + length); }

  static SectorRecord Record(int c, int h, int r, int n, int count, Bytes data) {
    SectorRecord s;
    s.c = static_cast<std::uint8_t>(c);
    s.h = static_cast<std::uint8_t>(h);
    s.r = static_cast<std::uint8_t>(r);
    s.n = static_cast<std::uint8_t>(n);
    s.count = static_cast<std::uint16_t>(count);
    s.data = std::move(data);
    return s;
  }

  // The mode in which the reader walks the test's own bytes (OpenBytes).
  static constexpr std::int64_t kBorrowed = -1;

  TempDir dir_;
  Bytes held_;  // the bytes a borrowing reader walks
  D88Image image_{GetParam().memoryLimit};
  unsigned char buffer_[0x10000] = {};
};

TEST_P(SectorTest, FindsEverySectorByItsId) {
  const Disk disk = MakeFormattedDisk(5, 6);
  Load(disk);
  for (int track : {0, 1, 5}) {
    for (int r : {1, 2, 9, 16}) {
      SCOPED_TRACE(std::to_string(track) + "/" + std::to_string(r));
      ASSERT_EQ(image_.ReadSector(track, track / 2, track % 2, r, 1, buffer_, 4096),
                kSectorSize);
      EXPECT_TRUE(SameBytes(SectorPattern(5, track, r, kSectorSize), Got(kSectorSize)));
    }
  }
}

TEST_P(SectorTest, IdMustMatchInEveryField) {
  Load(MakeFormattedDisk(5, 2));
  struct IdCase { int track, c, h, r, n; };
  const IdCase misses[] = {
      {0, 0, 0, 3, 2},    // N differs
      {0, 0, 0, 3, 257},  // N beyond a byte never matches its low byte
      {0, 1, 0, 3, 1},    // C differs
      {0, 0, 1, 3, 1},    // H differs (sector is on track 1)
      {0, 0, 0, 17, 1},   // no such R
      {0, 0, 0, -253, 1},
  };
  for (const IdCase& m : misses) {
    EXPECT_EQ(image_.ReadSector(m.track, m.c, m.h, m.r, m.n, buffer_, 4096), 0)
        << m.c << " " << m.h << " " << m.r << " " << m.n;
  }
}

TEST_P(SectorTest, TrackCheckRejectsUnusableTracks) {
  // Track 1 sits exactly at the disk's size field: an offset equal to the
  // size still passes, one byte further does not.
  Disk disk;
  disk.tracks[0].records.push_back(Record(0, 0, 1, 1, 1, SectorPattern(1, 0, 1, 256)));
  disk.tracks[1].records.push_back(Record(0, 1, 1, 1, 1, SectorPattern(1, 1, 1, 256)));
  const int track1 = kHeaderSize + kRecordHeaderSize + kSectorSize;
  disk.sizeOverride = track1;
  disk.trackOffsetOverride[2] = track1 + 1;
  disk.trackOffsetOverride[3] = -16;
  Load(disk);

  EXPECT_EQ(image_.ReadSector(1, 0, 1, 1, 1, buffer_, 4096), kSectorSize);
  struct TrackCase { int track; const char* why; };
  const TrackCase rejected[] = {
      {2, "offset above the disk size"}, {3, "negative offset"},
      {4, "absent (offset 0)"},          {-1, "negative track"},
      {164, "past the table"},
  };
  for (const TrackCase& t : rejected) {
    EXPECT_EQ(image_.ReadSector(t.track, 0, 1, 1, 1, buffer_, 4096), 0) << t.why;
    EXPECT_EQ(image_.ReadTrackIds(t.track, buffer_, 64), 0) << t.why;
  }
}

TEST_P(SectorTest, CountOfZeroEndsTheLookupBeforeTheIdIsCompared) {
  Disk disk;
  disk.tracks[0].records.push_back(Record(0, 0, 1, 1, 0, SectorPattern(1, 0, 1, 256)));
  disk.tracks[1].records.push_back(Record(0, 0, 2, 1, 2, SectorPattern(1, 0, 2, 256)));
  disk.tracks[1].records.push_back(Record(0, 0, 3, 1, 0, SectorPattern(1, 0, 3, 256)));
  Load(disk);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 1, 1, buffer_, 4096), 0);
  EXPECT_EQ(image_.ReadSector(1, 0, 0, 3, 1, buffer_, 4096), 0);
  EXPECT_EQ(image_.ReadSector(1, 0, 0, 2, 1, buffer_, 4096), kSectorSize);
}

// Each header's own count decides; one whose count is not above its position
// lets the walk run on into the records that follow the track.
TEST_P(SectorTest, WalkRunsOnPastACountTooSmallForItsPosition) {
  Disk disk;
  Track& t0 = disk.tracks[0];
  t0.records.push_back(Record(0, 0, 1, 1, 2, SectorPattern(1, 0, 1, 256)));
  t0.records.push_back(Record(0, 0, 2, 1, 1, SectorPattern(1, 0, 2, 256)));  // 1 <= i
  Track& t1 = disk.tracks[1];
  t1.records.push_back(Record(0, 1, 1, 1, 2, SectorPattern(1, 1, 1, 256)));
  t1.records.push_back(Record(0, 1, 2, 1, 2, SectorPattern(1, 1, 2, 256)));
  t1.records.push_back(Record(0, 1, 3, 1, 2, SectorPattern(1, 1, 3, 256)));
  Load(disk);

  ASSERT_EQ(image_.ReadSector(0, 0, 1, 1, 1, buffer_, 4096), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(1, 1, 1, 256), Got(kSectorSize)));
  // Position 3 (track 1's second record) has count 2: it is not i = count - 1,
  // so the walk reaches the third record of track 1 too.
  EXPECT_EQ(image_.ReadSector(0, 0, 1, 3, 1, buffer_, 4096), kSectorSize);
  // Within track 1 the second record's count 2 ends the walk at position 1.
  EXPECT_EQ(image_.ReadSector(1, 0, 1, 3, 1, buffer_, 4096), 0);
  // The listing follows the same rule.
  EXPECT_EQ(image_.ReadTrackIds(0, buffer_, 64), 20);
}

TEST_P(SectorTest, FirstOfTwoRecordsWithTheSameIdWins) {
  Disk disk;
  disk.tracks[0].records.push_back(Record(0, 0, 1, 1, 2, SectorPattern(1, 0, 1, 256)));
  disk.tracks[0].records.push_back(Record(0, 0, 1, 1, 2, SectorPattern(9, 0, 1, 256)));
  Load(disk);
  ASSERT_EQ(image_.ReadSector(0, 0, 0, 1, 1, buffer_, 4096), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(1, 0, 1, 256), Got(kSectorSize)));
}

TEST_P(SectorTest, MaxLengthBoundsTheCopy) {
  Load(MakeFormattedDisk(3, 1));
  buffer_[10] = 0xAA;
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 4, 1, buffer_, 10), 10);
  EXPECT_TRUE(SameBytes(SectorPattern(3, 0, 4, 10), Got(10)));
  EXPECT_EQ(buffer_[10], 0xAA);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 4, 1, buffer_, 0), 0);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 4, 1, buffer_, -1), 0);
}

TEST_P(SectorTest, DataCutShortByTheEndOfFileCountsOnlyWhatArrived) {
  Disk disk = MakeFormattedDisk(3, 1);
  Bytes bytes = BuildDisk(disk);
  bytes.resize(bytes.size() - 56);  // sector 16 keeps 200 of its 256 bytes
  LoadBytes(bytes);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 16, 1, buffer_, 4096), 200);
  EXPECT_TRUE(SameBytes(SectorPattern(3, 0, 16, 200), Got(200)));
  // The sequential read stops at the short sector.
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 15, 1, buffer_, 512), 256);
}

TEST_P(SectorTest, SequentialReadCrossesHeadsAndCylinders) {
  const Disk disk = MakeFormattedDisk(4, 6);
  Load(disk);
  image_.SetSectorRange(1, 16);
  struct RunCase { int track, r, sectors; };
  const RunCase runs[] = {
      {0, 15, 4},   // track 0 (C0 H0) r15-16, track 1 (C0 H1) r1-2
      {1, 16, 2},   // track 1 (C0 H1) r16, track 2 (C1 H0) r1
      {0, 2, 55},   // the longest: four sides, ending at track 3 r8
  };
  for (const RunCase& run : runs) {
    SCOPED_TRACE(std::to_string(run.track) + "/" + std::to_string(run.r));
    const int length = run.sectors * kSectorSize;
    ASSERT_EQ(image_.ReadSectors(run.track, run.track / 2, run.track % 2, run.r, 1,
                                 buffer_, length),
              length);
    EXPECT_TRUE(SameBytes(ReadBack(disk, run.track, run.r, run.sectors), Got(length)));
  }
}

TEST_P(SectorTest, SequentialReadLengths) {
  const Disk disk = MakeFormattedDisk(4, 2);
  Load(disk);
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, 1, buffer_, 0), 0);
  // 256 from the first sector, 44 from the next.
  ASSERT_EQ(image_.ReadSectors(0, 0, 0, 1, 1, buffer_, 300), 300);
  Bytes want = ReadBack(disk, 0, 1, 2);
  want.resize(300);
  EXPECT_TRUE(SameBytes(want, Got(300)));
  // Size codes whose step would not be a positive 32-bit value.
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, -1, buffer_, 300), 0);
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, 24, buffer_, 300), 0);
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, 1, buffer_, -5), 0);
}

TEST_P(SectorTest, SequentialReadStopsAtTheFirstGapWithWholeSectorsCounted) {
  Disk disk = MakeFormattedDisk(4, 2);
  RemoveRecord(disk, 0, 5);
  FindRecord(disk, 1, 3)->data.resize(100);  // a short sector
  Load(disk);
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 2, 1, buffer_, 2048), 3 * kSectorSize);
  EXPECT_TRUE(SameBytes(ReadBack(disk, 0, 2, 3), Got(3 * kSectorSize)));
  // The short sector's bytes land in the buffer but are not counted.
  EXPECT_EQ(image_.ReadSectors(1, 0, 1, 1, 1, buffer_, 2048), 2 * kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(4, 1, 3, 100),
                        Bytes(buffer_ + 512, buffer_ + 612)));
}

TEST_P(SectorTest, SectorRangeDecidesWhereASideEnds) {
  const Disk disk = MakeFormattedDisk(4, 4);
  Load(disk);
  // Sides of sectors 1 to 8: after r8 of track 0 comes r1 of track 1.
  image_.SetSectorRange(1, 8);
  ASSERT_EQ(image_.ReadSectors(0, 0, 0, 8, 1, buffer_, 512), 512);
  Bytes want = SectorPattern(4, 0, 8, 256);
  const Bytes next = SectorPattern(4, 1, 1, 256);
  want.insert(want.end(), next.begin(), next.end());
  EXPECT_TRUE(SameBytes(want, Got(512)));
  // A start above the last sector counts upward until a lookup fails.
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 10, 1, buffer_, 4096), 7 * kSectorSize);
}

TEST_P(SectorTest, ListingGivesIdsInTrackOrderWhileTheyFit) {
  Disk disk = MakeFormattedDisk(4, 2);
  Load(disk);
  ASSERT_EQ(image_.ReadTrackIds(1, buffer_, 8), 8);
  EXPECT_TRUE(SameBytes(Bytes({0, 1, 1, 1, 0, 1, 2, 1}), Got(8)));
  EXPECT_EQ(image_.ReadTrackIds(1, buffer_, 7), 4);
  EXPECT_EQ(image_.ReadTrackIds(1, buffer_, 3), 0);
  EXPECT_EQ(image_.ReadTrackIds(1, buffer_, -4), 0);
  ASSERT_EQ(image_.ReadTrackIds(1, buffer_, 1000), 64);
  EXPECT_TRUE(SameBytes(Bytes({0, 1, 16, 1}), Bytes(buffer_ + 60, buffer_ + 64)));
}

// A count of 0 does not end the listing: it goes on until the buffer is full
// or a header cannot be read whole.
TEST_P(SectorTest, ListingIgnoresACountOfZero) {
  Disk disk;
  for (int r = 1; r <= 3; ++r) {
    disk.tracks[0].records.push_back(Record(0, 0, r, 1, 0, SectorPattern(1, 0, r, 16)));
  }
  disk.tracks[0].trailing = Bytes(10, 0);  // not a whole header
  Load(disk);
  EXPECT_EQ(image_.ReadTrackIds(0, buffer_, 8), 8);
  EXPECT_EQ(image_.ReadTrackIds(0, buffer_, 1000), 12);
}

// A record run of `before` headers that never match nor end the walk (the
// first count is never reached, and a count of 1 is not past position 0),
// then the sector R 1 of track 0.
Disk RunThenSector(int before) {
  Disk disk;
  std::vector<SectorRecord>& records = disk.tracks[0].records;
  SectorRecord filler;
  filler.c = filler.h = filler.r = filler.n = 0xFF;
  for (int i = 0; i < before; ++i) {
    filler.count = i == 0 ? 0xFFFF : 1;
    records.push_back(filler);
  }
  SectorRecord wanted;
  wanted.data = SectorPattern(1, 0, 1, kSectorSize);
  records.push_back(wanted);
  return disk;
}

TEST_P(SectorTest, WalkGivesUpAfter65536Headers) {
  constexpr int kLimit = D88Image::kMaxWalkRecords;
  static_assert(kLimit == 65536, "the limit no 16-bit count can reach");
  std::vector<unsigned char> listing(4 * 16 * (kLimit + 10));
  struct LimitCase {
    int before;  // headers read before the sector's own
    int found;
  };
  for (const LimitCase& c : {LimitCase{kLimit - 1, kSectorSize}, LimitCase{kLimit, 0}}) {
    SCOPED_TRACE(c.before);
    Load(RunThenSector(c.before));
    EXPECT_EQ(image_.ReadSector(0, 0, 0, 1, 1, buffer_, kSectorSize), c.found);
    EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, 1, buffer_, kSectorSize), c.found);
    if (c.found != 0) {
      EXPECT_TRUE(SameBytes(SectorPattern(1, 0, 1, kSectorSize), Got(kSectorSize)));
    }
    // The listings stop at the limit too, with room for more.
    const int records = std::min(c.before + 1, kLimit);
    const int size = static_cast<int>(listing.size());
    EXPECT_EQ(image_.ReadTrackIds(0, listing.data(), size), 4 * records);
    EXPECT_EQ(image_.ReadTrackHeaders(0, listing.data(), size), kRecordHeaderSize * records);
  }
}

SectorRecord Marked(int r, int deleted, int status, int density, int seed) {
  SectorRecord s;
  s.r = static_cast<std::uint8_t>(r);
  s.count = 2;
  s.deleted = static_cast<std::uint8_t>(deleted);
  s.status = static_cast<std::uint8_t>(status);
  s.density = static_cast<std::uint8_t>(density);
  s.data = SectorPattern(seed, 0, r, kSectorSize);
  return s;
}

bool SameHeader(const SectorRecordHeader& a, const SectorRecord& b) {
  return a.c == b.c && a.h == b.h && a.r == b.r && a.n == b.n && a.count == b.count &&
         a.density == b.density && a.deleted == b.deleted && a.status == b.status &&
         a.dataLength == static_cast<int>(b.dataLength.value_or(b.data.size()));
}

// Of two records with one ID, the lookup matches the first, whatever marks
// either carries, and hands back that one's header.
TEST_P(SectorTest, MatchedHeaderIsTheFirstRecordWithTheId) {
  const SectorRecord clean = Marked(1, 0x00, 0x00, 0x00, 1);
  const SectorRecord crcError = Marked(1, 0x10, 0xB0, 0x40, 2);
  struct DuplicateCase {
    const char* what;
    SectorRecord first, second;
  };
  const DuplicateCase cases[] = {{"first clean, second marked", clean, crcError},
                                 {"first marked, second clean", crcError, clean}};
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Disk disk;
    disk.tracks[0].records = {c.first, c.second};
    Load(disk);
    SectorRecordHeader matched{};
    ASSERT_EQ(image_.ReadSector(0, 0, 0, 1, 1, buffer_, 4096, &matched), kSectorSize);
    EXPECT_TRUE(SameHeader(matched, c.first));
    EXPECT_TRUE(SameBytes(c.first.data, Got(kSectorSize)));
    std::vector<SectorRecordHeader> run;
    ASSERT_EQ(image_.ReadSectors(0, 0, 0, 1, 1, buffer_, kSectorSize, &run), kSectorSize);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_TRUE(SameHeader(run[0], c.first));
  }
}

TEST_P(SectorTest, MatchedHeaderComesWithEveryFoundRecordOnly) {
  Disk disk;
  SectorRecord empty = Marked(1, 0x10, 0xF0, 0x40, 1);
  empty.data.clear();  // found, but holds no data
  disk.tracks[0].records = {empty, Marked(2, 0, 0xA0, 0, 1)};
  disk.tracks[0].records[1].count = 2;
  Load(disk);

  SectorRecordHeader matched{};
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 1, 1, buffer_, 4096, &matched), 0);
  EXPECT_TRUE(SameHeader(matched, empty));
  // A lookup that finds nothing leaves the header as it was: a missing R, an
  // absent track, a negative length.
  SectorRecordHeader untouched{};
  untouched.status = 0x5A;
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer_, 4096, &untouched), 0);
  EXPECT_EQ(image_.ReadSector(99, 0, 0, 2, 1, buffer_, 4096, &untouched), 0);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 2, 1, buffer_, -1, &untouched), 0);
  EXPECT_EQ(untouched.status, 0x5A);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 2, 1, buffer_, 4096, &untouched), kSectorSize);
  EXPECT_EQ(untouched.status, 0xA0);
}

// ReadSectors appends, in read order, the header of every record its lookups
// found, the short last one too, and none for a sector it did not find.
TEST_P(SectorTest, SequentialReadAppendsTheHeaderOfEverySectorItFound) {
  Disk disk = MakeFormattedDisk(4, 2);
  FindRecord(disk, 0, 16)->status = 0xB0;
  FindRecord(disk, 1, 1)->deleted = 0x10;
  FindRecord(disk, 1, 2)->data.resize(100);  // a short sector
  RemoveRecord(disk, 1, 5);
  Load(disk);
  image_.SetSectorRange(1, 16);

  struct RunCase {
    int track, h, r, length, returned;
    std::vector<int> rs;  // R of each header appended, with its track
    std::vector<int> tracks;
  };
  const RunCase runs[] = {
      {0, 0, 15, 4 * kSectorSize, 3 * kSectorSize, {15, 16, 1, 2}, {0, 0, 1, 1}},
      {0, 0, 15, 300, 300, {15, 16}, {0, 0}},  // the second cut to 44 bytes
      {1, 1, 3, 4 * kSectorSize, 2 * kSectorSize, {3, 4}, {1, 1}},  // R 5 missing
  };
  for (const RunCase& run : runs) {
    SCOPED_TRACE(std::to_string(run.track) + "/" + std::to_string(run.r));
    std::vector<SectorRecordHeader> matched(1);  // kept: the read appends
    EXPECT_EQ(image_.ReadSectors(run.track, 0, run.h, run.r, 1, buffer_, run.length, &matched),
              run.returned);
    ASSERT_EQ(matched.size(), run.rs.size() + 1);
    for (std::size_t i = 0; i < run.rs.size(); ++i) {
      EXPECT_TRUE(SameHeader(matched[i + 1], *FindRecord(disk, run.tracks[i], run.rs[i])))
          << "header " << i;
    }
  }
  // A size code outside 0 to 23 reads nothing and appends nothing.
  std::vector<SectorRecordHeader> none;
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 1, 24, buffer_, 256, &none), 0);
  EXPECT_TRUE(none.empty());
}

// A found record comes with the file offset of its data, also on a disk
// that does not start the file and for the records a sequential read finds.
TEST_P(SectorTest, MatchedHeaderSaysWhereTheDataStandsInTheFile) {
  Disk second = MakeFormattedDisk(8, 4);
  DuplicateRecord(second, 2, 7, 9);  // the first of the two is the one read
  const Bytes bytes = BuildImage({MakeFormattedDisk(7, 2), second});
  LoadBytes(bytes, 1);
  image_.SetSectorRange(1, 16);
  auto dataAt = [&](std::int64_t offset, int length) {
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
  };
  SectorRecordHeader matched{};
  ASSERT_EQ(image_.ReadSector(2, 1, 0, 7, 1, buffer_, 4096, &matched), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(8, 2, 7, kSectorSize), dataAt(matched.dataOffset, kSectorSize)));

  std::vector<SectorRecordHeader> run;
  ASSERT_EQ(image_.ReadSectors(1, 0, 1, 15, 1, buffer_, 5 * kSectorSize, &run), 5 * kSectorSize);
  ASSERT_EQ(run.size(), 5u);
  for (std::size_t k = 0; k < run.size(); ++k) {
    SCOPED_TRACE(k);
    const Bytes read(buffer_ + k * kSectorSize, buffer_ + (k + 1) * kSectorSize);
    EXPECT_TRUE(SameBytes(read, dataAt(run[k].dataOffset, kSectorSize)));
  }
  // A header decoded from bytes alone stands nowhere.
  EXPECT_EQ(DecodeSectorRecordHeader(bytes.data() + kHeaderSize).dataOffset, -1);
}

// The file ends inside the last sector's data: its header still comes back.
TEST_P(SectorTest, MatchedHeaderOfASectorCutByTheEndOfTheFile) {
  Disk disk = MakeFormattedDisk(3, 1);
  Bytes bytes = BuildDisk(disk);
  bytes.resize(bytes.size() - 56);
  LoadBytes(bytes);
  std::vector<SectorRecordHeader> matched;
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 15, 1, buffer_, 512, &matched), 256);
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_TRUE(SameHeader(matched[1], *FindRecord(disk, 0, 16)));
}

// Lookups from one track start share its walk (the reader keeps the last
// one), and tracks that start inside another's records walk on from there
// with positions of their own. Whatever lookups came before, each gives what
// a reader that has made none gives: the same bytes, count and header.
TEST_P(SectorTest, EveryLookupGivesWhatAFreshReaderGives) {
  // Track 0 walks R 1, 2, 1 again, 3 and stops there (count 4 at position
  // 3); track 1 starts at R 2 and walks on to R 4, then stops at R 5's count
  // of 0; track 2 starts at R 3.
  const int rs[] = {1, 2, 1, 3, 4, 5, 6};
  const int counts[] = {6, 6, 6, 4, 6, 0, 6};
  Disk disk;
  for (int i = 0; i < 7; ++i) {
    disk.tracks[0].records.push_back(
        Record(0, 0, rs[i], 1, counts[i], SectorPattern(7, 0, i, kSectorSize)));
  }
  const int record = kRecordHeaderSize + kSectorSize;
  disk.trackOffsetOverride[1] = kHeaderSize + record;
  disk.trackOffsetOverride[2] = kHeaderSize + 3 * record;
  Load(disk);
  const std::string path = dir_.File("image.d88");

  unsigned int state = 12345;  // a fixed sequence of lookups in mixed order
  for (int k = 0; k < 300; ++k) {
    state = state * 1103515245u + 12345u;
    const int track = static_cast<int>(state >> 16) % 3;
    const int r = static_cast<int>(state >> 20) % 8;
    SCOPED_TRACE(std::to_string(k) + ": track " + std::to_string(track) + " R " +
                 std::to_string(r));
    D88Image fresh;
    ASSERT_TRUE(fresh.Open(path.c_str()));
    ASSERT_TRUE(fresh.SelectDisk(0));
    unsigned char want[kSectorSize];
    SectorRecordHeader wantHeader{};
    SectorRecordHeader gotHeader{};
    wantHeader.c = gotHeader.c = -1;
    const int wanted = fresh.ReadSector(track, 0, 0, r, 1, want, kSectorSize, &wantHeader);
    ASSERT_EQ(image_.ReadSector(track, 0, 0, r, 1, buffer_, kSectorSize, &gotHeader), wanted);
    EXPECT_TRUE(SameBytes(Bytes(want, want + wanted), Got(wanted)));
    EXPECT_EQ(gotHeader.c, wantHeader.c);
    EXPECT_EQ(gotHeader.count, wantHeader.count);
  }
  // The walks as described above, from a reader with its own history.
  const int found[3][8] = {{0, 1, 1, 1, 0, 0, 0, 0},
                           {0, 1, 1, 1, 1, 0, 0, 0},
                           {0, 0, 0, 1, 1, 0, 0, 0}};
  for (int track = 0; track < 3; ++track) {
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(image_.ReadSector(track, 0, 0, r, 1, buffer_, kSectorSize),
                found[track][r] * kSectorSize)
          << track << " " << r;
    }
  }
  // Track 1 meets the second R 1 first.
  ASSERT_EQ(image_.ReadSector(1, 0, 0, 1, 1, buffer_, kSectorSize), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(7, 0, 2, kSectorSize), Got(kSectorSize)));
}

// The file is cut to half its size after the open, as by another program
// during a run. The image read into memory keeps every sector, each its own.
TEST_P(SectorTest, FileThatShrinksAfterTheOpenIsReadSafely) {
  const int tracks = 80;
  const Bytes bytes = BuildDisk(MakeFormattedDisk(6, tracks));
  LoadBytes(bytes);
  WriteFile(dir_.File("image.d88"), Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
  for (int track = 0; track < tracks; ++track) {
    for (int r = 1; r <= 16; ++r) {
      SCOPED_TRACE(std::to_string(track) + "/" + std::to_string(r));
      const int got = image_.ReadSector(track, track / 2, track % 2, r, 1, buffer_, 4096);
      ASSERT_EQ(got, kSectorSize);
      EXPECT_TRUE(SameBytes(SectorPattern(6, track, r, got), Got(got)));
    }
  }
  const int want = tracks * 16 * kSectorSize;
  std::vector<unsigned char> all(static_cast<std::size_t>(want));
  const int whole = image_.ReadSectors(0, 0, 0, 1, 1, all.data(), want);
  EXPECT_EQ(whole, want);
}

INSTANTIATE_TEST_SUITE_P(Modes, SectorTest, ::testing::ValuesIn(kReaderModes),
                         ReaderModeName);
// The same walks over bytes the caller holds, as a check of a new image reads
// them.
INSTANTIATE_TEST_SUITE_P(CallersBytes, SectorTest,
                         ::testing::Values(ReaderMode{"Borrowed", -1}), ReaderModeName);

}  // namespace
}  // namespace d88test
