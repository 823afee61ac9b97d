// Where each cut row's sectors lie: the addresses d88info names must be the
// ones the cut's sequential read visits.

#include <gtest/gtest.h>

#include <cstring>

#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/sector_address.h"
#include "tests/image_builder.h"
#include "tests/test_support.h"

namespace d88test {
namespace {

const CutEntry& Row(const char* name) {
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    if (std::strcmp(row->name, name) == 0) return *row;
  }
  ADD_FAILURE() << "no row " << name;
  return kCutTable[0];
}

// The words every tool names a sector with; C and H as given, which a
// crafted disk need not derive from the track.
TEST(SectorAddressText, NamesTheTrackAndRThenCAndH) {
  EXPECT_EQ(SectorAddressText({68, 34, 0, 3}), "track 68 R 3 (C 34 H 0)");
  EXPECT_EQ(SectorAddressText({163, 81, 1, 255}), "track 163 R 255 (C 81 H 1)");
  EXPECT_EQ(SectorAddressText({0, 7, 1, 0}), "track 0 R 0 (C 7 H 1)");
}

TEST(CutRowSector, FollowsTheSidesAcrossHeadsAndCylinders) {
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
    const SectorAddress got = CutRowSector(Row(c.row), c.k);
    EXPECT_EQ(got.track, c.want.track) << c.row << " " << c.k;
    EXPECT_EQ(got.c, c.want.c) << c.row << " " << c.k;
    EXPECT_EQ(got.h, c.want.h) << c.row << " " << c.k;
    EXPECT_EQ(got.r, c.want.r) << c.row << " " << c.k;
  }
}

// The row's read stops exactly at the sector CutRowSector names for the
// first gap, with the sectors before it in the buffer.
TEST(ReadCutRow, ReadsTheRowUpToItsFirstGap) {
  TempDir dir;
  Disk disk = MakeDiskA(7);
  const CutEntry& prog2 = Row("PROG2");
  const SectorAddress gap = CutRowSector(prog2, 20);
  RemoveRecord(disk, gap.track, gap.r);
  WriteFile(dir.File("image.d88"), BuildDisk(disk));
  D88Image image;
  ASSERT_TRUE(image.Open(dir.File("image.d88").c_str()));
  ASSERT_TRUE(image.SelectDisk(0));

  std::vector<unsigned char> buffer(static_cast<std::size_t>(LargestCutRowSize()));
  EXPECT_EQ(ReadCutRow(image, prog2, buffer.data()), 20 * kCutSectorBytes);
  const Bytes want = ReadBack(disk, prog2.track, prog2.sector, 20);
  EXPECT_TRUE(SameBytes(want, Bytes(buffer.begin(), buffer.begin() + 20 * kCutSectorBytes)));

  const CutEntry& poco = Row("POCO");
  EXPECT_EQ(ReadCutRow(image, poco, buffer.data()), poco.size);
  EXPECT_TRUE(SameBytes(ReadBack(disk, poco.track, poco.sector, 136),
                        Bytes(buffer.begin(), buffer.begin() + poco.size)));
}

}  // namespace
}  // namespace d88test
