// The built d88get: a second game's files by its table, each exactly as the
// disk holds it; a file that does not read whole left unwritten; a file of
// other bytes kept unless --force; unknown names and bad tables refused with
// nothing written; without a table, d88cut's five files; and on disks of
// the N88-BASIC file system, its files by their host names, --text, and a
// file whose chain is not whole left unwritten.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "n88/host_name.h"
#include "tests/support/e2e_support.h"
#include "tests/support/n88_crafted_disks.h"
#include "tests/support/second_game.h"

namespace d88test {
namespace {

RunResult RunGet(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88GET_PATH, args, options);
}

// The second game's image and table in `dir`, and a folder "out".
void PlaceSecondGame(const TempDir& dir, const Disk& disk) {
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  std::filesystem::create_directory(dir.File("out"));
}

// The names in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kAll = {"--table", "game.toml", "-C", "out", "image.d88"};

TEST(Get, WritesEachFileExactlyAndSaysWhatItDidNext) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  PlaceSecondGame(dir, disk);
  const RunResult r = RunGet(dir, kAll);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "START.BIN: written, 1024 bytes\nMAP.DAT: written, 2000 bytes\n"
            "TEXT.TXT: written, 700 bytes\n");
  for (const SecondFile& file : kSecondFiles) {
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/") + file.name), SecondGameFile(disk, file)))
        << file.name;
  }

  // Again: the same bytes stand there. One edited by hand is kept, and
  // replaced only with --force.
  Bytes edited = SecondGameFile(disk, kSecondFiles[1]);
  edited[0] ^= 1;
  WriteFile(dir.File("out/MAP.DAT"), edited);
  const RunResult again = RunGet(dir, kAll);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "START.BIN: unchanged\nTEXT.TXT: unchanged\n");
  EXPECT_EQ(again.err,
            "d88get: out/MAP.DAT: exists with other bytes; kept (give --force to replace it)\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/MAP.DAT")), edited));
  std::vector<std::string> force = kAll;
  force.push_back("MAP.DAT");
  force.insert(force.begin(), "-f");
  const RunResult forced = RunGet(dir, force);
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(forced.out, "MAP.DAT: written, 2000 bytes\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/MAP.DAT")), SecondGameFile(disk, kSecondFiles[1])));
}

// d88get writes only what is exactly on the disk: unlike d88cut, nothing of
// a file that stops.
TEST(Get, LeavesAFileThatDoesNotReadWholeUnwritten) {
  TempDir dir;
  Disk disk = MakeSecondGameDisk();
  RemoveRecord(disk, 3, 2);
  PlaceSecondGame(dir, disk);
  const RunResult r = RunGet(dir, kAll);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "START.BIN: written, 1024 bytes\nTEXT.TXT: written, 700 bytes\n");
  EXPECT_EQ(r.err,
            "d88get: MAP.DAT: not written: it reads 1436 of 2000 bytes (stops at track 3 R 2 "
            "(C 1 H 1): not found)\n");
  EXPECT_EQ(ListFolder(dir.File("out")), (std::vector<std::string>{"START.BIN", "TEXT.TXT"}));
}

TEST(Get, RefusesWhatItCannotDoBeforeWritingAnything) {
  struct RefusalCase {
    const char* what;
    std::vector<std::string> args;
    const char* err;
  };
  const RefusalCase cases[] = {
      {"a name the table does not know", {"--table", "game.toml", "-C", "out", "image.d88",
                                          "TEXT.TXT", "PROG1"},
       "d88get: PROG1: no such file on disk 1; its files are START.BIN, MAP.DAT, TEXT.TXT\n"},
      {"a bad table", {"--table", "table.toml", "-C", "out", "image.d88"},
       "d88get: table.toml:8:8: file name \"../x\" is not one plain file name on every system: "
       "it holds \"/\"\n"},
      {"no such disk", {"--table", "game.toml", "--disk", "5", "-C", "out", "image.d88"},
       "d88get: image.d88: no disk 5: the image holds disks 0 to 2\n"},
      {"a disk the table gives no files", {"--table", "game.toml", "--disk", "2", "-C", "out",
                                           "image.d88"},
       "d88get: image.d88: disk 2 is not a Data disk\n"},
      {"no folder", {"--table", "game.toml", "-C", "none", "image.d88"},
       "d88get: none: no such directory\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PlaceSecondGame(dir, MakeSecondGameDisk());
    WriteText(dir.File("table.toml"), EscapingTable());
    const RunResult r = RunGet(dir, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(ListFolder(dir.File("out")).empty());
  }
}

// Without a table, the game's: the five files d88cut cuts, byte for byte.
TEST(Get, GivesD88cutsFilesByTheGamesTable) {
  TempDir dir;
  const Disk diskA = MakeDiskA(4);
  WriteFile(dir.File("image.d88"), BuildImage({MakeDiskB(2), diskA}));
  std::filesystem::create_directory(dir.File("out"));
  const RunResult r = RunGet(dir, {"-C", "out", "image.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string lines;
  for (const CutRow& row : kCutRows) {
    lines += std::string(row.name) + ": written, " + std::to_string(row.size) + " bytes\n";
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/") + row.name), ExpectedFile(diskA, row)));
  }
  EXPECT_EQ(r.out, lines);
}

// Disks of the N88-BASIC file system, which no table names.

TEST(GetFileSystem, WritesExactlyThePlacedFilesOnEveryMedia) {
  for (N88Media media : AllN88Media()) {
    SCOPED_TRACE(ShapeOf(media).name);
    TempDir dir;
    N88DiskBuilder builder(media, 11);
    std::mt19937 random(11);
    builder.AddRandomFiles(random, 12);
    WriteFile(dir.File("image.d88"), BuildDisk(builder.Build(true, 3)));
    std::filesystem::create_directory(dir.File("out"));
    const RunResult r = RunGet(dir, {"-C", "out", "image.d88"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const N88PlacedFile& file : builder.Files()) {
      const std::string host = N88HostName(file.name.data());
      EXPECT_TRUE(SameBytes(ReadFile(dir.File("out/" + host)), file.bytes)) << host;
    }
  }
}

TEST(GetFileSystem, TextEndsAtTheMark) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2DD, N88Craft::kNone);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  const RunResult r = RunGet(dir, {"--text", "image.d88", "C.TXT", "A.BIN"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "C.TXT: written, 8 bytes\nA.BIN: written, " +
                       std::to_string(crafted.files[0].bytes.size()) + " bytes\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("C.TXT")), crafted.files[2].text));
  // Not an ASCII save: whole, whatever --text says.
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("A.BIN")), crafted.files[0].bytes));
}

TEST(GetFileSystem, AFileNotWholeIsNotWrittenAndTheOthersAre) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k1D, N88Craft::kLoop);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  const RunResult r = RunGet(dir, {"image.d88"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "d88get: A.BIN: not written: A.BIN: the chain loops: cluster " +
                       std::to_string(crafted.cluster) + " leads back to cluster " +
                       std::to_string(crafted.value) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("A.BIN")));
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("B.BAS")), crafted.files[1].bytes));
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("C.TXT")), crafted.files[2].bytes));
}

// Two entries of one host name are one path: the first is written and kept,
// the second never replaces it, --force or not, and is said.
TEST(GetFileSystem, TheSecondEntryOfAHostNameIsNotWrittenOverTheFirst) {
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2D, N88Craft::kSameName);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"image.d88"}, {"--force", "image.d88"}}) {
    SCOPED_TRACE(options.front());
    TempDir dir;
    WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
    const RunResult r = RunGet(dir, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "d88get: A.BIN: not written: entries 0 and 3 have one host name, A.BIN\n");
    EXPECT_EQ(r.out, "A.BIN: written, " + std::to_string(crafted.files[0].bytes.size()) +
                         " bytes\nB.BAS: written, " +
                         std::to_string(crafted.files[1].bytes.size()) +
                         " bytes\nC.TXT: written, " +
                         std::to_string(crafted.files[2].bytes.size()) + " bytes\n");
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("A.BIN")), crafted.files[0].bytes));
  }
}

}  // namespace
}  // namespace d88test
