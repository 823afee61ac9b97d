// The D88 of one disk: its header bytes as stored (the reserved ones too),
// every record's header and data as read, tracks in order, and nothing the
// walk does not reach.

#include <gtest/gtest.h>

#include "convert/d88_writer.h"
#include "convert/disk_view.h"
#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

TEST(D88Writer, OneDiskOfSeveralComesOutWithItsRecordsAsRead) {
  Disk disk = MakeFormattedDisk(21, 12);
  disk.name = {'O', 'D', 'D', 0x01};
  disk.writeProtect = 0x10;
  disk.mediaType = 0x10;
  FindRecord(disk, 2, 3)->status = 0xB0;
  FindRecord(disk, 2, 4)->deleted = 0x10;
  FindRecord(disk, 3, 1)->density = 0x40;
  DuplicateRecord(disk, 4, 7, 22);
  FindRecord(disk, 5, 2)->data.resize(100);
  disk.tracks.erase(6);
  // Bytes no walk reaches are left out: after a track's last record and
  // after the last track.
  disk.tracks[7].trailing = {0xAA, 0xBB};
  disk.trailing = {0xCC};
  Bytes image = BuildImage({MakeDiskB(2), disk});
  // The header's reserved bytes between the name field and the protection.
  const std::size_t second = BuildDisk(MakeDiskB(2)).size();
  Patch(image, second + 0x11, {1, 2, 3, 4, 5, 6, 7, 8, 9});

  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  ASSERT_TRUE(reader.SelectDisk(1));
  DiskView view;
  ConvertProblem problem;
  ASSERT_TRUE(ViewDisk(reader, &view, &problem));
  std::vector<unsigned char> out;
  ASSERT_TRUE(WriteD88Disk(reader, view, &out, &problem));

  Disk want = disk;
  want.tracks[7].trailing.clear();
  want.trailing.clear();
  Bytes wanted = BuildDisk(want);
  Patch(wanted, 0x11, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(SameBytes(wanted, out));
}

}  // namespace
}  // namespace d88test
