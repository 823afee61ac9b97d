// The built d88conv: raw images to D88 and back, an HFE of a Disk A, its
// lines, and every refusal leaving OUTPUT as it was.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

// Runs the built d88conv as its own process in a temporary directory and compares exit status,
// both output streams and the files left behind with exact expectations. The images are made in
// memory, written there as INPUT, and the results read back or handed to d88cut. Status 1 stands
// for a file or disk that is refused, status 2 for a command line that is wrong, and there this
// usage line follows the message.
const char kUsageLine[] =
    "Usage: d88conv [-f] [--disk N] [--double-step] INPUT OUTPUT (d88conv --help for more)\n";

// Runs inside the temporary directory, so arguments can be bare names and the expected messages
// hold no path that changes from run to run.
RunResult RunConv(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88CONV_PATH, args, options);
}

// raw -> D88 -> d88cut gives the five files; D88 -> raw gives the raw back.
TEST(Conv, RawToD88CutsTheFiveFilesAndComesBackByteForByte) {
  TempDir dir;
  const Disk diskA = MakeDiskA(11);
  // Reads 1280 sectors in order from track 0 R 1: 80 tracks of 16 sectors of 256 bytes make
  // 327680.
  const Bytes raw = ReadBack(diskA, 0, 1, 80 * 16);
  ASSERT_EQ(raw.size(), 327680u);
  WriteFile(dir.File("game.2D"), raw);

  const RunResult toD88 = RunConv(dir, {"game.2D", "image.d88"});
  EXPECT_EQ(toD88.status, 0);
  EXPECT_EQ(toD88.err, "");
  // The size is the 688-byte disk header plus 1280 records of 16 header and 256 data bytes: 688 +
  // 348160 = 348848.
  EXPECT_EQ(toD88.out, "image.d88: written: disk 0 (2D) of game.2D as D88, 348848 bytes\n");
  RunOptions here;
  here.cwd = dir.path();
  // A second program reads the new D88, so an error that d88conv makes alike in both directions
  // would still show.
  const RunResult cut = RunProgram(D88CUT_PATH, {"image.d88"}, here);
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out, kDiskALine + AllCuttingLines());
  ExpectCutFilesOf(dir, diskA);

  // The ending is lower case here and was "2D" above; both must be taken as the same format.
  const RunResult back = RunConv(dir, {"image.d88", "again.2d"});
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.out, "again.2d: written: disk 0 (2D) of image.d88 as a raw 2D image of 327680 bytes\n");
  EXPECT_TRUE(SameBytes(raw, ReadFile(dir.File("again.2d"))));
}

TEST(Conv, DiskOfSeveralToHfeAndD88) {
  TempDir dir;
  const Disk diskA = MakeDiskA(12);
  // Disks count from 0, so Disk A, placed second, is disk 1.
  WriteFile(dir.File("two.d88"), BuildImage({MakeDiskB(2), diskA}));
  const RunResult hfe = RunConv(dir, {"--disk", "1", "two.d88", "a.HFE"});
  EXPECT_EQ(hfe.status, 0);
  EXPECT_EQ(hfe.err, "");
  EXPECT_EQ(hfe.out,
            "a.HFE: written: disk 1 (2D) of two.d88 as HFE: 40 tracks, 2 sides, 250 kbit/s, 300 rpm\n");
  const Bytes made = ReadFile(dir.File("a.HFE"));
  // Must stop the test here on a short file, since the next check reads the first 8 bytes
  // unconditionally.
  ASSERT_GE(made.size(), 512u);
  EXPECT_EQ(std::string(made.begin(), made.begin() + 8), "HXCPICFE");

  // The one disk as D88 is the disk as it stands in the image.
  const RunResult d88 = RunConv(dir, {"--disk=1", "two.d88", "a.d88"});
  EXPECT_EQ(d88.status, 0);
  EXPECT_TRUE(SameBytes(BuildImage({diskA}), ReadFile(dir.File("a.d88"))));

  // Double stepping writes the 40 cylinders twice each, hence 80 tracks in the line below.
  const RunResult doubled = RunConv(dir, {"--double-step", "--disk", "1", "two.d88", "b.hfe"});
  EXPECT_EQ(doubled.status, 0);
  EXPECT_EQ(doubled.out,
            "b.hfe: written: disk 1 (2D) of two.d88 as HFE: 80 tracks (each cylinder twice), 2 sides, "
            "250 kbit/s, 300 rpm\n");
}

struct Refusal {
  const char* what;
  std::vector<std::string> args;
  int status;
  // A std::string, not a pointer, because the status 2 rows join their message with kUsageLine.
  std::string err;
};

// Each refusal: its line, its status, and OUTPUT as it stood.
TEST(Conv, RefusalsSayWhyAndWriteNothing) {
  TempDir dir;
  Disk marked = MakeFormattedDisk(13);
  // Tracks count both sides, track = 2 * C + H, so track 5 is reported as C 2 H 1 and track 70 as
  // C 35 H 0.
  FindRecord(marked, 5, 3)->status = 0xB0;
  Disk deleted = MakeFormattedDisk(14);
  FindRecord(deleted, 9, 12)->deleted = 0x10;
  Disk gap = MakeFormattedDisk(15);
  RemoveRecord(gap, 70, 16);
  // 160 tracks are 80 cylinders, which also puts this disk over the 42 that --double-step accepts.
  Disk dd = MakeFormattedDisk(16, 160);
  dd.mediaType = 0x10;
  Disk named = MakeFormattedDisk(17, 4);
  // The control byte at the end must come out as the text \x1B when the disks are listed.
  named.name = {'G', 'A', 'M', 'E', 0x1B};
  WriteFile(dir.File("marked.d88"), BuildImage({marked}));
  WriteFile(dir.File("deleted.d88"), BuildImage({deleted}));
  WriteFile(dir.File("gap.d88"), BuildImage({gap}));
  WriteFile(dir.File("dd.d88"), BuildImage({dd}));
  WriteFile(dir.File("two.d88"), BuildImage({named, MakeDiskB(2)}));
  WriteFile(dir.File("short.2dd"), Bytes(1000, 0x5A));
  // One byte more than 77 x 2 x 26 x 256 = 1025024, so the size check has to be exact and not just
  // a minimum.
  WriteFile(dir.File("long.2hd"), Bytes(1025025, 0x5A));
  WriteFile(dir.File("empty.d88"), Bytes());
  const Bytes old = {'o', 'l', 'd'};
  // Serves as the existing OUTPUT, as an INPUT of a refused kind, and as the file whose bytes are
  // compared after each run.
  WriteFile(dir.File("old.hfe"), old);

  // Rows share one directory and may do so only because none of them writes. The row where OUTPUT
  // is INPUT spells the name differently and gives -f, so neither comparing names as text nor
  // forcing may let it through.
  const Refusal cases[] = {
      {"marked sector to raw", {"marked.d88", "out.2d"}, 1,
       "d88conv: marked.d88: disk 0 is not a regular 2D disk: track 5 R 3 (C 2 H 1): "
       "data CRC error (0xB0); an .hfe keeps it\n"},
      {"deleted mark to raw", {"deleted.d88", "out.2d"}, 1,
       "d88conv: deleted.d88: disk 0 is not a regular 2D disk: track 9 R 12 (C 4 H 1): "
       "deleted data (0x10); an .hfe keeps it\n"},
      {"missing sector to raw", {"gap.d88", "out.2d"}, 1,
       "d88conv: gap.d88: disk 0 is not a regular 2D disk: track 70 (C 35 H 0) holds no R 16; "
       "an .hfe keeps it\n"},
      {"other media's raw", {"dd.d88", "out.2D"}, 1,
       "d88conv: dd.d88: disk 0 is not a regular 2D disk: its media is 2DD, not 2D; "
       "an .hfe keeps it\n"},
      {"several disks", {"two.d88", "out.hfe"}, 1,
       "d88conv: two.d88: holds 2 disks (0 \"GAME\\x1B\", 1 \"SYNTH2\"): choose one with --disk N\n"},
      {"no such disk", {"--disk", "2", "two.d88", "out.hfe"}, 1,
       "d88conv: two.d88: no disk 2: the image holds disks 0 to 1\n"},
      {"no disk at all", {"empty.d88", "out.hfe"}, 1, "d88conv: empty.d88: the image holds no disk\n"},
      {"short raw", {"short.2dd", "out.d88"}, 1,
       "d88conv: short.2dd: holds 1000 bytes; a raw 2DD image holds 655360 (80 x 2 x 16 x 256)\n"},
      {"long raw", {"long.2hd", "out.d88"}, 1,
       "d88conv: long.2hd: holds 1025025 bytes; a raw 2HD image holds 1025024 (77 x 2 x 26 x 256)\n"},
      {"existing OUTPUT", {"marked.d88", "old.hfe"}, 1,
       "d88conv: old.hfe: exists; give --force to replace it\n"},
      {"OUTPUT is INPUT", {"-f", "marked.d88", "./marked.d88"}, 1,
       "d88conv: ./marked.d88: is the same file as marked.d88; the image is never overwritten\n"},
      {"no INPUT", {"none.d88", "out.hfe"}, 1,
       "d88conv: none.d88: cannot open: No such file or directory\n"},
      {"unknown OUTPUT", {"marked.d88", "out.img"}, 2,
       std::string("d88conv: out.img: OUTPUT must end in .d88, .2d, .2dd, .2hd or .hfe\n") + kUsageLine},
      {"HFE INPUT", {"old.hfe", "out.d88"}, 2,
       std::string("d88conv: old.hfe: INPUT must end in .d88, .2d, .2dd or .2hd\n") + kUsageLine},
      {"double step to raw", {"--double-step", "marked.d88", "out.2d"}, 2,
       std::string("d88conv: --double-step needs an .hfe OUTPUT\n") + kUsageLine},
      {"double step of 80 cylinders", {"--double-step", "dd.d88", "out.hfe"}, 1,
       "d88conv: dd.d88: disk 0: --double-step is for a disk of at most 42 cylinders; "
       "this one has 80\n"},
  };
  // Taken once, after the inputs are written: a stray output or temporary file fails its own row
  // and the rows after it.
  const std::vector<std::string> before = dir.List();
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = RunConv(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.List(), before);
    EXPECT_EQ(ReadFile(dir.File("old.hfe")), old);
  }
  // With --force the existing OUTPUT is replaced.
  const RunResult forced = RunConv(dir, {"--force", "marked.d88", "old.hfe"});
  EXPECT_EQ(forced.status, 0);
  // The data CRC error that kept marked.d88 from becoming raw brings no warning here, as HFE can
  // hold it.
  EXPECT_EQ(forced.err, "");
  // One turn at 300 rpm lasts 0.2 s, which at 250 kbit/s is 50,000 bits or 12,500 bytes of MFM
  // cells; 80 such sides make 1,000,000 bytes before any header.
  EXPECT_GT(ReadFile(dir.File("old.hfe")).size(), 1000000u);
}

// A mark HFE has no form for is written as read cleanly, and said.
TEST(Conv, HfeWarnsOfMarksItCannotKeep) {
  TempDir dir;
  Disk disk = MakeFormattedDisk(18);
  // Two marks on two tracks: the warning spells out the one on the lower track and counts the
  // other as "1 more".
  FindRecord(disk, 6, 2)->status = 0xE0;
  FindRecord(disk, 8, 1)->deleted = 0x01;
  WriteFile(dir.File("odd.d88"), BuildImage({disk}));
  const RunResult r = RunConv(dir, {"odd.d88", "odd.hfe"});
  // Marks that are lost do not fail the run: the status stays 0, the usual line goes to standard
  // output and the warning to standard error.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "odd.hfe: written: disk 0 (2D) of odd.d88 as HFE: 40 tracks, 2 sides, 250 kbit/s, 300 rpm\n");
  EXPECT_EQ(r.err,
            "d88conv: odd.hfe: warning: HFE has no form for these marks; written as read cleanly: "
            "track 6 R 2 (C 3 H 0) no address mark (0xE0) and 1 more\n");
}

TEST(Conv, HelpAndUsage) {
  TempDir dir;
  const RunResult help = RunConv(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // help text may go on after it.
  EXPECT_EQ(help.out.rfind("Usage: d88conv [-f] [--disk N] [--double-step] INPUT OUTPUT\n", 0), 0u);
  const RunResult none = RunConv(dir, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, std::string("d88conv: INPUT and OUTPUT expected\n") + kUsageLine);
  const RunResult version = RunConv(dir, {"--version"});
  // D88_VERSION is compiled into the test, so test and tool must be built with the same value.
  EXPECT_EQ(version.out, std::string("d88conv ") + D88_VERSION + "\n");
}

}  // namespace
}  // namespace d88test
