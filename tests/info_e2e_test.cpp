// The built d88info on synthetic images: the disk summary, the cut rows of a
// damaged Disk A checked against what d88cut then does, the track listing's
// notes, media types and names, and the command line.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace d88test {
namespace {

// Writes the image into `dir` as image.d88 and runs d88info there.
RunResult RunInfo(const TempDir& dir, const Bytes& image, std::vector<std::string> options = {}) {
  WriteFile(dir.File("image.d88"), image);
  // The image goes last, so it is still taken as the image after a "--" passed as an option.
  options.push_back("image.d88");
  return RunProgram(D88INFO_PATH, options, {dir.path()});
}

// The summary lines every disk starts with.
std::string DiskBlock(int index, std::size_t offset, const std::string& name,
                      const std::string& media, std::size_t size, int tracks,
                      const std::string& recognised) {
  char text[512];
  std::snprintf(text, sizeof text,
                "\ndisk %d\n"
                "  offset:     %zu (0x%zX)\n"
                "  name:       \"%s\"\n"
                "  media:      %s\n"
                "  size:       %zu (0x%zX)\n"
                "  tracks:     %d present\n"
                "  recognised: %s\n",
                index, offset, offset, name.c_str(), media.c_str(), size, size, tracks,
                recognised.c_str());
  return text;
}

// The track listing's line for a formatted track: its own C/H, R 1 to 16.
std::string FormattedTrackLine(int track) {
  char ch[16];
  // Two sides make a cylinder, so track 67 is C/H 33/1.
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
    // The pattern follows the track that C and H name, 2 * c + h, not the place where the caller
    // puts the side: Side(0, 0) stored as track 2 still gets track 0's data.
    s.data = SectorPattern(seed, 2 * c + h, r, kSectorSize);
    track.records.push_back(s);
  }
  return track;
}

// The size adds up from 80 tracks of 16 records, each a 16-byte header and 256 data bytes: 348160
// bytes, and the 688-byte disk header makes 348848. The second disk starts where the first ends.
// Cut rows are printed for Disk A but not for Disk B.
const char kSampleSummary[] =
    "disks: 2\n"
    "\n"
    "disk 0\n"
    "  offset:     0 (0x0)\n"
    "  name:       \"SYNTH1\"\n"
    "  media:      2D (0x00)\n"
    "  size:       348848 (0x552B0)\n"
    "  tracks:     80 present\n"
    "  recognised: Disk A\n"
    "  cut rows, as d88cut reads them:\n"
    "    PROG1    from track  0 R  2:  55 of  55 sectors\n"
    "    PROG2    from track 67 R  5:  48 of  48 sectors\n"
    "    NORMAL   from track  3 R  9:  48 of  48 sectors\n"
    "    SASURAI  from track 42 R  1:  48 of  48 sectors\n"
    "    POCO     from track 70 R  5: 136 of 136 sectors\n"
    "\n"
    "disk 1\n"
    "  offset:     348848 (0x552B0)\n"
    "  name:       \"SYNTH2\"\n"
    "  media:      2D (0x00)\n"
    "  size:       348848 (0x552B0)\n"
    "  tracks:     80 present\n"
    "  recognised: Disk B\n";

const Bytes& SampleImage() {
  // Built on the first call and then shared by the tests that ask for it, so it is handed out as
  // const.
  static const Bytes kImage = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  return kImage;
}

TEST(InfoSummary, SampleImage) {
  TempDir dir;
  const RunResult r = RunInfo(dir, SampleImage());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kSampleSummary);
  EXPECT_EQ(r.err, "");
}

TEST(InfoTracks, SampleImageListsEveryTrackOfBothDisks) {
  std::string tracks = "  tracks, usual size N 1:\n    track  C/H      sectors  R        N\n";
  for (int t = 0; t < 80; ++t) tracks += FormattedTrackLine(t);
  std::string want = kSampleSummary;
  // The text found begins with the blank line before disk 1, so the listing lands right after disk
  // 0's cut rows. Disk 1 comes last, and its listing is simply appended.
  want.insert(want.find("\ndisk 1\n"), tracks);
  want += tracks;
  for (const char* option : {"-t", "--tracks"}) {
    TempDir dir;
    const RunResult r = RunInfo(dir, SampleImage(), {option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.err, "");
  }
}

// Every row of a damaged Disk A is explained, and d88cut then does exactly
// what the explanation says.
TEST(InfoCutRows, DamagedDiskAExplainsEveryShortCut) {
  Disk disk = MakeDiskA(1);
  // PROG2 starts at track 67 R 5 and takes 12 sectors there, so its 13th is track 68 R 1 and its
  // 15th is R 3. The 14 before it give 14 * 256 = 3584 bytes.
  RemoveRecord(disk, 68, 3);                 // PROG2's 15th sector
  // NORMAL takes 8 sectors from track 3, R 9 to 16, so its 15th is track 4 R 7. The 100 bytes left
  // in it are not written: the cut again ends at 3584 bytes.
  FindRecord(disk, 4, 7)->data.resize(100);  // NORMAL's 15th sector, short
  RemoveRecord(disk, 70, 5);                 // POCO's first sector
  // A second record with the ID of SASURAI's 22nd sector.
  auto& side = disk.tracks.at(43).records;
  // SASURAI's first 16 sectors fill track 42, so its 22nd is R 6 of track 43, at index 5. It is
  // copied by value because the insert below can move the vector's elements.
  SectorRecord copy = side[5];
  // Other data under the same ID, so that reading the wrong one of the two would show in the file
  // compared below.
  copy.data = SectorPattern(99, 43, 6, kSectorSize);
  // Placed behind the original, which stays the first match.
  side.insert(side.begin() + 6, copy);
  // The side now holds 17 records; a count left at 16 would end the walk before the last of them.
  for (SectorRecord& s : side) s.count = 17;
  const Bytes image = BuildDisk(disk);

  TempDir dir;
  const RunResult r = RunInfo(dir, image);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "disks: 1\n" +
                DiskBlock(0, 0, "SYNTH1", "2D (0x00)", image.size(), 80, "Disk A") +
                "  cut rows, as d88cut reads them:\n"
                "    PROG1    from track  0 R  2:  55 of  55 sectors\n"
                "    PROG2    from track 67 R  5:  14 of  48 sectors; stops at track 68 R 3"
                " (C 34 H 0): not found; d88cut writes 3584 of 12288 bytes\n"
                "    NORMAL   from track  3 R  9:  14 of  48 sectors; stops at track 4 R 7"
                " (C 2 H 0): only 100 of 256 bytes; d88cut writes 3584 of 12288 bytes\n"
                "    SASURAI  from track 42 R  1:  48 of  48 sectors; duplicate ID, the first"
                " record is read: track 43 R 6 x2\n"
                "    POCO     from track 70 R  5:   0 of 136 sectors; stops at track 70 R 5"
                " (C 35 H 0): not found; d88cut skips it\n");

  // d88cut gets the same image file. A short cut draws a warning, while POCO, with no first
  // sector, is skipped without a line or a file; neither changes the status.
  const RunResult cut = RunProgram(D88CUT_PATH, {"image.d88"}, {dir.path()});
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out, kDiskALine + CuttingLine("PROG1") + CuttingLine("PROG2") +
                         CuttingLine("NORMAL") + CuttingLine("SASURAI"));
  EXPECT_EQ(cut.err,
            "d88cut: PROG2: warning: only 3584 of 12288 bytes could be read\n"
            "d88cut: NORMAL: warning: only 3584 of 12288 bytes could be read\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("POCO")));
  EXPECT_TRUE(SameBytes(ReadBack(disk, 42, 1, 48), ReadFile(dir.File("SASURAI"))));

  const RunResult listed = RunInfo(dir, image, {"-t"});
  EXPECT_EQ(listed.status, 0);
  for (const char* line : {
           "        4  2/0           16  1-16     1  data length not 128 << N: R 7 has 100\n",
           "       43  21/1          17  1-16     1  duplicate ID 21/1/6/1 x2\n",
           "       68  34/0          15  1-16     1  no R 3\n",
           "       70  35/0          15  1-16     1  no R 5\n",
       }) {
    EXPECT_NE(listed.out.find(line), std::string::npos) << line;
  }
}

TEST(InfoTracks, ListingNotesWhatIsUnusual) {
  Disk disk;
  disk.name = {'O', 'D', 'D'};
  disk.tracks[0] = Side(0, 0, {1, 2, 3, 4});
  disk.tracks[1] = Side(0, 1, {1, 2, 3, 4});
  // With one record unlike the others the C/H column has no single value to show and says mixed,
  // so the note has to name R 2.
  disk.tracks[1].records[1].c = 5;
  disk.tracks[2] = Side(0, 0, {1, 2, 3, 4});  // every record says track 0
  disk.tracks[3] = Side(1, 1, {1, 2, 3, 4});
  disk.tracks[3].records[2].n = 2;
  // 128 << 2 is 512, so the data fits N 2 and its length draws no note.
  disk.tracks[3].records[2].data = SectorPattern(3, 3, 3, 512);
  disk.tracks[4] = Side(2, 0, {1, 2, 2, 4});
  disk.tracks[5] = Side(2, 1, {1, 2, 3, 4});
  disk.tracks[5].records[3].data.resize(100);
  disk.tracks[6] = Side(3, 0, {1, 2, 3, 4});
  disk.tracks[6].records[1].count = 2;  // record 1 is the last when count is 2
  disk.tracks[7] = Side(3, 1, {1, 2, 3, 4});
  // A count of 0 stops a lookup but not the listing's walk, which still shows all 4 records.
  disk.tracks[7].records[1].count = 0;
  disk.tracks[8] = Side(4, 0, {1, 2, 3});  // last in the file; no count ends it
  // Three records never reach a count of 9, so the walk goes on until the file runs out.
  for (SectorRecord& s : disk.tracks[8].records) s.count = 9;
  const Bytes image = BuildDisk(disk);

  TempDir dir;
  const RunResult r = RunInfo(dir, image, {"-t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Track 0 does have a whole R 3, so the verdict speaks of what that sector starts with, not of a
  // missing or short one.
  EXPECT_EQ(r.out,
            "disks: 1\n" +
                DiskBlock(0, 0, "ODD", "2D (0x00)", image.size(), 9,
                          "no (track 0 R 3 starts with neither the Disk A signature nor the"
                          " Disk B banner)") +
                "  tracks, usual size N 1:\n"
                "    track  C/H      sectors  R        N\n"
                "        0  0/0            4  1-4      1\n"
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

// A walk that no count ends is cut off where a 16-bit count would have ended
// it at the latest.
TEST(InfoTracks, EndlessWalkStopsAfter65536Records) {
  Disk disk;
  Track& track = disk.tracks[0];
  // One record more than the limit makes the stop visible: the listing must say 65536, not 65537.
  // The records keep their defaults, which are listed as C/H 0/0, R 1, N 1 with no data.
  track.records.resize(65537);
  for (SectorRecord& s : track.records) s.count = 0;
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk), {"-t"});
  EXPECT_EQ(r.status, 0);
  // Four records are named and the rest are counted: 65536 - 4 = 65532. The leading newline ties
  // the match to the start of a line.
  EXPECT_NE(r.out.find("\n        0  0/0        65536  1        1  duplicate ID 0/0/1/1 x65536;"
                       " data length not 128 << N: R 1 has 0, R 1 has 0, R 1 has 0, R 1 has 0,"
                       " +65532 more; count 0 at R 1 stops every lookup there; no count ends"
                       " the walk within 65536 records\n"),
            std::string::npos)
      << r.out;
}

TEST(InfoSummary, MediaTypesAndNames) {
  struct DiskCase {
    std::uint8_t mediaType;
    Bytes name;
    const char* media;
    const char* shown;
  };
  // A name ends at a zero byte, or after 16 characters, so 17 X's lose one. Printable characters,
  // quote and backslash included, are shown as they are; other bytes become \x and two hex digits.
  // A media type must match exactly: 0x25 is unknown, not 2HD.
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
  std::string want = "disks: 7\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Disk disk;
    disk.mediaType = cases[i].mediaType;
    disk.name = cases[i].name;
    disks.push_back(disk);
    // Each disk is a bare header, so disk i starts at i * kHeaderSize, and without a track 0
    // recognition already fails at finding the sector.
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
  // Changing N in the ID is enough to hide the sector, although its 256 data bytes are still
  // there: the lookup asks for N 1 as well as C, H and R.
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
    EXPECT_EQ(r.out.find("cut rows"), std::string::npos);
  }
}

TEST(InfoSummary, FileWithoutAWholeHeaderHasNoDisks) {
  for (const Bytes& image : {Bytes{}, Bytes(kHeaderSize - 1, 0x41)}) {
    // "--" merely ends the options, so the pair runs with and without the listing. Even -t prints
    // no listing heading when there is no disk.
    for (const char* option : {"-t", "--"}) {
      TempDir dir;
      const RunResult r = RunInfo(dir, image, {option});
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "disks: 0\n");
      EXPECT_EQ(r.err, "");
    }
  }
}

const char kUsageLine[] = "Usage: d88info [-t] IMAGE (d88info --help for more)\n";

TEST(InfoCommandLine, WrongCommandLinesAreStatus2) {
  struct UsageCase {
    std::vector<std::string> args;
    std::string problem;
  };
  // Options are checked wherever they stand, also behind an image or --help. A lone -t leaves the
  // image missing, while the -t after -- is counted as an image.
  const UsageCase cases[] = {
      {{}, "no IMAGE given"},
      {{"-t"}, "no IMAGE given"},
      {{"a.d88", "b.d88"}, "one IMAGE expected, 2 given"},
      {{"-x", "a.d88"}, "unknown option: -x"},
      {{"a.d88", "--track"}, "unknown option: --track"},
      {{"-th", "a.d88"}, "unknown option: -th"},
      {{"--help", "-v"}, "unknown option: -v"},
      {{"--", "-t", "a.d88"}, "one IMAGE expected, 2 given"},
  };
  for (const UsageCase& c : cases) {
    TempDir dir;
    const RunResult r = RunProgram(D88INFO_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "d88info: " + c.problem + "\n" + kUsageLine);
  }
}

TEST(InfoCommandLine, HelpGoesToStandardOutput) {
  // Help wins over the second image in the last command line, which without -h would be status 2.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"-t", "a.d88", "b.d88", "-h"}}) {
    const RunResult r = RunProgram(D88INFO_PATH, args);
    EXPECT_EQ(r.status, 0);
    // rfind from position 0 can match only at the very start, so this checks what the output
    // begins with.
    EXPECT_EQ(r.out.rfind("Usage: d88info [-t] IMAGE\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  -t, --tracks"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
}

TEST(InfoCommandLine, ImageThatCannotBeOpenedIsOneLineAndStatus1) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("adir"));
  struct OpenCase {
    std::vector<std::string> args;
    const char* err;
  };
  // The directory fails with status 1 like the missing files, so a caller can tell it from a usage
  // error, which is status 2.
  const OpenCase cases[] = {
      {{"missing.d88"}, "d88info: missing.d88: cannot open: No such file or directory\n"},
      {{"adir"}, "d88info: adir: cannot open: Is a directory\n"},
      {{"--", "-t"}, "d88info: -t: cannot open: No such file or directory\n"},
  };
  for (const OpenCase& c : cases) {
    const RunResult r = RunProgram(D88INFO_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace d88test
