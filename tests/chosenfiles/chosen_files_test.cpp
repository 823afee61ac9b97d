// HoldsFilesOf, the check a put of a file system's files makes of the image
// it made, and the put's refusals when the check says no.

#include <gtest/gtest.h>

#include <functional>

#include "chosenfiles/chosen_files.h"
#include "d88/d88_image.h"
#include "diskfiles/put.h"
#include "gamedisk/game_table.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

struct Opened {
  explicit Opened(const Disk& disk) : bytes(BuildDisk(disk)) {
    image.OpenBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    image.SelectDisk(0);
  }
  Bytes bytes;
  D88Image image;
};

TEST(HoldsFilesOf, TheSameFilesInTheSamePlacesOnly) {
  const N88CraftedDisk whole = CraftN88Disk(N88Media::k2D, N88Craft::kNone);
  Opened original(whole.disk);
  FilesOfDisk files;
  TakeFilesOfSelectedDisk(original.image, GameTable(), &files);
  ASSERT_TRUE(files.OfFileSystem());

  Disk dataEdited = whole.disk;  // the files stay where they are
  const N88PlacedSector& first = whole.files[0].sectors[0];
  FindRecord(dataEdited, first.track, first.r)->data[0] ^= 1;
  const struct {
    const char* what;
    Disk disk;
    bool holds;
  } kCases[] = {
      {"a file's bytes changed", dataEdited, true},
      {"a chain that loops", CraftN88Disk(N88Media::k2D, N88Craft::kLoop).disk, false},
      {"a file more", CraftN88Disk(N88Media::k2D, N88Craft::kSameName).disk, false},
      {"no file system", MakeDiskA(1), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Opened other(c.disk);
    EXPECT_EQ(HoldsFilesOf(other.image, files), c.holds);
  }
}

TEST(HoldsFilesOf, APutAsksItBeforeAndOfTheImageReadBack) {
  const N88CraftedDisk whole = CraftN88Disk(N88Media::k2D, N88Craft::kNone);
  Opened original(whole.disk);
  FilesOfDisk files;
  TakeFilesOfSelectedDisk(original.image, GameTable(), &files);
  Bytes edited = whole.files[2].bytes;
  edited[0] ^= 1;
  const std::vector<GivenFile> given = {{&files.files->files[2], edited}};
  int asked = 0;
  // Yes to the image put into, then the answer given to the new one.
  const auto checkThen = [&](bool second) {
    asked = 0;
    return [&asked, second, &files](D88Image& image) {
      return ++asked == 1 ? HoldsFilesOf(image, files) : second;
    };
  };
  ImageBytes made;
  EXPECT_EQ(PutFiles(original.image, 0, *files.files, given, &made, checkThen(true)).refusal,
            PutRefusal::kNone);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(PutFiles(original.image, 0, *files.files, given, &made, checkThen(false)).refusal,
            PutRefusal::kLostDiskA);
  EXPECT_EQ(made.size(), 0);
  // Without the check, a file system's files are not recognised: refused.
  EXPECT_EQ(PutFiles(original.image, 0, *files.files, given, &made).refusal,
            PutRefusal::kNotDiskA);
}

}  // namespace
}  // namespace d88test
