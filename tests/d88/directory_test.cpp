// Opening an image, its directory of disks, and disk selection.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "tests/d88/reader_modes.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

class DirectoryTest : public ::testing::TestWithParam<ReaderMode> {
 protected:
  // Writes `bytes` as an image file and opens it.
  void OpenImage(const Bytes& bytes) {
    path_ = dir_.File("image.d88");
    WriteFile(path_, bytes);
    ASSERT_TRUE(image_.Open(path_.c_str()));
  }

  // A disk of a header and a single one-sector track, named `name`.
  static Disk SmallDisk(const std::string& name, int seed) {
    Disk disk;
    disk.name.assign(name.begin(), name.end());
    SectorRecord s;
    s.r = 3;
    s.data = SectorPattern(seed, 0, 3, kSectorSize);
    disk.tracks[0].records.push_back(s);
    return disk;
  }

  TempDir dir_;
  std::string path_;
  D88Image image_{GetParam().memoryLimit};
};

TEST_P(DirectoryTest, FileWithoutAWholeHeaderHasNoDisks) {
  for (std::size_t size : {0, 1, kHeaderSize - 1}) {
    SCOPED_TRACE(size);
    OpenImage(Bytes(size, 0x41));
    EXPECT_EQ(image_.GetDiskCount(), 0);
    EXPECT_FALSE(image_.SelectDisk(0));
  }
}

// A file above the memory limit is refused, not read some other way; one at
// the limit opens.
TEST(DirectoryLimit, FileAboveTheMemoryLimitIsRefused) {
  TempDir dir;
  const std::string path = dir.File("image.d88");
  const Bytes bytes = BuildDisk(MakeFormattedDisk(1, 2));
  WriteFile(path, bytes);
  const auto size = static_cast<std::int64_t>(bytes.size());
  for (const std::int64_t limit : {size - 1, std::int64_t{0}}) {
    D88Image image(limit);
    EXPECT_FALSE(image.Open(path.c_str()));
    EXPECT_EQ(image.GetOpenError(), EFBIG);
    EXPECT_EQ(image.GetDiskCount(), 0);
    EXPECT_FALSE(image.SelectDisk(0));
  }
  D88Image atLimit(size);
  ASSERT_TRUE(atLimit.Open(path.c_str()));
  EXPECT_EQ(atLimit.GetDiskCount(), 1);
}

TEST_P(DirectoryTest, DisksFollowEachOthersSizeField) {
  const Disk first = SmallDisk("FIRST", 1);
  const Disk second = SmallDisk("SECOND", 2);
  Bytes image = BuildImage({first, second});
  image.resize(image.size() + 100, 0xEE);  // a partial third header is ignored
  OpenImage(image);
  ASSERT_EQ(image_.GetDiskCount(), 2);

  unsigned char buffer[kSectorSize];
  ASSERT_TRUE(image_.SelectDisk(1));
  EXPECT_STREQ(image_.GetDiskName(), "SECOND");
  EXPECT_EQ(image_.GetCurrentDisk(), 1);
  ASSERT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(2, 0, 3, kSectorSize),
                        Bytes(buffer, buffer + kSectorSize)));
  ASSERT_TRUE(image_.SelectDisk(0));
  EXPECT_STREQ(image_.GetDiskName(), "FIRST");
  ASSERT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), kSectorSize);
  EXPECT_TRUE(SameBytes(SectorPattern(1, 0, 3, kSectorSize),
                        Bytes(buffer, buffer + kSectorSize)));
}

// The directory build ends on a short read at the end of the file; the
// stream must still serve the selection and reads that follow.
TEST_P(DirectoryTest, ReadsWorkAfterTheDirectoryHitEndOfFile) {
  OpenImage(BuildDisk(SmallDisk("ONLY", 7)));
  ASSERT_EQ(image_.GetDiskCount(), 1);
  ASSERT_TRUE(image_.SelectDisk(0));
  unsigned char buffer[kSectorSize];
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), kSectorSize);
}

TEST_P(DirectoryTest, ZeroSizeFieldRepeatsTheSameHeaderUpTo64Entries) {
  Disk disk = SmallDisk("LOOP", 1);
  disk.sizeOverride = 0;
  OpenImage(BuildDisk(disk));
  EXPECT_EQ(image_.GetDiskCount(), 64);
  ASSERT_TRUE(image_.SelectDisk(63));
  EXPECT_STREQ(image_.GetDiskName(), "LOOP");
}

TEST_P(DirectoryTest, ListsAtMost64Disks) {
  std::vector<Disk> disks(65, Disk{});
  for (int i = 0; i < 65; ++i) {
    const std::string name = "D" + std::to_string(i);
    disks[i].name.assign(name.begin(), name.end());
  }
  OpenImage(BuildImage(disks));
  EXPECT_EQ(image_.GetDiskCount(), 64);
  ASSERT_TRUE(image_.SelectDisk(63));
  EXPECT_STREQ(image_.GetDiskName(), "D63");
}

// A size field that leads before the file or past 2^31 - 1 ends the list.
TEST_P(DirectoryTest, SizeFieldLeadingOutOfRangeEndsTheDirectory) {
  for (std::int32_t size : {-1, -688, static_cast<std::int32_t>(0x80000000u),
                            0x7FFFFFFF}) {
    SCOPED_TRACE(size);
    Disk first = SmallDisk("A", 1);
    first.sizeOverride = size;
    Bytes image = BuildDisk(first);
    const Bytes second = BuildDisk(SmallDisk("B", 2));
    image.insert(image.end(), second.begin(), second.end());
    OpenImage(image);
    EXPECT_EQ(image_.GetDiskCount(), 1);
  }
}

TEST_P(DirectoryTest, FailedSelectionLeavesNoDiskSelected) {
  Disk disk = SmallDisk("NAME", 1);
  disk.mediaType = 0x20;
  disk.writeProtect = 0x10;
  OpenImage(BuildDisk(disk));
  EXPECT_EQ(image_.GetMediaType(), -1);  // nothing selected yet
  EXPECT_EQ(image_.GetWriteProtect(), -1);
  ASSERT_TRUE(image_.SelectDisk(0));
  EXPECT_EQ(image_.GetMediaType(), 0x20);
  EXPECT_EQ(image_.GetWriteProtect(), 0x10);

  unsigned char buffer[kSectorSize];
  for (int index : {-1, 1}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(image_.SelectDisk(0));
    EXPECT_FALSE(image_.SelectDisk(index));
    EXPECT_EQ(image_.GetCurrentDisk(), -1);
    EXPECT_EQ(image_.GetMediaType(), -1);
    EXPECT_EQ(image_.GetWriteProtect(), -1);
    EXPECT_STREQ(image_.GetDiskName(), "");
    EXPECT_EQ(Bytes(image_.GetNameField(), image_.GetNameField() + D88Image::kNameFieldLength),
              Bytes(D88Image::kNameFieldLength, 0));
    // The old track table stays behind but must not be usable.
    EXPECT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), 0);
    EXPECT_EQ(image_.ReadTrackIds(0, buffer, 4), 0);
  }
}

// The name field, by contrast, is all 17 bytes as stored, past a NUL too.
TEST_P(DirectoryTest, NameIsTheHeadersTextUpTo16Bytes) {
  struct NameCase {
    Bytes stored;
    std::string want;
  };
  const NameCase cases[] = {
      {{'A', 'B', 0, 'C', 'D'}, "AB"},
      {Bytes(17, 'X'), std::string(16, 'X')},  // byte 16 is not part of it
      {{0xB1, 0xB2, 0x7F}, "\xB1\xB2\x7F"},
      {{}, ""},
  };
  for (const NameCase& c : cases) {
    Disk disk;
    disk.name = c.stored;
    disk.mediaType = 0xFF;
    disk.writeProtect = 0x01;
    OpenImage(BuildDisk(disk));
    ASSERT_TRUE(image_.SelectDisk(0));
    EXPECT_EQ(std::string(image_.GetDiskName()), c.want);
    Bytes field = c.stored;
    field.resize(D88Image::kNameFieldLength);
    EXPECT_EQ(Bytes(image_.GetNameField(), image_.GetNameField() + D88Image::kNameFieldLength),
              field);
    EXPECT_EQ(image_.GetMediaType(), 255);
    EXPECT_EQ(image_.GetWriteProtect(), 0x01);
  }
}

TEST_P(DirectoryTest, WithoutAFileNothingCanBeSelectedOrRead) {
  unsigned char buffer[kSectorSize];
  EXPECT_FALSE(image_.SelectDisk(0));  // a new reader
  EXPECT_EQ(image_.GetCurrentDisk(), -1);
  EXPECT_EQ(image_.GetDiskCount(), 0);
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), 0);

  OpenImage(BuildDisk(SmallDisk("LAST", 1)));
  ASSERT_TRUE(image_.SelectDisk(0));
  EXPECT_TRUE(image_.Open(nullptr));
  EXPECT_EQ(image_.GetDiskCount(), 0);
  EXPECT_EQ(image_.GetCurrentDisk(), -1);
  EXPECT_STREQ(image_.GetDiskName(), "LAST");  // accessors report fields as they stand
  EXPECT_FALSE(image_.SelectDisk(0));
  EXPECT_EQ(image_.ReadSector(0, 0, 0, 3, 1, buffer, kSectorSize), 0);
  EXPECT_EQ(image_.ReadSectors(0, 0, 0, 3, 1, buffer, kSectorSize), 0);
  EXPECT_EQ(image_.ReadTrackIds(0, buffer, 4), 0);
}

TEST_P(DirectoryTest, PathsThatCannotBeOpenedLeaveNoFile) {
  OpenImage(BuildDisk(SmallDisk("OPEN", 1)));
  EXPECT_EQ(image_.GetOpenError(), 0);
  struct BadPath {
    std::string path;
    int error;
  };
#ifdef _WIN32
  // Windows reports a path below a file as not found.
  const int belowAFile = ENOENT;
#else
  const int belowAFile = ENOTDIR;
#endif
  const BadPath bad[] = {{dir_.File("missing.d88"), ENOENT},
                         {dir_.path(), EISDIR},
                         {dir_.File("image.d88/below"), belowAFile}};
  for (const BadPath& b : bad) {
    SCOPED_TRACE(b.path);
    EXPECT_FALSE(image_.Open(b.path.c_str()));
    EXPECT_EQ(image_.GetOpenError(), b.error);
    EXPECT_FALSE(image_.OpenFailedInRead());  // the words say "cannot open"
    EXPECT_FALSE(image_.SelectDisk(0));
  }
  EXPECT_TRUE(image_.Open(nullptr));
  EXPECT_EQ(image_.GetOpenError(), 0);
}

// Names as the tools keep them (UTF-8; on Windows, whatever the system's code
// page) open, and a folder so named is one, whether the file is read whole or
// through the stream.
TEST_P(DirectoryTest, NamesOfAnyScriptOpen) {
  const std::string folder = dir_.File("\xe4\xbd\x9c\xe6\xa5\xad");  // 作業
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  const std::string names[] = {
      "\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab.d88",  // サンプル.d88
      "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1.d88",  // Ελλάδα.d88
      "disk\xf0\x9f\x8e\xae.d88",                              // disk🎮.d88
      "\xc3\x96l\xc3\xa7\xc3\xbc \xc3\xb1.d88",                // Ölçü ñ.d88
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    WriteFile(path, BuildDisk(SmallDisk("NAMED", 1)));
    ASSERT_TRUE(image_.Open(path.c_str()));
    ASSERT_TRUE(image_.SelectDisk(0));
    EXPECT_STREQ(image_.GetDiskName(), "NAMED");
  }
  EXPECT_FALSE(image_.Open(folder.c_str()));
  EXPECT_EQ(image_.GetOpenError(), EISDIR);
}

// Whether a whole disk header follows the directory's 64th entry.
TEST_P(DirectoryTest, TellsWhetherMoreDisksFollowTheLast64) {
  const auto named = [](int count) {
    std::vector<Disk> list;
    for (int i = 0; i < count; ++i) list.push_back(SmallDisk("D" + std::to_string(i), i));
    return list;
  };
  const auto disks = [&](int count) { return BuildImage(named(count)); };
  Disk repeated = SmallDisk("LOOP", 1);
  repeated.sizeOverride = 0;
  Disk last = SmallDisk("LAST", 64);
  last.sizeOverride = INT32_MIN;  // leads before the file's start
  std::vector<Disk> endsOutOfRange = named(63);
  endsOutOfRange.push_back(last);
  struct MoreCase {
    const char* what;
    Bytes image;
    int count;
    bool more;
  };
  const MoreCase cases[] = {
      {"2 disks", disks(2), 2, false},
      {"64 disks", disks(64), 64, false},
      {"65 disks", disks(65), 64, true},
      {"64 disks and a header cut short", [&] {
         Bytes b = disks(65);
         b.resize(b.size() - BuildDisk(SmallDisk("D64", 64)).size() + kHeaderSize - 1);
         return b;
       }(), 64, false},
      {"size 0 leads back to the same header", BuildDisk(repeated), 64, true},
      {"the 64th size leads before the file", BuildImage(endsOutOfRange), 64, false},
  };
  for (const MoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenImage(c.image);
    EXPECT_EQ(image_.GetDiskCount(), c.count);
    EXPECT_EQ(image_.HasMoreDisks(), c.more);
  }
  EXPECT_TRUE(image_.Open(nullptr));
  EXPECT_FALSE(image_.HasMoreDisks());
}

TEST_P(DirectoryTest, OpeningAgainReplacesTheEarlierImage) {
  OpenImage(BuildImage({SmallDisk("ONE", 1), SmallDisk("TWO", 2)}));
  ASSERT_EQ(image_.GetDiskCount(), 2);
  OpenImage(BuildDisk(SmallDisk("OTHER", 3)));  // same path, new content
  EXPECT_EQ(image_.GetDiskCount(), 1);
  ASSERT_TRUE(image_.SelectDisk(0));
  EXPECT_STREQ(image_.GetDiskName(), "OTHER");
}

INSTANTIATE_TEST_SUITE_P(Modes, DirectoryTest, ::testing::ValuesIn(kReaderModes),
                         ReaderModeName);

}  // namespace
}  // namespace d88test
