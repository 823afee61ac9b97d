// The built d88cut.exe (and d88info.exe, d88put.exe, d88diff.exe) under
// Windows: console lines in CR LF with the Shift_JIS bytes unchanged, files
// replaced in place, outputs that cannot be replaced, names of every script
// through every tool, the put's round trip and its refusal of the image as
// OUTPUT, d88diff's verdict, and Ctrl+C while a run cuts.
//
// This program runs twice, under the ANSI code page 1252 of a Western system
// and 932 of a Japanese one (see tests/CMakeLists.txt); the tools take their
// arguments from the wide command line, so every name opens under both.

#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/e2e/d88diff/diff_e2e_support.h"
#include "tests/e2e/d88info/info_e2e_support.h"
#include "tests/e2e/d88put/put_e2e_support.h"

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

std::string Utf8(const fs::path& path) { return path.u8string(); }

// A name of the wide command line as d88info and d88diff show it: its UTF-8
// as it is (these names hold no control character), a backslash or a double
// quote behind a backslash.
std::string Shown(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned char>(c));
    out += text;
  }
  return out;
}

// The system code page this run stands for, set by tests/CMakeLists.txt.
unsigned ExpectedCodePage() {
  const char* expected = std::getenv("D88_CODE_PAGE");
  return expected == nullptr ? 0u : static_cast<unsigned>(std::atoi(expected));
}

TEST(WindowsLocale, RunsUnderTheCodePageItStandsFor) {
  ASSERT_NE(ExpectedCodePage(), 0u) << "run through ctest, which sets D88_CODE_PAGE";
  EXPECT_EQ(GetACP(), ExpectedCodePage())
      << "needs the locale compiled into LOCPATH, see tests/CMakeLists.txt";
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


// Image names that the narrow command line loses under one code page or the
// other, and names with spaces and backslashes.
const std::wstring kImageNames[] = {
    L"\u30b5\u30f3\u30d7\u30eb.d88",              // サンプル.d88: not in code page 1252
    L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.d88",  // Ελλάδα.d88: in neither code page
    L"disk\U0001F3AE.d88",                        // disk🎮.d88: a surrogate pair in UTF-16
    L"\u00d6l\u00e7\u00fc \u00f1.d88",            // Ölçü ñ.d88: not in code page 932
    L"my disks\\sample image.d88",
    // データ\表示ソフト.d88: 表 and ソ end in 0x5C, the backslash, in code page 932.
    L"\u30c7\u30fc\u30bf\\\u8868\u793a\u30bd\u30d5\u30c8.d88",
};

// The folder the runs of the table start in: 作業.
const wchar_t kJapaneseFolder[] = L"\u4f5c\u696d";

// Writes an image of a Disk A made from `seed` and a Disk B at `name` below
// `cwd`; returns the Disk A.
Disk WriteImageAt(const fs::path& cwd, const std::wstring& name, int seed) {
  const fs::path image = cwd / name;
  fs::create_directories(image.parent_path());
  const Disk diskA = MakeDiskA(seed);
  WriteFile(Utf8(image), BuildImage({diskA, MakeDiskB(seed + 1)}));
  return diskA;
}

// d88cut on the image, named relative to the folder it runs in: the usual
// lines, and the five files byte for byte in that folder.
void CutTakesTheName(const fs::path& cwd, const std::wstring& name) {
  const Disk disk = WriteImageAt(cwd, name, 4);
  const RunResult r = RunProgram(D88CUT_PATH, {Utf8(name)}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rawOut, CrLf(kDiskALine + AllCuttingLines() + kDiskBLine));
  EXPECT_EQ(r.rawErr, "");
  for (const CutRow& row : kCutRows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameBytes(ExpectedFile(disk, row), ReadFile(Utf8(cwd / row.name))));
  }
}

// d88info on the image: its report names the image as given, the UTF-8 of
// the wide command line.
void InfoTakesTheName(const fs::path& cwd, const std::wstring& name) {
  WriteImageAt(cwd, name, 6);
  const std::string given = Utf8(name);
  const RunResult r = RunProgram(D88INFO_PATH, {"--json", given}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const nlohmann::json doc = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << r.out.substr(0, 300);
  EXPECT_EQ(doc["image"]["path"]["text"], Shown(given));
  EXPECT_EQ(doc["image"]["path"]["hex"], Hex(given));
  EXPECT_EQ(doc["disk_count"], 2);
}

// d88put: the files read from a folder named in Japanese (ファイル, given
// with -C), written into a copy of image.d88 at OUTPUT `name`; d88cut cuts
// them back from that OUTPUT.
void PutTakesTheName(const fs::path& cwd, const std::wstring& name) {
  WriteFile(Utf8(cwd / L"image.d88"), BuildImage({MakeDiskA(8), MakeDiskB(9)}));
  const std::wstring folder = L"\u30d5\u30a1\u30a4\u30eb";
  fs::create_directory(cwd / folder);
  const Disk edited = MakeDiskA(5);
  for (const auto& [file, bytes] : WholeFiles(edited)) WriteFile(Utf8(cwd / folder / file), bytes);
  fs::create_directories((cwd / name).parent_path());
  const RunResult r =
      RunProgram(D88PUT_PATH, {"-C", Utf8(folder), "image.d88", Utf8(name)}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rawErr, "");

  const fs::path check = cwd / L"check";
  fs::create_directory(check);
  EXPECT_EQ(RunProgram(D88CUT_PATH, {Utf8(cwd / name)}, {Utf8(check)}).status, 0);
  for (const CutRow& row : kCutRows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameBytes(ExpectedFile(edited, row), ReadFile(Utf8(check / row.name))));
  }
}

// d88diff: the image at `name` against a copy of it, the name shown in
// UTF-8 when redirected.
void DiffTakesTheName(const fs::path& cwd, const std::wstring& name) {
  WriteFile(Utf8(cwd / L"one.d88"), DiffSample());
  fs::create_directories((cwd / name).parent_path());
  WriteFile(Utf8(cwd / name), DiffSample());
  const RunResult r = RunProgram(D88DIFF_PATH, {Utf8(name), "one.d88"}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("image 1:    \"" + Shown(Utf8(name)) + "\", 2 disks\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("the images are the same\n"), std::string::npos) << r.out;
}

// d88patch: the patch made at `name` from two images, shown, and applied
// to the original, which then holds the edited image's bytes.
void PatchTakesTheName(const fs::path& cwd, const std::wstring& name) {
  Disk edited = MakeDiskA(8);
  FindRecord(edited, 67, 5)->data[16] ^= 0x5A;
  const Bytes editedImage = BuildImage({edited});
  WriteFile(Utf8(cwd / L"original.d88"), BuildImage({MakeDiskA(8)}));
  WriteFile(Utf8(cwd / L"edited.d88"), editedImage);
  fs::create_directories((cwd / name).parent_path());
  const std::string patch = Utf8(name);
  const RunResult made =
      RunProgram(D88PATCH_PATH, {"make", "original.d88", "edited.d88", patch}, {Utf8(cwd)});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.rawOut, CrLf("PROG2: 1 of 12288 bytes changed, in 1 run\n"
                              "PROG1, NORMAL, SASURAI, POCO: unchanged\n"));
  const RunResult shown = RunProgram(D88PATCH_PATH, {"show", patch}, {Utf8(cwd)});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out.rfind(patch + ": format 1, 1 file\n", 0), 0u) << shown.out;
  const RunResult applied =
      RunProgram(D88PATCH_PATH, {"apply", patch, "original.d88", "out.d88"}, {Utf8(cwd)});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_TRUE(SameBytes(editedImage, ReadFile(Utf8(cwd / L"out.d88"))));
}

// d88ls: the image at `name`, listed.
void LsTakesTheName(const fs::path& cwd, const std::wstring& name) {
  WriteImageAt(cwd, name, 6);
  const RunResult r = RunProgram(D88LS_PATH, {Utf8(name)}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("disk 0 \"SYNTH6\": Disk A, 5 files\n", 0), 0u) << r.out;
}

// d88get: the files of the image at `name`, into a folder named in Japanese
// (ファイル) given with -C.
void GetTakesTheName(const fs::path& cwd, const std::wstring& name) {
  const Disk disk = MakeDiskA(7);
  fs::create_directories((cwd / name).parent_path());
  WriteFile(Utf8(cwd / name), BuildImage({disk}));
  const std::wstring folder = L"\u30d5\u30a1\u30a4\u30eb";
  fs::create_directory(cwd / folder);
  const RunResult r = RunProgram(D88GET_PATH, {"-C", Utf8(folder), Utf8(name)}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const CutRow& row : kCutRows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameBytes(ExpectedFile(disk, row), ReadFile(Utf8(cwd / folder / row.name))));
  }
}

// d88conv: Disk A of the image at `name` to a raw image beside it (the
// name with .2d added) and back to a D88 image named in Japanese.
void ConvTakesTheName(const fs::path& cwd, const std::wstring& name) {
  const Disk disk = WriteImageAt(cwd, name, 10);
  const std::string raw = Utf8(name) + ".2d";
  const RunResult r = RunProgram(D88CONV_PATH, {"--disk", "0", Utf8(name), raw}, {Utf8(cwd)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.rawErr, "");
  EXPECT_TRUE(SameBytes(ReadBack(disk, 0, 1, 80 * kSectorsPerSide), ReadFile(Utf8(cwd) + "/" + raw)));
  const std::string back = Utf8(std::wstring(L"\u623b\u308a.d88"));  // 戻り.d88
  const RunResult again = RunProgram(D88CONV_PATH, {raw, back}, {Utf8(cwd)});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.rawOut, CrLf(back + ": written: disk 0 (2D) of " + raw + " as D88, 348848 bytes\n"));
}

// One row per tool: that tool's run on a name, started in `cwd`.
struct ToolRow {
  const char* tool;
  void (*run)(const fs::path& cwd, const std::wstring& name);
};
const ToolRow kToolRows[] = {
    {"d88cut", CutTakesTheName},
    {"d88info", InfoTakesTheName},
    {"d88put", PutTakesTheName},
    {"d88diff", DiffTakesTheName},
    {"d88patch", PatchTakesTheName},
    {"d88conv", ConvTakesTheName},
    {"d88ls", LsTakesTheName},
    {"d88get", GetTakesTheName},
};

TEST(WindowsNames, EveryToolTakesEveryNameInAFolderNamedInJapanese) {
  for (const ToolRow& row : kToolRows) {
    for (const std::wstring& name : kImageNames) {
      SCOPED_TRACE(std::string(row.tool) + " " + Utf8(name));
      TempDir dir;
      const fs::path cwd = fs::u8path(dir.path()) / kJapaneseFolder;
      fs::create_directory(cwd);
      row.run(cwd, name);
    }
  }
}

// A name that cannot be opened is named as given, in UTF-8, by d88info as
// it shows every name; d88cut has its one fixed line.
TEST(WindowsNames, NameThatCannotBeOpenedIsReportedAsGiven) {
  struct MissingCase {
    std::wstring name;
    bool directory;
    const char* reason;
  };
  const MissingCase cases[] = {
      {L"\u8868\u793a", true, "Is a directory"},  // 表示
      {kImageNames[0], false, "No such file or directory"},
      {kImageNames[2], false, "No such file or directory"},
  };
  for (const MissingCase& c : cases) {
    const std::string given = Utf8(c.name);
    SCOPED_TRACE(given);
    TempDir dir;
    if (c.directory) fs::create_directory(fs::u8path(dir.path()) / c.name);
    const RunResult info = RunProgram(D88INFO_PATH, {given}, {dir.path()});
    EXPECT_EQ(info.status, 1);
    EXPECT_EQ(info.rawErr,
              CrLf("d88info: " + Shown(given) + ": cannot open: " + c.reason + "\n"));
    const RunResult cut = RunProgram(D88CUT_PATH, {given}, {dir.path()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.rawErr, CrLf(kCannotOpenLine));
  }
}

// Written to a file, d88cut's lines are its own bytes with the names in
// them in UTF-8: the image's name in a warning, the program's in the usage
// line. (Its Shift_JIS lines are checked byte for byte above.)
TEST(WindowsNames, RedirectedLinesCarryNamesInUtf8) {
  TempDir dir;
  const fs::path folder = fs::u8path(dir.path()) / kJapaneseFolder;
  fs::create_directory(folder);
  const std::string image = Utf8(kImageNames[0]);
  // A size field of 0 leads every directory entry back to the first disk,
  // which then holds no track.
  Disk disk = MakeDiskA(1);
  disk.sizeOverride = 0;
  WriteFile(Utf8(folder / kImageNames[0]), BuildDisk(disk));
  const RunResult r = RunProgram(D88CUT_PATH, {image}, {Utf8(folder)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.rawOut, "");
  EXPECT_EQ(r.rawErr, CrLf(MoreDisksWarning(image)));

  const fs::path program = folder / L"\u30c4\u30fc\u30eb.exe";  // ツール.exe
  fs::copy_file(fs::u8path(D88CUT_PATH), program);
  const RunResult usage = RunProgram(Utf8(program), {});
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(usage.rawErr, CrLf("Usage: " + Utf8(program) + " [d88file]\n"));
}

// d88diff.exe: CR LF lines and cmp's exit status.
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
}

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

// A run's cut takes a small part of the process's life under wine, so the
// events are sent at moments after the first file is in place. Ctrl+Break
// and closing the console take the same path in the tool, but wine does not
// deliver them from GenerateConsoleCtrlEvent.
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

namespace d88test {
namespace {

// drop-image-here.cmd as Explorer runs it for an image dropped on it: the
// script and d88get.exe side by side, the image in a folder whose name holds
// Japanese and blanks, and a name with blanks and parentheses. Its files come
// out in a folder beside the image named after it; a second drop keeps a file
// edited there and says so.
TEST(WindowsDrop, ImageDroppedOnTheScriptHasItsFilesWrittenBesideIt) {
  TempDir dir;
  const fs::path tools = fs::u8path(dir.File("tools"));
  const fs::path folder = fs::u8path(dir.File("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 disks"));
  fs::create_directories(tools);
  fs::create_directories(folder);
  fs::copy_file(fs::u8path(D88GET_PATH), tools / "d88get.exe");
  fs::copy_file(fs::u8path(D88_DROP_SCRIPT_PATH), tools / "drop-image-here.cmd");
  const Disk diskA = MakeDiskA(3);
  const fs::path image = folder / fs::u8path("my game (1).d88");
  WriteFile(Utf8(image), BuildImage({diskA, MakeDiskB(4)}));
  const fs::path out = folder / fs::u8path("my game (1)");
  // Standard input is NUL: the pause at the end returns at once.
  RunOptions options;
  options.cwd = dir.path();

  const RunResult first = RunProgram(Utf8(tools / "drop-image-here.cmd"), {Utf8(image)}, options);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("PROG1: written, 14080 bytes\n"), std::string::npos) << first.out;
  for (const CutRow& row : kCutRows) {
    EXPECT_TRUE(SameBytes(ExpectedFile(diskA, row), ReadFile(Utf8(out / row.name)))) << row.name;
  }

  Bytes edited = ReadFile(Utf8(out / "PROG2"));
  edited[7] ^= 0xFF;
  WriteFile(Utf8(out / "PROG2"), edited);
  const RunResult second = RunProgram(Utf8(tools / "drop-image-here.cmd"), {Utf8(image)}, options);
  EXPECT_EQ(second.status, 1) << second.out << second.err;
  EXPECT_TRUE(SameBytes(edited, ReadFile(Utf8(out / "PROG2"))));
  EXPECT_NE(second.out.find("d88get ended with status 1"), std::string::npos) << second.out;
}

}  // namespace
}  // namespace d88test
