// HFE images of generated disks, read back by the tests' own decoder: the
// header, and every record of the source with its ID, data, deleted mark and
// CRC state, on regular and marked disks of 2D and 2HD.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "convert/disk_view.h"
#include "convert/hfe_writer.h"
#include "d88/d88_image.h"
#include "tests/convert/hfe_decoder.h"
#include "tests/support/image_builder.h"

namespace d88test {
namespace {

// A disk of `cylinders` x 2 tracks of `sectors` records of 256 bytes.
Disk RegularDisk(int seed, std::uint8_t media, int cylinders, int sectors) {
  Disk disk;
  disk.mediaType = media;
  for (int t = 0; t < 2 * cylinders; ++t) {
    Track& track = disk.tracks[t];
    for (int r = 1; r <= sectors; ++r) {
      SectorRecord s;
      s.c = static_cast<std::uint8_t>(t / 2);
      s.h = static_cast<std::uint8_t>(t % 2);
      s.r = static_cast<std::uint8_t>(r);
      s.count = static_cast<std::uint16_t>(sectors);
      s.data = SectorPattern(seed, t, r, 256);
      track.records.push_back(s);
    }
  }
  return disk;
}

void SetCounts(Track& track) {
  for (SectorRecord& s : track.records) s.count = static_cast<std::uint16_t>(track.records.size());
}

// The regular disk with marks drawn by `seed`: statuses and deleted bytes
// HFE keeps, a single-density track, a track of mixed size codes, a track
// squeezed into its revolution, sectors out of order, and an absent track.
Disk MarkedDisk(int seed, std::uint8_t media, int cylinders, int sectors) {
  Disk disk = RegularDisk(seed, media, cylinders, sectors);
  std::mt19937 random(static_cast<unsigned>(seed));
  const std::uint8_t statuses[] = {0x10, 0xA0, 0xB0, 0xF0};
  for (int k = 0; k < 40; ++k) {
    const int t = static_cast<int>(random() % (2 * cylinders));
    SectorRecord& s = disk.tracks[t].records[random() % sectors];
    if (random() % 3 == 0) {
      s.deleted = 0x10;
    } else {
      s.status = statuses[random() % 4];
    }
  }
  // Track 3: FM, 8 sectors of 256 bytes.
  Track& fm = disk.tracks[3];
  fm.records.resize(8);
  for (SectorRecord& s : fm.records) s.density = 0x40;
  fm.records[2].status = 0xB0;
  fm.records[5].deleted = 0x10;
  SetCounts(fm);
  // Track 4: size codes 0 to 3, R backwards.
  Track& mixed = disk.tracks[4];
  mixed.records.clear();
  for (int r = 5; r >= 1; --r) {
    SectorRecord s;
    s.c = 2, s.h = 0, s.r = static_cast<std::uint8_t>(r);
    s.n = static_cast<std::uint8_t>(r % 4);
    s.data = SectorPattern(seed, 4, r, std::size_t{128} << s.n);
    mixed.records.push_back(s);
  }
  SetCounts(mixed);
  // Track 5: one sector more than the regular gaps leave room for.
  Track& tight = disk.tracks[5];
  SectorRecord extra = tight.records.back();
  extra.r = static_cast<std::uint8_t>(sectors + 1);
  extra.data = SectorPattern(seed, 5, sectors + 1, 256);
  tight.records.push_back(extra);
  SetCounts(tight);
  // Track 7 absent: the HFE has a side with no sectors there.
  disk.tracks.erase(7);
  // A copy-protection ID: C and H that are not the track's.
  disk.tracks[8].records[0].c = 0x55;
  disk.tracks[8].records[0].h = 0x01;
  return disk;
}

struct Converted {
  Bytes image;
  std::vector<std::uint8_t> hfe;
  DecodedHfe decoded;
};

bool Convert(const Disk& disk, const HfeOptions& options, Converted* out, ConvertProblem* problem) {
  out->image = BuildImage({disk});
  D88Image image;
  image.OpenBytes(out->image.data(), static_cast<std::int64_t>(out->image.size()));
  image.SelectDisk(0);
  DiskView view;
  if (!ViewDisk(image, &view, problem)) return false;
  UnkeptMarks unkept;
  if (!WriteHfe(view, options, &out->hfe, problem, &unkept)) return false;
  EXPECT_EQ(unkept.count, 0);
  out->decoded = DecodeHfe(out->hfe);
  return true;
}

// Every record of `disk` on its track and side of the HFE, in track order,
// as the decoder finds it; returns how many matched.
int ExpectRecordsFound(const Disk& disk, const DecodedHfe& hfe, int copies) {
  int matched = 0;
  for (const auto& [t, track] : disk.tracks) {
    for (int copy = 0; copy < copies; ++copy) {
      SCOPED_TRACE("track " + std::to_string(t) + " copy " + std::to_string(copy));
      const std::size_t hfeTrack = static_cast<std::size_t>((t / 2) * copies + copy);
      if (hfeTrack >= hfe.sectors.size()) {
        ADD_FAILURE() << "no HFE track " << hfeTrack;
        continue;
      }
      const std::vector<DecodedSector>& found = hfe.sectors[hfeTrack][t % 2];
      EXPECT_EQ(found.size(), track.records.size());
      for (std::size_t i = 0; i < found.size() && i < track.records.size(); ++i) {
        const SectorRecord& want = track.records[i];
        const DecodedSector& got = found[i];
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(got.fm, want.density == 0x40);
        EXPECT_EQ(got.c, want.c);
        EXPECT_EQ(got.h, want.h);
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.n, want.n);
        EXPECT_TRUE(got.indexMarkBefore);
        EXPECT_EQ(got.idCrcGood, want.status != 0xA0);
        EXPECT_EQ(got.hasData, want.status != 0xF0);
        if (got.hasData) {
          EXPECT_EQ(got.deleted, want.status == 0x10 || want.deleted == 0x10);
          EXPECT_EQ(got.dataCrcGood, want.status != 0xB0);
          EXPECT_EQ(got.data, want.data);
        }
        const bool dataSame = !got.hasData ||
                              (got.deleted == (want.status == 0x10 || want.deleted == 0x10) &&
                               got.dataCrcGood == (want.status != 0xB0) && got.data == want.data);
        matched += got.fm == (want.density == 0x40) && got.c == want.c && got.h == want.h &&
                   got.r == want.r && got.n == want.n && got.indexMarkBefore &&
                   got.idCrcGood == (want.status != 0xA0) && got.hasData == (want.status != 0xF0) &&
                   dataSame;
      }
    }
  }
  return matched;
}

struct Shape {
  const char* name;
  std::uint8_t media;
  int cylinders, sectors, bitRate, rpm;
};
const Shape kShapes[] = {{"2D", 0x00, 40, 16, 250, 300}, {"2HD", 0x20, 77, 26, 500, 360}};

TEST(Hfe, HeaderTrackListAndSidesOfEachMedia) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Converted c;
    ConvertProblem problem;
    Disk disk = RegularDisk(3, shape.media, shape.cylinders, shape.sectors);
    disk.writeProtect = 0x10;
    ASSERT_TRUE(Convert(disk, HfeOptions(), &c, &problem));
    const HfeHeader& h = c.decoded.header;
    EXPECT_EQ(h.signature, "HXCPICFE");
    EXPECT_EQ(h.revision, 0);
    EXPECT_EQ(h.tracks, shape.cylinders);
    EXPECT_EQ(h.sides, 2);
    EXPECT_EQ(h.encoding, 0);  // ISO IBM MFM
    EXPECT_EQ(h.bitRate, shape.bitRate);
    EXPECT_EQ(h.rpm, shape.rpm);
    EXPECT_EQ(h.trackListBlock, 1);
    EXPECT_EQ(h.writeAllowed, 0x00);
    ASSERT_EQ(c.decoded.trackList.size(), static_cast<std::size_t>(shape.cylinders));
    // One revolution per side: two cells a bit.
    const int side = c.decoded.trackList[0].length / 2;
    EXPECT_EQ(side, 2 * (shape.bitRate * 1000 * 60 / shape.rpm / 8));
    int block = c.decoded.trackList[0].block;
    EXPECT_EQ(block, 2);
    for (const HfeTrackEntry& entry : c.decoded.trackList) {
      EXPECT_EQ(entry.block, block);
      EXPECT_EQ(entry.length, 2 * side);
      block += (entry.length + 511) / 512;
    }
    EXPECT_EQ(c.hfe.size(), static_cast<std::size_t>(block) * 512);
    EXPECT_EQ(ExpectRecordsFound(disk, c.decoded, 1), 2 * shape.cylinders * shape.sectors);
  }
}

// The property: on regular and marked disks of both media, drawn from a few
// seeds, every record comes back.
TEST(Hfe, EveryRecordOfGeneratedDisksIsFoundWithItsMarks) {
  int records = 0;
  int matched = 0;
  for (const Shape& shape : kShapes) {
    for (int seed = 1; seed <= 3; ++seed) {
      for (const bool marked : {false, true}) {
        SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed) +
                     (marked ? " marked" : " regular"));
        const Disk disk = marked ? MarkedDisk(seed, shape.media, shape.cylinders, shape.sectors)
                                 : RegularDisk(seed, shape.media, shape.cylinders, shape.sectors);
        Converted c;
        ConvertProblem problem;
        ASSERT_TRUE(Convert(disk, HfeOptions(), &c, &problem)) << static_cast<int>(problem.fault);
        ASSERT_EQ(c.decoded.problem, "");
        for (const auto& entry : disk.tracks) records += static_cast<int>(entry.second.records.size());
        matched += ExpectRecordsFound(disk, c.decoded, 1);
      }
    }
  }
  EXPECT_EQ(matched, records);
  std::printf("decoder: %d of %d records found and matched\n", matched, records);
}

TEST(Hfe, DoubleStepWritesEachCylinderTwiceAndRefusesAWideDisk) {
  const Disk disk = MarkedDisk(4, 0x00, 40, 16);
  Converted c;
  ConvertProblem problem;
  HfeOptions options;
  options.doubleStep = true;
  ASSERT_TRUE(Convert(disk, options, &c, &problem));
  EXPECT_EQ(c.decoded.header.tracks, 80);
  ExpectRecordsFound(disk, c.decoded, 2);

  Converted wide;
  EXPECT_FALSE(Convert(RegularDisk(4, 0x10, 80, 16), options, &wide, &problem));
  EXPECT_EQ(problem.fault, ConvertFault::kDoubleStep);
  EXPECT_EQ(problem.value, 80);
}

// A track whose records cannot fit one revolution however narrow gap 3 is
// made is refused, naming it; one more sector than usual is squeezed in.
TEST(Hfe, TrackBeyondARevolutionIsRefused) {
  Disk disk = RegularDisk(5, 0x00, 40, 16);
  Track& full = disk.tracks[9];
  for (int r = 17; r <= 19; ++r) {
    SectorRecord s = full.records.back();
    s.r = static_cast<std::uint8_t>(r);
    full.records.push_back(s);
  }
  SetCounts(full);
  Converted c;
  ConvertProblem problem;
  EXPECT_FALSE(Convert(disk, HfeOptions(), &c, &problem));
  EXPECT_EQ(problem.fault, ConvertFault::kTrackFull);
  EXPECT_EQ(problem.track, 9);
  EXPECT_EQ(problem.limit, 6250);
  EXPECT_GT(problem.value, 6250);
}

// Marks HFE cannot keep are written as read cleanly and counted.
TEST(Hfe, MarksWithoutAFormAreCounted) {
  Disk disk = RegularDisk(6, 0x00, 40, 16);
  disk.tracks[6].records[2].status = 0xE0;
  disk.tracks[11].records[0].deleted = 0x01;
  const Bytes image = BuildImage({disk});
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  reader.SelectDisk(0);
  DiskView view;
  ConvertProblem problem;
  ASSERT_TRUE(ViewDisk(reader, &view, &problem));
  std::vector<std::uint8_t> hfe;
  UnkeptMarks unkept;
  ASSERT_TRUE(WriteHfe(view, HfeOptions(), &hfe, &problem, &unkept));
  EXPECT_EQ(unkept.count, 2);
  EXPECT_EQ(unkept.track, 6);
  EXPECT_EQ(unkept.first.r, 3);
  const DecodedHfe decoded = DecodeHfe(hfe);
  const DecodedSector& s = decoded.sectors[3][0][2];
  EXPECT_TRUE(s.idCrcGood && s.hasData && s.dataCrcGood && !s.deleted);
}

}  // namespace
}  // namespace d88test
