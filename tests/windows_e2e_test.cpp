// The built d88cut.exe (and d88info.exe, d88put.exe, d88diff.exe) under
// Windows: console lines in CR LF with the Shift_JIS bytes unchanged, files
// replaced in place, outputs that cannot be replaced, image paths with spaces
// and in code page 932, the put's round trip and its refusal of the image as
// OUTPUT, d88diff's verdict, and
// Ctrl+C while a run cuts.
//
// This program runs with the ANSI code page 932, as on a Japanese system (see
// tests/CMakeLists.txt), so that a Japanese name takes the narrow path from
// the command line to the files.

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "tests/diff_e2e_support.h"
#include "tests/info_e2e_support.h"
#include "tests/put_e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

constexpr int kControlCExit = static_cast<int>(STATUS_CONTROL_C_EXIT);

std::string CrLf(const std::string& lines) {
  std::string out;
  for (const char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The wide name in the ANSI code page, as a command line hands it over.
std::string InCodePage(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
  text.pop_back();
  return text;
}

TEST(WindowsCut, SampleCutHasCrLfLinesAndExactFiles) {
  TempDir dir;
  const Disk diskA = MakeDiskA(1);
  const RunResult r = RunOnImage(dir, BuildImage({diskA, MakeDiskB(2)}));
  EXPECT_EQ(r.status, 0);
  // Every byte of the Shift_JIS lines as written, each line ending in CR LF.
  EXPECT_EQ(r.rawOut, CrLf(kDiskALine + AllCuttingLines() + kDiskBLine));
  EXPECT_EQ(r.rawOut.substr(0, 25),
            FromHex("4469736b20412082f094468eaf82b582dc82b582bd2e0d0a"
                    "63"));  // Disk A を認識しました.\r\n, then "cutting"
  EXPECT_EQ(r.rawErr, "");
  // The files are binary: no byte is added or changed, CR and LF included.
  ExpectCutFilesOf(dir, diskA);
  EXPECT_EQ(dir.List(), kNamesAfterCut);

  const RunResult info = RunProgram(D88INFO_PATH, {"image.d88"}, {dir.path()});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.rawOut, CrLf(info.out));
  EXPECT_EQ(WithoutDigests(info.out), kSampleSummary);
  // libgcrypt's digests here are those Python computes on Linux for the same
  // sample bytes (InfoDigests checks them there; wine cannot start python3).
  EXPECT_NE(info.out.find("  stored:     348848 bytes  crc32 bcf5d6b3  md5 "
                          "a090714e8364a6afcb17f9d7e78d2474  sha1 "
                          "2abd79e72ab527ce7552d5e2d8717c1caf1b7b37\n"),
            std::string::npos)
      << info.out;
}

TEST(WindowsCut, SecondRunReplacesTheFilesOfTheFirst) {
  TempDir dir;
  ASSERT_EQ(RunOnImage(dir, BuildDisk(MakeDiskA(1))).status, 0);
  WriteFile(dir.File("POCO"), Bytes(40000, 0x11));  // longer than the new POCO
  const Disk second = MakeDiskA(9);
  const RunResult r = RunOnImage(dir, BuildDisk(second));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rawErr, "");
  ExpectCutFilesOf(dir, second);
  EXPECT_EQ(dir.List(), kNamesAfterCut);  // no temporary file left
}

// A read-only file is not replaced on Windows, and a directory never is: one
// line, status 1, the earlier thing kept, the other four files cut.
TEST(WindowsCut, OutputThatCannotBeReplacedIsReportedAndTheRestGoesOn) {
  struct BlockedCase {
    const char* name;
    bool directory;
    const char* err;
  };
  const BlockedCase cases[] = {
      {"POCO", false, "d88cut: POCO: cannot write: Permission denied\n"},
      {"PROG2", true, "d88cut: PROG2: cannot write: Is a directory\n"},
  };
  for (const BlockedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Bytes earlier{1, 2, 3};
    if (c.directory) {
      fs::create_directory(dir.File(c.name));
      WriteFile(dir.File(c.name) + "/keep", earlier);
    } else {
      WriteFile(dir.File(c.name), earlier);
      fs::permissions(dir.File(c.name), fs::perms::owner_write | fs::perms::group_write |
                                            fs::perms::others_write,
                      fs::perm_options::remove);
    }
    const Disk disk = MakeDiskA(1);
    const RunResult r = RunOnImage(dir, BuildDisk(disk));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.rawOut, CrLf(kDiskALine + AllCuttingLines()));
    EXPECT_EQ(r.rawErr, CrLf(c.err));
    EXPECT_TRUE(SameBytes(earlier, ReadFile(c.directory ? dir.File(c.name) + "/keep"
                                                        : dir.File(c.name))));
    for (const auto& [name, bytes] : WholeFiles(disk)) {
      if (name != c.name) {
        EXPECT_TRUE(SameBytes(bytes, ReadFile(dir.File(name)))) << name;
      }
    }
    EXPECT_EQ(dir.List(), kNamesAfterCut);  // no temporary file left
    // A read-only file would stop the scratch directory's removal.
    fs::permissions(dir.File(c.name), fs::perms::owner_write, fs::perm_options::add);
  }
}

// Spaces, backslashes, and a Japanese name whose code page 932 bytes include
// 0x5C (the backslash) as a second byte: 表 is 95 5C, ソ is 83 5C.
TEST(WindowsPaths, ImagePathWithSpacesOrInCodePage932Opens) {
  ASSERT_EQ(GetACP(), 932u) << "needs LANG=ja_JP.UTF-8 and LOCPATH, see tests/CMakeLists.txt";
  const std::wstring paths[] = {
      L"my disks\\sample image.d88",
      L"\u30c7\u30fc\u30bf\\\u8868\u793a\u30bd\u30d5\u30c8.d88",  // データ\表示ソフト.d88
  };
  for (const std::wstring& path : paths) {
    const std::string narrow = InCodePage(path);
    SCOPED_TRACE(narrow);
    TempDir dir;
    const fs::path image = fs::path(dir.path()) / path;
    fs::create_directories(image.parent_path());
    const Disk disk = MakeDiskA(4);
    const Bytes bytes = BuildImage({disk, MakeDiskB(5)});
    {
      std::ofstream out(image, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    const RunResult r = RunProgram(D88CUT_PATH, {narrow}, {dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.rawOut, CrLf(kDiskALine + AllCuttingLines() + kDiskBLine));
    EXPECT_EQ(r.rawErr, "");
    ExpectCutFilesOf(dir, disk);

    const RunResult info = RunProgram(D88INFO_PATH, {narrow}, {dir.path()});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out.substr(0, 9), "disks: 2\n");
  }
}

// d88diff.exe: CR LF lines, cmp's exit status, and an image named in code
// page 932 compared with its copy.
TEST(WindowsDiff, ComparesWithCrLfLinesAndCmpStatus) {
  TempDir dir;
  Disk changed = MakeDiskA(1);
  FindRecord(changed, 67, 5)->data[16] ^= 0x5A;
  const RunResult same = RunDiff(dir, DiffSample(), DiffSample());
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.rawOut, CrLf(kSampleSameText));
  const RunResult differs = RunDiff(dir, DiffSample(), BuildImage({changed, MakeDiskB(2)}));
  EXPECT_EQ(differs.status, 1);
  EXPECT_NE(differs.out.find("    PROG2    differs: 1 of 12288 bytes differ, first at offset "
                             "16; 1 sector: track 67 R 5 (C 33 H 1)\n"),
            std::string::npos)
      << differs.out;
  EXPECT_EQ(differs.rawErr, "");

  ASSERT_EQ(GetACP(), 932u) << "needs LANG=ja_JP.UTF-8 and LOCPATH, see tests/CMakeLists.txt";
  const std::wstring name = L"\u8868\u793a\u30bd\u30d5\u30c8.d88";  // 表示ソフト.d88
  {
    std::ofstream out(fs::path(dir.path()) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(DiffSample().data()),
              static_cast<std::streamsize>(DiffSample().size()));
  }
  const RunResult named = RunProgram(D88DIFF_PATH, {InCodePage(name), "one.d88"}, {dir.path()});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("the images are the same\n"), std::string::npos);
}

// The reader and d88info ask the file system about the path too; they must
// take it in the same code page as the command line.
TEST(WindowsPaths, DirectoryWithAJapaneseNameIsReportedAsOne) {
  ASSERT_EQ(GetACP(), 932u) << "needs LANG=ja_JP.UTF-8 and LOCPATH, see tests/CMakeLists.txt";
  const std::wstring name = L"\u8868\u793a";  // 表示, 95 5C 8E A6
  const std::string narrow = InCodePage(name);
  TempDir dir;
  fs::create_directory(fs::path(dir.path()) / name);
  const RunResult info = RunProgram(D88INFO_PATH, {narrow}, {dir.path()});
  EXPECT_EQ(info.status, 1);
  // d88info shows a name as it shows disk names: bytes outside printable
  // ASCII as \xNN, a backslash as \\ (表 is 95 5C, 示 8E A6).
  EXPECT_EQ(info.err, "d88info: \\x95\\\\\\x8E\\xA6: cannot open: Is a directory\n");
  const RunResult cut = RunProgram(D88CUT_PATH, {narrow}, {dir.path()});
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, kCannotOpenLine);
}

// A run's cut takes a small part of the process's life under wine, so the
// events are sent at moments after the first file is in place. Ctrl+Break
// and closing the console take the same path in the tool, but wine does not
// deliver them from GenerateConsoleCtrlEvent.
// d88put.exe puts the cut files back: the sample comes back byte for byte,
// with CR LF lines; an OUTPUT that is IMAGE under another spelling (names
// are case-blind here) or a hard link is refused and nothing is written.
TEST(WindowsPut, RoundTripAndOutputThatIsTheImage) {
  TempDir dir;
  const Bytes sample = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  const RunResult r = CutThenPut(dir, sample);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rawOut, CrLf(UnchangedPutLines()));
  EXPECT_EQ(r.rawErr, "");
  EXPECT_TRUE(SameBytes(sample, ReadFile(dir.File("out.d88"))));

  ASSERT_TRUE(CreateHardLinkW(fs::path(dir.File("link.d88")).c_str(),
                              fs::path(dir.File("image.d88")).c_str(), nullptr));
  for (const std::string output : {".\\IMAGE.D88", "link.d88"}) {
    SCOPED_TRACE(output);
    const std::vector<std::string> names = dir.List();
    const RunResult refused = RunPut(dir, {"image.d88", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.rawOut, "");
    EXPECT_EQ(refused.rawErr, CrLf("d88put: " + output +
                                   ": is the same file as image.d88; the image is never "
                                   "overwritten\n"));
    EXPECT_EQ(dir.List(), names);
    EXPECT_TRUE(SameBytes(sample, ReadFile(dir.File("image.d88"))));
  }
}

TEST(WindowsInterrupt, ControlCDuringTheCutLeavesOnlyWholeFiles) {
  const Disk disk = MakeDiskA(1);
  const std::map<std::string, Bytes> whole = WholeFiles(disk);
  const Bytes image = BuildImage(std::vector<Disk>(200, disk));

  std::mt19937 random(20261222);
  std::uniform_int_distribution<long> moment(0, 20000);
  int interrupted = 0;
  for (int i = 0; i < 8; ++i) {
    TempDir dir;
    RunOptions options;
    options.killSignal = SIGINT;
    options.killOnceExists = dir.File("PROG1");
    options.killAfterMicroseconds = moment(random);
    const RunResult r = RunOnImage(dir, image, options);
    SCOPED_TRACE(testing::Message() << "Ctrl+C " << options.killAfterMicroseconds
                                    << " us after PROG1");
    EXPECT_TRUE(r.status == kControlCExit || r.status == 0) << r.status;
    if (r.status == kControlCExit) ++interrupted;
    ExpectOnlyWholeFiles(dir, whole);
  }
  // The events must have ended runs in progress, not only come after them.
  EXPECT_GT(interrupted, 5);
}

}  // namespace
}  // namespace d88test
