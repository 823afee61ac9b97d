// The files of a disk on a layout other than the game's: 512-byte sectors R 1
// to 9, a file that starts inside its first sector, ends inside its last and
// lies in runs out of order across tracks, as a file system's would. The read
// must give exactly its bytes, and the put must change exactly them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "d88/d88_image.h"
#include "diskfiles/disk_files.h"
#include "diskfiles/file_read.h"
#include "diskfiles/put.h"
#include "diskfiles/recognise.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

constexpr SectorLayout kLayout = {1, 9, 2};
constexpr int kBytes = 512;

SectorAddress At(int track, int r) { return {track, track >> 1, track & 1, r}; }

// Three runs, the second and third before the first on the disk: track 3
// R 8 to track 4 R 1, track 1 R 2, track 0 R 9 to track 1 R 1. The file
// takes the sectors' bytes from 100 into the first to 300 into the last.
DiskFile Fragmented() {
  DiskFile file;
  file.name = "SCATTER";
  file.layout = kLayout;
  file.offset = 100;
  file.size = 6 * kBytes - 100 - (kBytes - 300);
  file.runs = {{At(3, 8), 3}, {At(1, 2), 1}, {At(0, 9), 2}};
  return file;
}

const std::vector<std::pair<int, int>> kSectors = {{3, 8}, {3, 9}, {4, 1}, {1, 2}, {0, 9}, {1, 1}};

// The disk, recognised by "GAME" at byte 8 of track 0 R 1, second in an
// image after a disk of the game's shape.
struct Scattered {
  Scattered() : disk(MakeShapedDisk(5, 6, 1, 9, 2)) {
    PutData(disk, 0, 1, 8, "GAME");
    files.name = "Data disk";
    files.recognisable = true;
    files.match.at = At(0, 1);
    files.match.sizeCode = 2;
    files.match.offset = 8;
    files.match.bytes = {'G', 'A', 'M', 'E'};
    files.layout = kLayout;
    files.files = {Fragmented()};
  }
  Bytes Image() const { return BuildImage({MakeFormattedDisk(9, 4), disk}); }
  // The file's bytes as the builder laid them out.
  Bytes Expected() const {
    Bytes all;
    for (const auto& [track, r] : kSectors) {
      const SectorRecord* record = FindRecord(const_cast<Disk&>(disk), track, r);
      all.insert(all.end(), record->data.begin(), record->data.end());
    }
    return Bytes(all.begin() + 100, all.begin() + 100 + files.files[0].size);
  }

  Disk disk;
  DiskFiles files;
};

// Worked out at once for a start inside the range, the sector must be the
// one the reader's own stepping reaches; one outside it is stepped as well.
TEST(DiskFileSector, IsTheSectorTheSequentialReadReaches) {
  const SectorLayout layouts[] = {{1, 16, 1}, {1, 9, 2}, {0, 7, 3}};
  const SectorAddress starts[] = {{0, 0, 0, 2}, {3, 1, 1, 9}, {67, 33, 1, 5}, {5, 2, 1, 0},
                                  {8, 4, 0, 20}, {9, 4, 3, 2}};
  for (const SectorLayout& layout : layouts) {
    for (const SectorAddress& start : starts) {
      DiskFile file;
      file.layout = layout;
      file.runs = {{start, 400}};
      SectorAddress want = start;
      for (int k = 0; k < 400; ++k) {
        const SectorAddress got = file.Sector(k);
        ASSERT_EQ(SectorAddressText(got), SectorAddressText(want))
            << "from " << SectorAddressText(start) << " R " << layout.first << "-" << layout.last
            << " k " << k;
        D88Image::NextSector(layout.first, layout.last, want.track, want.c, want.h, want.r);
      }
    }
  }
}

TEST(ReadDiskFile, TakesTheRunsInOrderFromTheOffsetAndStopsAtAGap) {
  struct GapCase {
    const char* what;
    int gap;  // the file's sector removed; -1: none
    int sectorsRead;
  };
  const GapCase cases[] = {
      {"whole", -1, 6},
      {"gap in a later run", 3, 3},
      {"gap at the first sector", 0, 0},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scattered s;
    const Bytes want = s.Expected();
    if (c.gap >= 0) RemoveRecord(s.disk, kSectors[c.gap].first, kSectors[c.gap].second);
    const Bytes image = s.Image();
    D88Image reader;
    reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
    ASSERT_TRUE(reader.SelectDisk(1));
    ASSERT_TRUE(Recognises(reader, s.files));

    const DiskFile& file = s.files.files[0];
    std::vector<unsigned char> buffer(static_cast<std::size_t>(s.files.LargestRead()));
    const FileRead got = ReadDiskFile(reader, file, buffer.data());
    EXPECT_EQ(got.sectorsAsked, 6);
    EXPECT_EQ(got.sectorsRead, c.sectorsRead);
    ASSERT_EQ(got.matched.size(), static_cast<std::size_t>(c.sectorsRead));
    const int length = c.gap < 0 ? file.size : std::max(c.sectorsRead * kBytes - 100, 0);
    ASSERT_EQ(got.length, length);
    EXPECT_TRUE(got.bytes.empty());
    EXPECT_TRUE(SameBytes(Bytes(buffer.begin(), buffer.begin() + length),
                          Bytes(want.begin(), want.begin() + length)));
    EXPECT_EQ(got.stops(), c.gap >= 0);
    if (c.gap >= 0) {
      EXPECT_EQ(SectorAddressText(got.stop.at),
                SectorAddressText(At(kSectors[c.gap].first, kSectors[c.gap].second)));
      EXPECT_EQ(got.stop.cause, StopCause::kNoRecord);
    }
  }
}

// Every byte of the file changed: the image must change in exactly the
// file's bytes, the 100 before it and the 212 after it kept, and read back.
TEST(PutFiles, ChangesExactlyAFragmentedFilesBytes) {
  Scattered s;
  const Bytes image = s.Image();
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  GivenFile given{&s.files.files[0], s.Expected()};
  for (unsigned char& b : given.bytes) b ^= 0xFF;
  ImageBytes made;
  const PutResult put = PutFiles(reader, 1, s.files, {given}, &made);
  ASSERT_EQ(put.refusal, PutRefusal::kNone) << PutRefusalText(put, PutNames());
  ASSERT_EQ(made.size(), static_cast<std::int64_t>(image.size()));
  int differ = 0;
  for (std::size_t i = 0; i < image.size(); ++i) differ += made.data()[i] != image[i];
  EXPECT_EQ(differ, given.row->size);
  ASSERT_EQ(put.changes.size(), 1u);
  EXPECT_EQ(put.changes[0].bytesChanged, given.row->size);
  EXPECT_EQ(put.changes[0].sectorsChanged, 6);

  D88Image check;
  check.OpenBytes(made.data(), made.size());
  ASSERT_TRUE(check.SelectDisk(1));
  EXPECT_TRUE(SameBytes(ReadDiskFile(check, *given.row).bytes, given.bytes));
}

// A file over the recognising sector may change every byte but those that
// land on the recognising bytes; the refusal names the file's bytes there.
TEST(PutFiles, KeepsTheRecognisingBytesOfAFileAtAnOffset) {
  struct EditCase {
    int at;  // the file's byte changed
    PutRefusal refusal;
  };
  // From byte 4 of track 0 R 1: "GAME" is the file's bytes 4 to 7.
  const EditCase cases[] = {{3, PutRefusal::kNone},
                            {4, PutRefusal::kNoSignature},
                            {7, PutRefusal::kNoSignature},
                            {8, PutRefusal::kNone}};
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.at);
    Scattered s;
    s.files.files = {FileFrom("BOOT", 0, 1, 2 * kBytes, kLayout, 4)};
    const Bytes image = s.Image();
    D88Image reader;
    reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
    ASSERT_TRUE(reader.SelectDisk(1));
    GivenFile given{&s.files.files[0], ReadDiskFile(reader, s.files.files[0]).bytes};
    ASSERT_EQ(given.bytes.size(), static_cast<std::size_t>(2 * kBytes));
    given.bytes[static_cast<std::size_t>(c.at)] ^= 0x20;
    ImageBytes made;
    const PutResult put = PutFiles(reader, 1, s.files, {given}, &made);
    EXPECT_EQ(put.refusal, c.refusal);
    if (c.refusal == PutRefusal::kNoSignature) {
      EXPECT_EQ(PutRefusalText(put, PutNames()),
                "BOOT: bytes 4 to 7 are not the Data disk signature, so the new image would not "
                "be recognised");
    }
  }
}

// A disk its own file system describes: the put asks the file system, not a
// recognising sector, whether the disk is one before the put and still one
// in the new image, and refuses a file it cannot place. The stand-in here
// holds while "GAME" stands at byte 8 of track 0 R 1.
class GameAtTrack0 final : public FileSystemCheck {
 public:
  GameAtTrack0(const DiskFiles& files, std::string fault)
      : files_(files), fault_(std::move(fault)) {}
  std::string WhyNotPutBack(const DiskFile&) const override { return fault_; }
  bool Holds(D88Image& image) const override { return Recognises(image, files_); }

 private:
  const DiskFiles& files_;
  std::string fault_;
};

TEST(PutFiles, PutsIntoADiskByItsFileSystem) {
  struct FileSystemCase {
    const char* what;
    bool fileSystemThere;
    bool overDirectory;  // the file is BOOT, whose bytes 4 to 7 are "GAME"
    const char* fault;
    PutRefusal refusal;
    const char* text;
  };
  const FileSystemCase cases[] = {
      {"a file away from it", true, false, "", PutRefusal::kNone, ""},
      {"a file over it", true, true, "", PutRefusal::kFileSystemChanged,
       "out.d88: would not hold disk 1's file system as image.d88 does: its directory or FAT "
       "shares bytes with the sectors written"},
      {"a file it cannot place", true, false, "the chain loops", PutRefusal::kFileSystemFault,
       "work/SCATTER: not put back: the chain loops"},
      {"no file system", false, false, "", PutRefusal::kNotDiskA, ""},
  };
  for (const FileSystemCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scattered s;
    if (!c.fileSystemThere) PutData(s.disk, 0, 1, 8, "NONE");
    if (c.overDirectory) s.files.files = {FileFrom("BOOT", 0, 1, 2 * kBytes, kLayout, 4)};
    DiskFiles unrecognised = s.files;
    unrecognised.recognisable = false;
    const GameAtTrack0 fileSystem(s.files, c.fault);
    const Bytes image = s.Image();
    D88Image reader;
    reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
    ASSERT_TRUE(reader.SelectDisk(1));
    GivenFile given{&unrecognised.files[0], ReadDiskFile(reader, unrecognised.files[0]).bytes};
    for (unsigned char& b : given.bytes) b ^= 0xFF;
    ImageBytes made;
    const PutResult put = PutFiles(reader, 1, unrecognised, {given}, &made, &fileSystem);
    EXPECT_EQ(put.refusal, c.refusal);
    EXPECT_EQ(made.size(), c.refusal == PutRefusal::kNone ? static_cast<std::int64_t>(image.size())
                                                          : 0);
    if (*c.text != '\0') {
      PutNames names;
      names.image = "image.d88";
      names.output = "out.d88";
      names.file = "work/" + given.row->name;
      names.disk = 1;
      EXPECT_EQ(PutRefusalText(put, names), c.text);
    }
  }
  // Without its file system, a disk no sector recognises is no disk to put into.
  Scattered s;
  s.files.recognisable = false;
  const Bytes image = s.Image();
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  ImageBytes made;
  EXPECT_EQ(PutFiles(reader, 1, s.files, {}, &made).refusal, PutRefusal::kNotDiskA);
}

}  // namespace
}  // namespace d88test
