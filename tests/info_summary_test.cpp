// The built d88info's disk summary: the sample image, media types and names,
// recognition, and files without a whole disk header.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "tests/info_e2e_support.h"

namespace d88test {
namespace {

TEST(InfoSummary, SampleImage) {
  TempDir dir;
  const RunResult r = RunInfo(dir, SampleImage());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kSampleSummary);
  EXPECT_EQ(r.err, "");
}

TEST(InfoSummary, MediaTypesAndNames) {
  struct DiskCase {
    std::uint8_t mediaType;
    Bytes name;
    const char* media;
    const char* shown;
  };
  // The cases cover both ends of a name: a zero byte cuts Q, 0, Z down to Q, and the limit of 16
  // characters cuts 17 X's by one. In the 1DD name the space stays plain while 0x7F and the bytes
  // from 0x80 up are written as hex.
  const DiskCase cases[] = {
      {0x00, {'2', 'D'}, "2D (0x00)", "2D"},
      {0x10, {}, "2DD (0x10)", ""},
      {0x20, Bytes(17, 'X'), "2HD (0x20)", "XXXXXXXXXXXXXXXX"},
      {0x30, {'a', ' ', '"', '\\', '~'}, "1D (0x30)", "a \"\\~"},
      {0x40, {0xB1, 0x1B, 0x7F, 0x20, 0x80}, "1DD (0x40)", "\\xB1\\x1B\\x7F \\x80"},
      {0x25, {'Q', 0, 'Z'}, "unknown (0x25)", "Q"},
      {0xFF, {}, "unknown (0xFF)", ""},
  };
  std::vector<Disk> disks;
  // The number is written out, so it has to change with the number of cases.
  std::string want = "disks: 7\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Disk disk;
    disk.mediaType = cases[i].mediaType;
    disk.name = cases[i].name;
    disks.push_back(disk);
    // No disk has tracks, so each takes kHeaderSize bytes: the third, at index 2, starts at 2 *
    // kHeaderSize.
    want += DiskBlock(static_cast<int>(i), i * kHeaderSize, cases[i].shown, cases[i].media,
                      kHeaderSize, 0, "no (track 0 has no sector C 0 H 0 R 3 N 1)");
  }
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildImage(disks));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.err, "");
}

// Recognition is d88cut's own: only a whole 256-byte identification sector
// can make a Disk A.
TEST(InfoSummary, RecognitionNeedsTheWholeIdentificationSector) {
  Disk shortId = MakeDiskA(4);
  FindRecord(shortId, 0, 3)->data.resize(100);
  Disk wrongSize = MakeDiskA(5);
  // The data stays 256 bytes long; the changed N alone makes the sector count as not found.
  FindRecord(wrongSize, 0, 3)->n = 2;
  const struct {
    Disk disk;
    const char* line;
  } cases[] = {
      {shortId, "  recognised: no (track 0 R 3 holds only 100 of 256 bytes)\n"},
      {wrongSize, "  recognised: no (track 0 has no sector C 0 H 0 R 3 N 1)\n"},
      {MakeDiskB(6), "  recognised: Disk B\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(c.disk));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    // None of the three is recognised as Disk A, so no cut rows may follow.
    EXPECT_EQ(r.out.find("cut rows"), std::string::npos);
  }
}

TEST(InfoSummary, FileWithoutAWholeHeaderHasNoDisks) {
  for (const Bytes& image : {Bytes{}, Bytes(kHeaderSize - 1, 0x41)}) {
    // With "--" the file is summarised without a listing; -t must add nothing, as there is no disk
    // to list.
    for (const char* option : {"-t", "--"}) {
      TempDir dir;
      const RunResult r = RunInfo(dir, image, {option});
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "disks: 0\n");
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
}  // namespace d88test
