// d88info by a table in the test's folder: the disk it recognises goes by
// the table's name, and its files are the cut rows, said as the table reads
// them, since d88cut never reads a table.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/second_game.h"

namespace d88test {
namespace {

TEST(InfoByTable, RecognisesByTheTableAndReadsItsFiles) {
  TempDir dir;
  Disk disk = MakeSecondGameDisk();
  RemoveRecord(disk, 3, 2);
  RemoveRecord(disk, 5, 4);
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  RunOptions options;
  options.cwd = dir.path();
  const RunResult r = RunProgram(D88INFO_PATH, {"--table", "game.toml", "image.d88"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  recognised: Data disk\n  files, as the table reads them:\n"
                       "    START.BIN from track  0 R  2:   2 of   2 sectors\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    MAP.DAT  from track  2 R  8:   3 of   5 sectors; stops at track 3 R 2 "
                       "(C 1 H 1): not found; the table reads 1436 of 2000 bytes\n"
                       "             reads 1436 bytes  crc32 "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    TEXT.TXT from track  5 R  4:   0 of   2 sectors; stops at track 5 R 4 "
                       "(C 2 H 1): not found; none of its bytes read\n"
                       "             reads nothing\n"),
            std::string::npos)
      << r.out;
  // The game's Disk A, third in the image, is none of the table's.
  EXPECT_NE(r.out.find("  recognised: no (no disk of the table is recognised)\n"),
            std::string::npos);
}

// --find names a place with the table's file, also one that runs from one
// of its sectors into the next, 412 bytes into the file.
TEST(InfoByTable, FindNamesPlacesInTheTablesFiles) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  const Bytes map = SecondGameFile(disk, kSecondFiles[1]);
  std::string hex = "hex:";
  for (std::size_t i = 410; i < 416; ++i) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", map[i]);
    hex += digits;
  }
  RunOptions options;
  options.cwd = dir.path();
  const RunResult r =
      RunProgram(D88INFO_PATH, {"--table", "game.toml", "--find", hex, "image.d88"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(": MAP.DAT +0x019a"), std::string::npos) << r.out;
}

// --dump NAME names a file of the run's table: MAP.DAT, which starts 100
// bytes into a sector and runs on into the next track, dumps as its own
// bytes, found on the one disk the table recognises (the second of three),
// or on the disk given; a name the table does not know, the game's own
// PROG1 among them, is refused with the table's names.
TEST(InfoByTable, DumpNamesTheTablesFiles) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  RunOptions options;
  options.cwd = dir.path();
  const Bytes map = SecondGameFile(disk, kSecondFiles[1]);
  std::string mapHex;
  for (const unsigned char byte : map) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    mapHex += digits;
  }
  for (const char* what : {"MAP.DAT", "1:MAP.DAT"}) {
    const RunResult r = RunProgram(
        D88INFO_PATH, {"--table", "game.toml", "--json", "--dump", what, "image.d88"}, options);
    ASSERT_EQ(r.status, 0) << what << ": " << r.err;
    const auto block = nlohmann::json::parse(r.out)["dumps"][0]["blocks"][0];
    EXPECT_EQ(block["disk"], 1) << what;
    EXPECT_EQ(block["length"], 2000) << what;
    std::string hex;
    for (const auto& line : block["lines"]) hex += line["hex"].get<std::string>();
    EXPECT_EQ(hex, mapHex) << what;
  }
  const RunResult text = RunProgram(
      D88INFO_PATH, {"--table", "game.toml", "--dump", "START.BIN", "image.d88"}, options);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "disk 1 START.BIN: 1024 bytes as the table reads it, from track 0 R 2 (C 0 H 0)");

  struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string line;
  };
  const Refusal refusals[] = {
      {{"--table", "game.toml", "--dump", "PROG1"},
       2,
       "d88info: --dump PROG1: no such file in the table; its files are START.BIN, MAP.DAT, "
       "TEXT.TXT"},
      // Disk 0 holds no disk of the table: said in the dump's place.
      {{"--table", "game.toml", "--dump", "0:MAP.DAT"}, 1, "disk 0 is not a Data disk"},
      // Without a table the game's names stand.
      {{"--dump", "MAP.DAT"},
       2,
       "d88info: --dump MAP.DAT: no such file in the table; its files are PROG1, PROG2, NORMAL, "
       "SASURAI, POCO"},
  };
  for (const Refusal& c : refusals) {
    std::vector<std::string> args = c.args;
    args.push_back("image.d88");
    const RunResult r = RunProgram(D88INFO_PATH, args, options);
    EXPECT_EQ(r.status, c.status) << c.line;
    const std::string& said = c.status == 2 ? r.err : r.out + r.err;
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace d88test
