// The built d88info's disk summary: the sample image, media types and names,
// recognition, and files that are no D88 image.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

TEST(InfoSummary, SampleImage) {
  TempDir dir;
  const RunResult r = RunInfo(dir, SampleImage());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(WithoutDigests(r.out), kSampleSummary);
  EXPECT_EQ(r.err, "");
}

TEST(InfoSummary, MediaTypesAndNames) {
  struct DiskCase {
    std::uint8_t mediaType;
    Bytes name;
    const char* media;
    const char* shown;
  };
  const DiskCase cases[] = {
      {0x00, {'2', 'D'}, "2D (0x00)", "2D"},
      {0x10, {}, "2DD (0x10)", ""},
      {0x20, Bytes(17, 'X'), "2HD (0x20)", "XXXXXXXXXXXXXXXX"},
      {0x30, {'a', ' ', '"', '\\', '~'}, "1D (0x30)", "a \\\"\\\\~"},
      {0x40, {0xB1, 0x1B, 0x7F, 0x20, 0x80}, "1DD (0x40)", "\\xB1\\x1B\\x7F \\x80"},
      {0x25, {'Q', 0, 'Z'}, "unknown (0x25)", "Q"},
      {0xFF, {}, "unknown (0xFF)", ""},
  };
  std::vector<Disk> disks;
  std::string want = "disks: 7\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Disk disk;
    disk.mediaType = cases[i].mediaType;
    disk.name = cases[i].name;
    disks.push_back(disk);
    want += DiskBlock(static_cast<int>(i), i * kHeaderSize, cases[i].shown, cases[i].media,
                      kHeaderSize, 0, "no (track 0 has no sector C 0 H 0 R 3 N 1)");
  }
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildImage(disks));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(WithoutDigests(r.out), want);
  EXPECT_EQ(r.err, "");
}

// A track whose offset lies past the disk's size field is absent to every
// read, as the size field bounds the disk; the table still lists it, so the
// report names those tracks and gives that cause, not "has no sector".
TEST(InfoSummary, TracksPastTheSizeFieldAreNamedWithTheCause) {
  const std::int32_t wholeSize = static_cast<std::int32_t>(BuildDisk(MakeDiskA(1)).size());
  struct PastCase {
    const char* what;
    std::int32_t size;
    int track67;  // track 67's offset, 0: as built
    std::vector<std::string> lines;
  };
  const std::string past = " start past the disk's size field (";
  const std::string absent = "): absent to d88cut and to this listing\n";
  const PastCase cases[] = {
      {"size -1", -1, 0,
       {"  note:       tracks 0-79" + past + "-1" + absent, "  tracks:     0 present\n",
        "  recognised: no (track 0 starts past the disk's size field (-1))\n"}},
      {"size 0", 0, 0,
       {"  note:       tracks 0-79" + past + "0" + absent, "  tracks:     0 present\n",
        "  recognised: no (track 0 starts past the disk's size field (0))\n"}},
      {"size 689, one byte past the header", 689, 0,
       {"  note:       tracks 1-79" + past + "689" + absent, "  tracks:     1 present\n",
        "  recognised: Disk A\n",
        "    PROG1    from track  0 R  2:  15 of  55 sectors; stops at track 1 R 1 (C 0 H 1): "
        "track 1 starts past the disk's size field (689); d88cut writes 3840 of 14080 bytes\n"}},
      {"PROG2's first track one byte past the size", wholeSize, wholeSize + 1,
       {"  note:       track 67 starts past the disk's size field (" +
            std::to_string(wholeSize) + absent,
        "  tracks:     79 present\n",
        "    PROG2    from track 67 R  5:   0 of  48 sectors; stops at track 67 R 5 (C 33 H 1): "
        "track 67 starts past the disk's size field (" +
            std::to_string(wholeSize) + "); d88cut skips it\n"}},
  };
  for (const PastCase& c : cases) {
    SCOPED_TRACE(c.what);
    Disk disk = MakeDiskA(1);
    disk.sizeOverride = c.size;
    if (c.track67 != 0) disk.trackOffsetOverride[67] = c.track67;
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(disk));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t end = r.out.find("\ndisk 1\n");
    const std::string first = r.out.substr(0, end);
    for (const std::string& line : c.lines) {
      EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
    }
    EXPECT_EQ(first.find("has no sector"), std::string::npos);
    EXPECT_EQ(first.find("not found"), std::string::npos);
  }
  // The document gives the same note and reason.
  Disk disk = MakeDiskA(1);
  disk.sizeOverride = -1;
  TempDir dir;
  const RunResult json = RunInfo(dir, BuildDisk(disk), {"--json"});
  EXPECT_NE(json.out.find("\"tracks 0-79 start past the disk's size field (-1): absent to "
                          "d88cut and to this listing\"]"),
            std::string::npos);
  EXPECT_NE(json.out.find("\"reason\":\"track 0 starts past the disk's size field (-1)\"}"),
            std::string::npos)
      << json.out;
}

// Recognition is d88cut's own: only a whole 256-byte identification sector
// can make a Disk A.
TEST(InfoSummary, RecognitionNeedsTheWholeIdentificationSector) {
  Disk shortId = MakeDiskA(4);
  FindRecord(shortId, 0, 3)->data.resize(100);
  Disk emptyId = MakeDiskA(7);
  FindRecord(emptyId, 0, 3)->data.clear();
  Disk wrongSize = MakeDiskA(5);
  FindRecord(wrongSize, 0, 3)->n = 2;
  // The file ends with the identification sector's header, its data cut off.
  Bytes cutOff = BuildDisk(MakeTinyDisk(8, DiskASignature()));
  cutOff.resize(cutOff.size() - kSectorSize);
  const struct {
    Bytes image;
    const char* line;
  } cases[] = {
      {BuildDisk(shortId), "  recognised: no (track 0 R 3 holds 100 of 256 bytes)\n"},
      // Present but empty is not "not found".
      {BuildDisk(emptyId), "  recognised: no (track 0 R 3 holds 0 of 256 bytes)\n"},
      {cutOff, "  recognised: no (track 0 R 3 holds 0 of 256 bytes)\n"},
      {BuildDisk(wrongSize), "  recognised: no (track 0 has no sector C 0 H 0 R 3 N 1)\n"},
      {BuildDisk(MakeDiskB(6)), "  recognised: Disk B\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult r = RunInfo(dir, c.image);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("cut rows"), std::string::npos);
  }
}

TEST(InfoSummary, WriteProtectFlag) {
  const struct {
    std::uint8_t flag;
    const char* line;
  } cases[] = {
      {0x00, "  protected:  no (0x00)\n"},
      {0x10, "  protected:  yes (0x10)\n"},
      {0x01, "  protected:  yes (0x01)\n"},  // any other non-zero value is on
  };
  for (const auto& c : cases) {
    Disk disk;
    disk.writeProtect = c.flag;
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(disk));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
}

// A size field below a header's own size makes the directory find the next
// disk inside this one; the listing says where.
TEST(InfoSummary, SizeBelowAHeaderGetsANote) {
  Disk zero;
  zero.sizeOverride = 0;
  Disk one;
  one.sizeOverride = 1;
  Disk after;
  after.name = {'B'};
  const struct {
    Bytes image;
    int disks;
    const char* note;
  } cases[] = {
      {BuildDisk(zero), 64,
       "  size:       0 (0x0)\n"
       "  note:       size 0 is below a disk header's 688 bytes: the next disk starts at"
       " offset 0, this one again\n"},
      // Whatever bytes stand at offset 1 are read as a disk header.
      {BuildImage({one, after}), 0,
       "  size:       1 (0x1)\n"
       "  note:       size 1 is below a disk header's 688 bytes: the next disk starts at"
       " offset 1\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult r = RunInfo(dir, c.image);
    EXPECT_EQ(r.status, 0);
    if (c.disks > 0) {
      EXPECT_EQ(r.out.rfind("disks: " + std::to_string(c.disks) + "\n", 0), 0u) << r.out;
    }
    EXPECT_NE(r.out.find(c.note), std::string::npos) << r.out;
  }
}

// Beyond the directory's 64 entries d88info says that more follow, as d88cut
// does; an image of exactly 64 disks says nothing.
TEST(InfoSummary, MoreThan64DisksAreNamedAfterTheListing) {
  const std::string more =
      "\nmore disks follow disk 63: d88info, as d88cut, reads only the first 64\n";
  for (const std::size_t disks : {64, 65}) {
    std::vector<Disk> blank(disks - 1);
    blank.push_back(MakeDiskA(3));
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildImage(blank));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("disks: 64\n", 0), 0u);
    const bool said = r.out.size() > more.size() &&
                      r.out.compare(r.out.size() - more.size(), more.size(), more) == 0;
    EXPECT_EQ(said, disks > 64) << disks;
  }
}

// The same image with a track table of 160 entries, as some images have: the
// first track starts right after them, at 672, where entries 160 to 163 would
// stand.
Bytes WithShorterTrackTable(const Disk& disk) {
  Bytes image = BuildDisk(disk);
  constexpr std::size_t kShorter = 4 * 4;
  const std::size_t tableEnd = kTrackTableOffset + 4 * kTrackTableEntries;
  image.erase(image.begin() + static_cast<std::ptrdiff_t>(tableEnd - kShorter),
              image.begin() + static_cast<std::ptrdiff_t>(tableEnd));
  PutLE32(image, kDiskSizeOffset, static_cast<std::uint32_t>(image.size()));
  for (std::size_t t = 0; t < 160; ++t) {
    const std::size_t at = kTrackTableOffset + 4 * t;
    const std::uint32_t offset = static_cast<std::uint32_t>(image[at]) | image[at + 1] << 8 |
                                 image[at + 2] << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
    if (offset != 0) PutLE32(image, at, offset - kShorter);
  }
  return image;
}

// A file that is no D88 image gets one note saying so and why, after the
// disk count; an image, even a damaged one, gets none.
TEST(InfoSummary, FileThatIsNoD88ImageGetsOneNote) {
  const std::string head = "note:  the file does not look like a D88 image: ";
  const Bytes text = PlainTextFile();
  Disk sizeZero = MakeDiskA(1);
  sizeZero.sizeOverride = 0;  // every directory entry leads back to this disk
  Disk hugeSize = MakeDiskA(2);
  hugeSize.sizeOverride = 0x7FFFFFFF;
  Bytes truncated = BuildDisk(MakeDiskA(3));
  truncated.resize(20000);
  Disk shifted = MakeDiskA(4);  // its tracks listed 4 bytes late
  for (int t = 0; t < 80; ++t) shifted.trackOffsetOverride[t] = kHeaderSize + 4 + t * 4352;
  shifted.sizeOverride = 0x7FFFFFFF;
  const struct {
    const char* what;
    Bytes image;
    std::string note;  // empty: none
  } cases[] = {
      {"empty", {}, "disks: 0\n" + head + "it is empty\n"},
      {"shorter than a header", Bytes(kHeaderSize - 1, 0x41),
       "disks: 0\n" + head + "its 687 bytes are fewer than a disk header's 688\n"},
      // The size field holds "sk i" (0x69206B73), the track table text too.
      {"text", text,
       "disks: 1\n" + head +
           "disk 0's size field, 1763732339, is more than the file's 2000 bytes, all 164 "
           "tracks of its track table would start inside the header or past the file's "
           "end, and no track starts right after a track table\n"},
      {"zeros", Bytes(4096, 0),
       "disks: 64\n" + head +
           "disk 0's size field, 0, is below a disk header's 688 bytes, and its track table "
           "lists no track\n"},
      {"tracks listed 4 bytes late, size past the end", BuildDisk(shifted),
       "disks: 1\n" + head +
           "disk 0's size field, 2147483647, is more than the file's 348848 bytes, and no "
           "track starts right after a track table\n"},
      {"a blank disk", BuildDisk(Disk{}), ""},
      {"size field 0", BuildDisk(sizeZero), ""},
      {"size field past the end", BuildDisk(hugeSize), ""},
      {"truncated", truncated, ""},
      {"a track table of 160 entries", WithShorterTrackTable(MakeDiskA(5)), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* option : {"-t", "--"}) {
      TempDir dir;
      const RunResult r = RunInfo(dir, c.image, {option});
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      const std::size_t disksLine = r.out.find('\n') + 1;
      const std::size_t noteEnd = r.out.find('\n', disksLine);
      const bool noted = r.out.compare(disksLine, 6, "note: ") == 0;
      if (c.note.empty()) {
        EXPECT_FALSE(noted) << r.out.substr(0, 400);
      } else {
        EXPECT_EQ(r.out.substr(0, noteEnd + 1), c.note);
        EXPECT_EQ(r.out.find("\nnote: ", noteEnd), std::string::npos) << "one note only";
      }
    }
  }
}

}  // namespace
}  // namespace d88test
