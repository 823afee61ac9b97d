// d88info by a table in the test's folder: the disk it recognises goes by
// the table's name, and its files are the cut rows.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/second_game.h"

namespace d88test {
namespace {

TEST(InfoByTable, RecognisesByTheTableAndReadsItsFiles) {
  TempDir dir;
  Disk disk = MakeSecondGameDisk();
  RemoveRecord(disk, 3, 2);
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  RunOptions options;
  options.cwd = dir.path();
  const RunResult r = RunProgram(D88INFO_PATH, {"--table", "game.toml", "image.d88"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  recognised: Data disk\n  cut rows, as d88cut reads them:\n"
                       "    START.BIN from track  0 R  2:   2 of   2 sectors\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    MAP.DAT  from track  2 R  8:   3 of   5 sectors; stops at track 3 R 2 "
                       "(C 1 H 1): not found; d88cut writes 1436 of 2000 bytes"),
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

}  // namespace
}  // namespace d88test
