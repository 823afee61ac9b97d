// Raw sector images: a regular disk to raw and back byte for byte, and the
// first record that keeps a disk from being regular, for each way it can not
// be.

#include <gtest/gtest.h>

#include <functional>

#include "convert/d88_writer.h"
#include "convert/disk_view.h"
#include "convert/image_format.h"
#include "convert/raw_image.h"
#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

// Keeps the bytes together with the reader opened on them and the view taken from it. Members are
// destroyed in reverse order, so bytes goes last.
struct Viewed {
  Bytes bytes;
  D88Image image;
  DiskView view;
};

// The reader is opened on the copy in v, not on the argument, which may be a temporary.
// ASSERT_TRUE needs a void function, hence the out parameter; a failure leaves this helper but not
// the test that called it. `disk` counts from 0.
void View(const Bytes& bytes, Viewed* v, int disk = 0) {
  v->bytes = bytes;
  v->image.OpenBytes(v->bytes.data(), static_cast<std::int64_t>(v->bytes.size()));
  ASSERT_TRUE(v->image.SelectDisk(disk));
  ConvertProblem problem;
  ASSERT_TRUE(ViewDisk(v->image, &v->view, &problem));
}

// Returns a value, so it can only use EXPECT: on an irregular disk the failure is noted with its
// fault number and WriteRaw still runs.
Bytes RawOf(const DiskView& view, const MediaGeometry& g) {
  std::vector<unsigned char> raw;
  ConvertProblem problem;
  EXPECT_TRUE(IsRegularDisk(view, g, &problem)) << static_cast<int>(problem.fault);
  WriteRaw(view, g, &raw);
  return raw;
}

// The name must have a format with a geometry, as the pointer is dereferenced without a check.
const MediaGeometry& Geometry(const char* name) { return *FormatOf(name).geometry; }

// Sizes are tracks x sectors x 256 bytes: 80 x 16 for 2D, 154 x 26 for 2HD. The last two names
// show that a dot in a directory does not count and that a bare "d88" is no extension.
TEST(Raw, FormatsAreToldByExtensionInAnyCase) {
  EXPECT_EQ(FormatOf("a/b.D88").format, ImageFormat::kD88);
  EXPECT_EQ(FormatOf("x.Hfe").format, ImageFormat::kHfe);
  EXPECT_EQ(FormatOf("x.2DD").geometry->Bytes(), 655360);
  EXPECT_EQ(FormatOf("x.2hd").geometry->Bytes(), 1025024);
  EXPECT_EQ(FormatOf("x.2d").geometry->Bytes(), 327680);
  EXPECT_EQ(FormatOf("x.1d").format, ImageFormat::kNone);
  EXPECT_EQ(FormatOf("dir.d88/name").format, ImageFormat::kNone);
  EXPECT_EQ(FormatOf("d88").format, ImageFormat::kNone);
}

// D88 -> raw -> D88 -> raw: the raw images are the same bytes, in track
// order, and the D88 made of raw is a regular disk of the media.
TEST(Raw, RoundTripGivesTheSameBytesInTrackOrder) {
  Viewed first;
  Disk disk = MakeDiskA(7);
  // Records out of R order on a track: raw is in R order.
  std::swap(disk.tracks[2].records[0], disk.tracks[2].records[9]);
  // The disk under test is second in the image, so reading the first one by mistake would show up
  // in the bytes.
  View(BuildImage({MakeDiskB(2), disk}), &first, 1);
  const MediaGeometry& g = Geometry("x.2d");
  const Bytes raw = RawOf(first.view, g);
  ASSERT_EQ(raw.size(), 327680u);
  EXPECT_TRUE(SameBytes(ReadBack(disk, 0, 1, 80 * 16), raw));

  std::vector<unsigned char> d88;
  D88FromRaw(raw.data(), g, &d88);
  // A 688-byte disk header, then 1280 records, each with a 16-byte header and 256 bytes of data:
  // 348848 in all.
  EXPECT_EQ(d88.size(), 688u + 80u * 16u * (16u + 256u));
  Viewed second;
  View(d88, &second);
  EXPECT_EQ(second.image.GetMediaType(), 0x00);
  EXPECT_EQ(second.image.GetDiskSize(), static_cast<int>(d88.size()));
  EXPECT_TRUE(SameBytes(raw, RawOf(second.view, g)));
  // And the D88 writer gives that image back as it stands.
  std::vector<unsigned char> again;
  ConvertProblem problem;
  ASSERT_TRUE(WriteD88Disk(second.image, second.view, &again, &problem));
  EXPECT_TRUE(SameBytes(d88, again));
}

TEST(Raw, TwoHighDensityRoundTrip) {
  const MediaGeometry& g = Geometry("x.2hd");
  Bytes raw(static_cast<std::size_t>(g.Bytes()));
  // Within a sector the bytes step by 7, and sector s starts with s modulo 256. Sectors fewer than
  // 256 apart therefore differ, so a swap of neighbours cannot go unnoticed.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  std::vector<unsigned char> d88;
  D88FromRaw(raw.data(), g, &d88);
  Viewed v;
  View(d88, &v);
  EXPECT_EQ(v.image.GetMediaType(), 0x20);
  EXPECT_TRUE(SameBytes(raw, RawOf(v.view, g)));
}

// One edit to a regular disk and the problem it must lead to. A track or r of -1 means the fault
// belongs to no single track or record; value is the offending number, or 0 where there is none.
struct Irregular {
  const char* what;
  std::function<void(Disk&)> change;
  ConvertFault fault;
  int track, r;
  std::int64_t value;
};

TEST(Raw, IrregularDisksAreRefusedAtTheirFirstIrregularRecord) {
  // The edits use different tracks, so a wrong position stands out. Renumbering R 16 to 17 also
  // leaves 16 missing, yet the record outside the range is what must be reported.
  const Irregular cases[] = {
      {"media", [](Disk& d) { d.mediaType = 0x10; }, ConvertFault::kMedia, -1, -1, 0x10},
      {"absent track", [](Disk& d) { d.tracks.erase(41); }, ConvertFault::kTrackAbsent, 41, -1, 0},
      {"track past 40 cylinders",
       [](Disk& d) { d.tracks[80] = d.tracks[0]; }, ConvertFault::kTrackBeyond, 80, -1, 0},
      {"missing R", [](Disk& d) { RemoveRecord(d, 5, 9); }, ConvertFault::kSectorMissing, 5, 9, 0},
      {"R twice", [](Disk& d) { DuplicateRecord(d, 6, 4, 9); }, ConvertFault::kSectorTwice, 6, 4, 0},
      {"R 17", [](Disk& d) { FindRecord(d, 7, 16)->r = 17; }, ConvertFault::kSectorOutside, 7, 17, 0},
      {"other C", [](Disk& d) { FindRecord(d, 8, 2)->c = 9; }, ConvertFault::kIdPlace, 8, 2, 0},
      {"size code", [](Disk& d) { FindRecord(d, 9, 3)->n = 2; }, ConvertFault::kSizeCode, 9, 3, 2},
      {"data length",
       [](Disk& d) { FindRecord(d, 10, 4)->data.resize(128); }, ConvertFault::kDataLength, 10, 4, 128},
      {"data CRC error",
       [](Disk& d) { FindRecord(d, 11, 5)->status = 0xB0; }, ConvertFault::kStatus, 11, 5, 0xB0},
      {"deleted mark",
       [](Disk& d) { FindRecord(d, 12, 6)->deleted = 0x10; }, ConvertFault::kDeleted, 12, 6, 0x10},
      {"density", [](Disk& d) { FindRecord(d, 13, 7)->density = 0x40; }, ConvertFault::kDensity, 13, 7, 0x40},
      {"two faults: the first in track order",
       [](Disk& d) {
         // The later track is edited first, so the expected answer, track 14, follows the order on
         // the disk and not the order of the edits.
         FindRecord(d, 30, 1)->status = 0xA0;
         FindRecord(d, 14, 16)->status = 0xF0;
       },
       ConvertFault::kStatus, 14, 16, 0xF0},
  };
  for (const Irregular& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh disk for each case keeps one edit from hiding the next.
    Disk disk = MakeFormattedDisk(3);
    c.change(disk);
    Viewed v;
    // Viewing has to succeed even for these disks; it is IsRegularDisk that refuses them.
    View(BuildImage({disk}), &v);
    ConvertProblem problem;
    EXPECT_FALSE(IsRegularDisk(v.view, Geometry("x.2d"), &problem));
    EXPECT_EQ(problem.fault, c.fault);
    EXPECT_EQ(problem.track, c.track);
    EXPECT_EQ(problem.r, c.r);
    EXPECT_EQ(problem.value, c.value);
  }
}

// A track the reader cannot take whole stops every conversion.
TEST(Raw, TrackNotWholeIsRefusedBeforeAnyFormat) {
  // The View helper is not used here, since it asserts that ViewDisk succeeds and this test needs
  // it to fail.
  Disk disk = MakeFormattedDisk(4);
  Bytes image = BuildImage({disk});
  // The cut falls inside the data of R 16 on track 79, the last record, so the problem must name
  // that record.
  image.resize(image.size() - 100);  // the last record's data cut
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  reader.SelectDisk(0);
  DiskView view;
  ConvertProblem problem;
  EXPECT_FALSE(ViewDisk(reader, &view, &problem));
  EXPECT_EQ(problem.fault, ConvertFault::kDataCut);
  EXPECT_EQ(problem.track, 79);
  EXPECT_EQ(problem.r, 16);
}

}  // namespace
}  // namespace d88test
