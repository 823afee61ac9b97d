// The built d88info's track listing (-t): every track of the sample image, the
// notes on what is unusual, and a walk that no count ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

// The track listing's line for a formatted track: its own C/H, R 1 to 16.
std::string FormattedTrackLine(int track) {
  char ch[16];
  std::snprintf(ch, sizeof ch, "%d/%d", track / 2, track % 2);
  char text[128];
  std::snprintf(text, sizeof text, "    %5d  %-7s       16  1-16     1\n", track, ch);
  return text;
}

// One track side: records with the given R, C and H as stated, N 1, 256
// bytes each, every count the number of records.
Track Side(int c, int h, const std::vector<int>& rs, int seed = 3) {
  Track track;
  for (const int r : rs) {
    SectorRecord s;
    s.c = static_cast<std::uint8_t>(c);
    s.h = static_cast<std::uint8_t>(h);
    s.r = static_cast<std::uint8_t>(r);
    s.count = static_cast<std::uint16_t>(rs.size());
    s.data = SectorPattern(seed, 2 * c + h, r, kSectorSize);
    track.records.push_back(s);
  }
  return track;
}

TEST(InfoTracks, SampleImageListsEveryTrackOfBothDisks) {
  std::string tracks =
      "  tracks, usual size N 1, usual double density (MFM):\n"
      "    track  C/H      sectors  R        N\n";
  for (int t = 0; t < 80; ++t) tracks += FormattedTrackLine(t);
  std::string want = kSampleSummary;
  want.insert(want.find("\ndisk 1\n"), tracks);
  want += tracks;
  for (const char* option : {"-t", "--tracks"}) {
    TempDir dir;
    const RunResult r = RunInfo(dir, SampleImage(), {option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(WithoutDigests(r.out), want);
    EXPECT_EQ(r.err, "");
  }
}

TEST(InfoTracks, ListingNotesWhatIsUnusual) {
  Disk disk;
  disk.name = {'O', 'D', 'D'};
  disk.tracks[0] = Side(0, 0, {1, 2, 3, 4});
  disk.tracks[0].records[1].status = 0xB0;
  disk.tracks[0].records[2].deleted = 0x10;
  disk.tracks[0].records[3].density = 0x40;
  disk.tracks[1] = Side(0, 1, {1, 2, 3, 4});
  disk.tracks[1].records[1].c = 5;
  disk.tracks[2] = Side(0, 0, {1, 2, 3, 4});  // every record says track 0
  disk.tracks[3] = Side(1, 1, {1, 2, 3, 4});
  disk.tracks[3].records[2].n = 2;
  disk.tracks[3].records[2].data = SectorPattern(3, 3, 3, 512);
  disk.tracks[4] = Side(2, 0, {1, 2, 2, 4});
  disk.tracks[5] = Side(2, 1, {1, 2, 3, 4});
  disk.tracks[5].records[3].data.resize(100);
  disk.tracks[6] = Side(3, 0, {1, 2, 3, 4});
  disk.tracks[6].records[1].count = 2;  // record 1 is the last when count is 2
  disk.tracks[7] = Side(3, 1, {1, 2, 3, 4});
  disk.tracks[7].records[1].count = 0;
  disk.tracks[8] = Side(4, 0, {1, 2, 3});  // last in the file; no count ends it
  for (SectorRecord& s : disk.tracks[8].records) s.count = 9;
  const Bytes image = BuildDisk(disk);

  TempDir dir;
  const RunResult r = RunInfo(dir, image, {"-t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Track 6's walk ends after 2 records, so its last 2 are in no payload.
  std::string block = DiskBlock(0, 0, "ODD", "2D (0x00)", image.size(), 9,
                                "no (track 0 R 3 starts with neither the Disk A signature"
                                " nor the Disk B banner)",
                                33, 33 * 256 + (512 - 256) + (100 - 256));
  block.insert(block.find("  stored:"),
               "  marked:     2 of 33 records: 1 data CRC error (0xB0), 1 deleted data\n");
  EXPECT_EQ(WithoutDigests(r.out),
            "disks: 1\n" + block +
                "  tracks, usual size N 1, usual double density (MFM):\n"
                "    track  C/H      sectors  R        N\n"
                "        0  0/0            4  1-4      1  not double density (MFM): R 4 is"
                " single density (FM); marked: R 2 data CRC error (0xB0), R 3 deleted data\n"
                "        1  mixed          4  1-4      1  not C/H 0/1: R 2 is C/H 5/1\n"
                "        2  0/0            4  1-4      1  not C/H 1/0\n"
                "        3  1/1            4  1-4      1,2  not N 1: R 3 is N 2\n"
                "        4  2/0            4  1-4      1  duplicate ID 2/0/2/1 x2; no R 3\n"
                "        5  2/1            4  1-4      1  data length not 128 << N: R 4 has 100\n"
                "        6  3/0            2  1-2      1  count 2 of R 2 ends the walk early"
                " (others say 4)\n"
                "        7  3/1            4  1-4      1  count 0 at R 2 stops every lookup"
                " there\n"
                "        8  4/0            3  1-3      1  no count ends the walk: it runs on to"
                " the end of the file\n");
}

// Tracks whose table entries are equal walk the same records, yet each is a
// track of its own: its own line, its own notes on where it stands.
TEST(InfoTracks, TracksWithEqualTableEntriesEachGetTheirOwnLine) {
  Disk disk;
  disk.name = {'S', 'A', 'M', 'E'};
  disk.tracks[0] = Side(0, 0, {1, 2, 3, 4});
  disk.tracks[3] = Side(1, 1, {1, 2, 3, 4});
  const std::int32_t trackZero = kHeaderSize;
  disk.trackOffsetOverride[1] = trackZero;
  disk.trackOffsetOverride[2] = trackZero;
  const Bytes image = BuildDisk(disk);

  TempDir dir;
  const RunResult r = RunInfo(dir, image, {"-t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The records are in the payload once.
  EXPECT_EQ(WithoutDigests(r.out),
            "disks: 1\n" +
                DiskBlock(0, 0, "SAME", "2D (0x00)", image.size(), 4,
                          "no (track 0 R 3 starts with neither the Disk A signature"
                          " nor the Disk B banner)",
                          8, 8 * 256) +
                "  tracks, usual size N 1, usual double density (MFM):\n"
                "    track  C/H      sectors  R        N\n"
                "        0  0/0            4  1-4      1\n"
                "        1  0/0            4  1-4      1  not C/H 0/1\n"
                "        2  0/0            4  1-4      1  not C/H 1/0\n"
                "        3  1/1            4  1-4      1\n");
}

// What d88info finds by walking each disk's tracks: every disk's lines
// without those of its header and its stored bytes, which differ between
// disks that share their tracks.
std::vector<std::vector<std::string>> WalkedParts(const std::string& listing) {
  std::vector<std::vector<std::string>> disks;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("disk ", 0) == 0) disks.emplace_back();
    bool header = disks.empty() || line.empty();
    for (const char* head :
         {"disk ", "  offset:", "  name:", "  protected:", "  size:", "  stored:"}) {
      header = header || line.rfind(head, 0) == 0;
    }
    if (!header) disks.back().push_back(line);
  }
  return disks;
}

// Disks whose tracks start at the same places (a crafted image's way to make
// a tool walk the same records again and again): the later disk gets all that
// the first got, digests included, and both what the same disk alone gets.
TEST(InfoTracks, DisksWhoseTracksStartAtTheSamePlacesShareWhatTheWalksFind) {
  Disk a = MakeDiskA(5);
  FindRecord(a, 68, 3)->status = 0xB0;
  const Bytes alone = BuildDisk(a);
  const Bytes image = MakeSharedTracksImage(a);

  TempDir dir;
  TempDir aloneDir;
  const RunResult shared = RunInfo(dir, image, {"-t"});
  const RunResult one = RunInfo(aloneDir, alone, {"-t"});
  ASSERT_EQ(shared.status, 0) << shared.err;
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(shared.out.rfind("disks: 3\n", 0), 0u) << shared.out.substr(0, 400);
  const auto disks = WalkedParts(shared.out);
  const auto oneDisk = WalkedParts(one.out);
  ASSERT_EQ(disks.size(), 3u);
  ASSERT_EQ(oneDisk.size(), 1u);
  ASSERT_GT(oneDisk[0].size(), 80u);  // every track listed
  EXPECT_EQ(disks[0], oneDisk[0]);
  EXPECT_EQ(disks[2], oneDisk[0]);
  EXPECT_NE(shared.out.find("disk 2\n  offset:     688 (0x2B0)\n  name:       \"SECOND\"\n"
                            "  media:      2D (0x00)\n  protected:  yes (0x10)\n"),
            std::string::npos)
      << shared.out.substr(0, 2000);
}

// A walk that no count ends is cut off where a 16-bit count would have ended
// it at the latest.
TEST(InfoTracks, EndlessWalkStopsAfter65536Records) {
  Disk disk;
  Track& track = disk.tracks[0];
  track.records.resize(65537);
  for (SectorRecord& s : track.records) s.count = 0;
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk), {"-t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\n        0  0/0        65536  1        1  duplicate ID 0/0/1/1 x65536;"
                       " data length not 128 << N: R 1 has 0, R 1 has 0, R 1 has 0, R 1 has 0,"
                       " +65532 more; count 0 at R 1 stops every lookup there; no count ends"
                       " the walk within 65536 records\n"),
            std::string::npos)
      << r.out;
}

// Tracks that all start apart while their walks merge: the run lists records
// in full up to its budget, then at most 256 of a track, and says so on each
// such disk and track. Every disk is still recognised and cut in full.
TEST(InfoTracks, MergingWalksAreListedInFullUpToTheRunsBudget) {
  TempDir dir;
  const RunResult r = RunInfo(dir, MakeMergingWalksImage(1000, 0), {"-t"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.out.rfind("disks: 64\n", 0), 0u) << r.out.substr(0, 400);
  std::size_t recognised = 0;
  for (std::size_t at = 0; (at = r.out.find("  recognised: Disk A\n", at)) != std::string::npos;
       ++at) {
    ++recognised;
  }
  EXPECT_EQ(recognised, 64u);
  EXPECT_EQ(r.out.find("55 of  55 sectors;"), std::string::npos);
  const std::string capped =
      "listed only as far as 256 records: past 2686976 records in the image, d88info lists at "
      "most 256 of a track";
  const std::size_t first = r.out.find(capped);
  ASSERT_NE(first, std::string::npos);
  // Disk 0 is listed in full: its tracks walk 2,285 records or fewer each.
  EXPECT_GT(first, r.out.find("\ndisk 7\n"));
  EXPECT_NE(r.out.find("\ndisk 63\n  offset:     209664 (0x33300)\n  name:       \"MERGE63\"\n"
                       "  media:      2D (0x00)\n  protected:  no (0x00)\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  note:       tracks 0-163 " + capped +
                       "; what is said of their records counts those listed\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\n      163  255/255      256  255      255  duplicate ID"),
            std::string::npos);
}

// The run's budget at its edge: tracks 0 to 40 list 41 x 65,536 records,
// exactly the 2,686,976 that are listed in full, so track 41's 300 records
// are listed as far as 256; with one record fewer before it, all 300. (Each
// image is 43 MB of 16-byte records without data, R 0.)
Bytes BudgetEdgeImage(bool oneFewer) {
  constexpr std::size_t kRecords = 65536;
  constexpr std::size_t kRun = kRecords * kRecordHeaderSize;
  Disk disk;
  disk.trailing.assign(41 * kRun + 300 * kRecordHeaderSize, 0);
  // Records of count 0 end no listing, which then stops at 65,536.
  for (int t = 0; t <= 40; ++t) {
    disk.trackOffsetOverride[t] = static_cast<std::int32_t>(kHeaderSize + t * kRun);
  }
  std::size_t last = 41 * kRun;
  if (oneFewer) {
    last -= kRecordHeaderSize;
    PutLE16(disk.trailing, last - kRecordHeaderSize + kRecordCount, kRecords - 1);
  }
  disk.trackOffsetOverride[41] = static_cast<std::int32_t>(kHeaderSize + last);
  for (std::size_t k = 0; k < 300; ++k) {
    PutLE16(disk.trailing, last + k * kRecordHeaderSize + kRecordCount, 300);
  }
  return BuildDisk(disk);
}

TEST(InfoTracks, RunsBudgetEndsExactlyAtItsRecords) {
  for (const bool oneFewer : {false, true}) {
    SCOPED_TRACE(oneFewer ? "2686975 records before" : "2686976 records before");
    TempDir dir;
    const RunResult r = RunInfo(dir, BudgetEdgeImage(oneFewer), {"-t"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("\n       40  0/0        ") +
                         (oneFewer ? "65535" : "65536") + "  0        0  "),
              std::string::npos);
    EXPECT_NE(r.out.find(std::string("\n       41  0/0          ") + (oneFewer ? "300" : "256") +
                         "  0        0  "),
              std::string::npos);
    EXPECT_EQ(r.out.find("  note:       track 41 listed only as far as 256 records: past "
                         "2686976 records in the image") != std::string::npos,
              !oneFewer);
  }
}

// A dump walks the tracks under the same budget and says which it dumped
// only as far as 256 records (here while looking for an R none carries).
TEST(InfoTracks, DumpPastTheRunsBudgetSaysWhereItStopped) {
  for (const bool oneFewer : {false, true}) {
    SCOPED_TRACE(oneFewer ? "2686975 records before" : "2686976 records before");
    TempDir dir;
    const RunResult r = RunInfo(dir, BudgetEdgeImage(oneFewer), {"--dump", "*:7"});
    EXPECT_EQ(r.status, 1);
    const std::string note =
        "disk 0 tracks 41 listed only as far as 256 records: past 2686976 records in the "
        "image, d88info lists at most 256 of a track\n";
    EXPECT_EQ(r.out, "disk 0: no record carries R 7\n\n" + (oneFewer ? "" : note + "\n"));
  }
}

}  // namespace
}  // namespace d88test
