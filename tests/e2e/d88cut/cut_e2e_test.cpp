// Cutting Disk A's five files: exact bytes, gaps, and outputs that cannot be
// written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

TEST(Cut, WholeDiskAGivesFiveExactFilesInTableOrder) {
  TempDir dir;
  const Disk disk = MakeDiskA(1);
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err, "");
  ExpectCutFilesOf(dir, disk);
  EXPECT_EQ(dir.List(), kNamesAfterCut);
}

TEST(Cut, SecondDiskAReplacesTheFirstsFiles) {
  TempDir dir;
  const Disk second = MakeDiskA(9);
  const RunResult r = RunOnImage(dir, BuildImage({MakeDiskA(1), MakeDiskB(2), second}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines() + kDiskBLine + kDiskALine +
                       AllCuttingLines());
  ExpectCutFilesOf(dir, second);
}

TEST(Cut, FileWhoseFirstSectorIsMissingIsSkippedSilently) {
  TempDir dir;
  Disk disk = MakeDiskA(1);
  RemoveRecord(disk, 67, 5);
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + CuttingLine("PROG1") + CuttingLine("NORMAL") +
                       CuttingLine("SASURAI") + CuttingLine("POCO"));
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(dir.File("PROG2")));
  EXPECT_TRUE(SameBytes(ExpectedFile(disk, kCutRows[4]), ReadFile(dir.File("POCO"))));
}

// A gap inside POCO: the file keeps exactly the whole sectors before it, with
// nothing from earlier reads, and a warning says how much is missing.
TEST(Cut, GapInsideAFileWritesTheBytesReadAndWarns) {
  TempDir dir;
  Disk disk = MakeDiskA(1);
  RemoveRecord(disk, 72, 7);  // POCO's 35th sector (track 70 r5 + 34)
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err, "d88cut: POCO: warning: only 8704 of 34816 bytes could be read\n");
  const Bytes got = ReadFile(dir.File("POCO"));
  EXPECT_TRUE(SameBytes(ReadBack(disk, 70, 5, 34), got));
  EXPECT_TRUE(SameBytes(ExpectedFile(disk, kCutRows[3]), ReadFile(dir.File("SASURAI"))));
}

TEST(Cut, ExistingFilesAndLinksAreReplacedNotWrittenThrough) {
  if (!kHasPosixProcesses) {
    GTEST_SKIP() << "making a symbolic link needs a privilege on Windows "
                    "(WindowsCut replaces existing files)";
  }
  TempDir dir;
  TempDir elsewhere;
  const Bytes precious(50000, 0x5A);
  WriteFile(elsewhere.File("precious"), precious);
  // A private target: the new file takes the umask's bits, not the target's.
  ASSERT_EQ(chmod(elsewhere.File("precious").c_str(), 0600), 0);
  const mode_t mask = umask(0);
  umask(mask);
  fs::create_symlink(elsewhere.File("precious"), dir.File("PROG1"));
  WriteFile(dir.File("POCO"), Bytes(40000, 0x11));  // longer than the new POCO
  const Disk disk = MakeDiskA(1);
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(fs::is_symlink(dir.File("PROG1")));
  struct stat st;
  ASSERT_EQ(stat(dir.File("PROG1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  EXPECT_TRUE(SameBytes(precious, ReadFile(elsewhere.File("precious"))));
  ExpectCutFilesOf(dir, disk);
  EXPECT_EQ(dir.List(), kNamesAfterCut);
}

TEST(Cut, OutputThatCannotBeWrittenIsReportedAndTheRestGoesOn) {
  TempDir dir;
  fs::create_directory(dir.File("PROG2"));
  WriteFile(dir.File("PROG2/keep"), Bytes{1, 2, 3});
  const Disk disk = MakeDiskA(1);
  const RunResult r = RunOnImage(dir, BuildDisk(disk));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err, "d88cut: PROG2: cannot write: Is a directory\n");
  EXPECT_TRUE(fs::is_directory(dir.File("PROG2")));
  EXPECT_TRUE(SameBytes(Bytes{1, 2, 3}, ReadFile(dir.File("PROG2/keep"))));
  EXPECT_TRUE(SameBytes(ExpectedFile(disk, kCutRows[4]), ReadFile(dir.File("POCO"))));
  EXPECT_EQ(dir.List(), kNamesAfterCut);  // no temporary file left behind
}

// Replacing a file keeps its permission bits, so a private file stays
// private; set-user-ID and the like are not carried over. A new file follows
// the umask.
TEST(Cut, ReplacedFileKeepsItsPermissionBits) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "Windows files have no permission bits";
  const mode_t mask = umask(0);
  umask(mask);
  struct ModeCase {
    mode_t before;
    mode_t after;
  };
  const ModeCase cases[] = {{0600, 0600}, {0640, 0640}, {0755, 0755}, {04755, 0755}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.before);
    TempDir dir;
    WriteFile(dir.File("PROG1"), Bytes(10, 0x33));
    ASSERT_EQ(chmod(dir.File("PROG1").c_str(), c.before), 0);
    const Disk disk = MakeDiskA(1);
    const RunResult r = RunOnImage(dir, BuildDisk(disk));
    EXPECT_EQ(r.status, 0);
    struct stat st;
    ASSERT_EQ(stat(dir.File("PROG1").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    ASSERT_EQ(stat(dir.File("PROG2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
    ExpectCutFilesOf(dir, disk);
  }
}

// A file-size limit makes the write itself fail, even for root.
TEST(Cut, FailedWriteLeavesTheEarlierFileIntact) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "no file-size limit on Windows";
  TempDir dir;
  const Bytes earlier(100, 0x77);
  WriteFile(dir.File("POCO"), earlier);
  RunOptions options;
  options.fileSizeLimit = 20000;  // below POCO's 34816, above the others
  const Disk disk = MakeDiskA(1);
  const RunResult r = RunOnImage(dir, BuildDisk(disk), options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "d88cut: POCO: cannot write: File too large\n");
  EXPECT_TRUE(SameBytes(earlier, ReadFile(dir.File("POCO"))));
  EXPECT_TRUE(SameBytes(ExpectedFile(disk, kCutRows[0]), ReadFile(dir.File("PROG1"))));
  EXPECT_EQ(dir.List(), kNamesAfterCut);
}

// The limit's signal would kill the run part way through; the tool ignores it
// so the failed write is reported like any other.
TEST(Cut, FileSizeLimitSignalDoesNotKillTheRun) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "no file-size limit or its signal on Windows";
  TempDir dir;
  RunOptions options;
  options.fileSizeLimit = 13000;  // below PROG1 and POCO, above the others
  options.ignoreFileSizeSignal = false;
  const RunResult r = RunOnImage(dir, BuildDisk(MakeDiskA(1)), options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kDiskALine + AllCuttingLines());
  EXPECT_EQ(r.err,
            "d88cut: PROG1: cannot write: File too large\n"
            "d88cut: POCO: cannot write: File too large\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"NORMAL", "PROG2", "SASURAI", "image.d88"}));
}

}  // namespace
}  // namespace d88test
