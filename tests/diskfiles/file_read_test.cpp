// Where each cut row's sectors lie: the addresses d88info names must be the
// ones the cut's sequential read visits.

#include <gtest/gtest.h>

#include <cstring>

#include "d88/d88_image.h"
#include "diskfiles/file_read.h"
#include "diskfiles/sector_address.h"
#include "gamedisk/game_table.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

const DiskFile& Row(const char* name) {
  const DiskFile* row = GameDiskA().Named(name);
  if (row != nullptr) return *row;
  ADD_FAILURE() << "no row " << name;
  return GameDiskA().files[0];
}

constexpr int kSectorBytes = 256;

// The words every tool names a sector with; C and H as given, which a
// crafted disk need not derive from the track.
TEST(SectorAddressText, NamesTheTrackAndRThenCAndH) {
  EXPECT_EQ(SectorAddressText({68, 34, 0, 3}), "track 68 R 3 (C 34 H 0)");
  EXPECT_EQ(SectorAddressText({163, 81, 1, 255}), "track 163 R 255 (C 81 H 1)");
  EXPECT_EQ(SectorAddressText({0, 7, 1, 0}), "track 0 R 0 (C 7 H 1)");
}

TEST(DiskFileSector, FollowsTheSidesAcrossHeadsAndCylinders) {
  struct AddressCase {
    const char* row;
    int k;
    SectorAddress want;
  };
  const AddressCase cases[] = {
      {"PROG1", 0, {0, 0, 0, 2}},    {"PROG1", 14, {0, 0, 0, 16}},
      {"PROG1", 15, {1, 0, 1, 1}},   {"PROG1", 31, {2, 1, 0, 1}},
      {"PROG1", 54, {3, 1, 1, 8}},   {"NORMAL", 0, {3, 1, 1, 9}},
      {"PROG2", 0, {67, 33, 1, 5}},  {"PROG2", 12, {68, 34, 0, 1}},
      {"PROG2", 47, {70, 35, 0, 4}}, {"SASURAI", 16, {43, 21, 1, 1}},
      {"POCO", 135, {78, 39, 0, 12}},
  };
  for (const AddressCase& c : cases) {
    const SectorAddress got = Row(c.row).Sector(c.k);
    EXPECT_EQ(got.track, c.want.track) << c.row << " " << c.k;
    EXPECT_EQ(got.c, c.want.c) << c.row << " " << c.k;
    EXPECT_EQ(got.h, c.want.h) << c.row << " " << c.k;
    EXPECT_EQ(got.r, c.want.r) << c.row << " " << c.k;
  }
}

// The row's read stops exactly at the sector DiskFile::Sector names for the
// first gap, with the sectors before it read and the cause of the stop.
TEST(ReadDiskFile, ReadsTheRowUpToItsFirstGapAndSaysWhyItStops) {
  struct StopCase {
    const char* what;
    const char* row;
    int stopAt;  // the row's sector that stops the read; -1: none does
    void (*damage)(Disk& disk, const SectorAddress& at);
    StopCause cause;
    int held;
  };
  const StopCase cases[] = {
      {"whole", "POCO", -1, [](Disk&, const SectorAddress&) {}, StopCause::kNone, -1},
      {"no record", "PROG2", 20, [](Disk& d, const SectorAddress& at) { RemoveRecord(d, at.track, at.r); },
       StopCause::kNoRecord, -1},
      {"no track", "SASURAI", 16, [](Disk& d, const SectorAddress& at) { d.tracks.erase(at.track); },
       StopCause::kNoRecord, -1},
      {"short record", "NORMAL", 10,
       [](Disk& d, const SectorAddress& at) { FindRecord(d, at.track, at.r)->data.resize(100); },
       StopCause::kShortRecord, 100},
      {"empty record", "PROG1", 31,
       [](Disk& d, const SectorAddress& at) { FindRecord(d, at.track, at.r)->dataLength = 0; },
       StopCause::kShortRecord, 0},
      {"track past the size field", "PROG2", 12,
       [](Disk& d, const SectorAddress& at) { d.trackOffsetOverride[at.track] = 0x7FFFFF00; },
       StopCause::kTrackPastSize, -1},
      {"first sector", "POCO", 0,
       [](Disk& d, const SectorAddress& at) { RemoveRecord(d, at.track, at.r); },
       StopCause::kNoRecord, -1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DiskFile& row = Row(c.row);
    const int sectors = row.size / kSectorBytes;
    const int read = c.stopAt < 0 ? sectors : c.stopAt;
    Disk disk = MakeDiskA(7);
    c.damage(disk, row.Sector(read));
    const Bytes image = BuildDisk(disk);
    D88Image reader;
    reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
    ASSERT_TRUE(reader.SelectDisk(0));

    std::vector<unsigned char> buffer(static_cast<std::size_t>(GameDiskA().LargestRead()));
    const FileRead got = ReadDiskFile(reader, row, buffer.data());
    EXPECT_EQ(got.row, &row);
    EXPECT_EQ(got.sectorsAsked, sectors);
    EXPECT_EQ(got.sectorsRead, read);
    EXPECT_EQ(got.length, read * kSectorBytes);
    // The bytes are in the buffer alone, as the read into `bytes` gives them.
    const Bytes held(buffer.begin(), buffer.begin() + got.length);
    EXPECT_TRUE(got.bytes.empty());
    EXPECT_TRUE(SameBytes(held, ReadBack(disk, row.Start().track, row.Start().r, read)));
    // One record per sector read, the one whose data the file holds.
    ASSERT_EQ(got.matched.size(), static_cast<std::size_t>(read));
    for (int k = 0; k < read; ++k) {
      const SectorRecordHeader& record = got.matched[static_cast<std::size_t>(k)];
      EXPECT_TRUE(SameBytes(Bytes(image.begin() + record.dataOffset,
                                  image.begin() + record.dataOffset + kSectorBytes),
                            Bytes(held.begin() + k * kSectorBytes,
                                  held.begin() + (k + 1) * kSectorBytes)))
          << k;
    }
    EXPECT_EQ(got.stops(), c.stopAt >= 0);
    EXPECT_EQ(got.stop.cause, c.cause);
    if (got.stops()) {
      const SectorAddress want = row.Sector(read);
      EXPECT_EQ(SectorAddressText(got.stop.at), SectorAddressText(want));
      EXPECT_EQ(got.stop.held, c.held);
      // The short record is the one whose data the stop points at.
      if (c.held > 0) {
        const SectorRecord* record = FindRecord(disk, want.track, want.r);
        EXPECT_TRUE(SameBytes(record->data,
                              Bytes(image.begin() + got.stop.dataOffset,
                                    image.begin() + got.stop.dataOffset + c.held)));
      } else if (c.held < 0) {
        EXPECT_EQ(got.stop.dataOffset, -1);
      }
    }
    // How the cut takes each sector: read up to the stop, the stop short or
    // missing, then unread.
    const SectorState atStop =
        c.cause == StopCause::kShortRecord ? SectorState::kShort : SectorState::kMissing;
    for (int k = 0; k < sectors; ++k) {
      const SectorState want = k < read    ? SectorState::kRead
                               : k == read ? atStop
                                           : SectorState::kUnread;
      EXPECT_EQ(got.StateOf(k), want) << k;
    }
    // The read into bytes of its own is the same read.
    const FileRead own = ReadDiskFile(reader, row);
    EXPECT_TRUE(SameBytes(own.bytes, held));
    EXPECT_EQ(own.sectorsRead, got.sectorsRead);
    EXPECT_EQ(own.stop.cause, got.stop.cause);
  }
}

}  // namespace
}  // namespace d88test
