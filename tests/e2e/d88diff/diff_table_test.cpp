// d88diff by a table in the test's folder: the second game's files are
// compared as its table reads them, which the game's table does not know.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/second_game.h"

namespace d88test {
namespace {

TEST(DiffByTable, ComparesTheFilesTheTableNames) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  Disk edited = disk;
  FindRecord(edited, 3, 3)->data[51] ^= 0x5A;  // MAP.DAT's last byte
  WriteFile(dir.File("a.d88"), SecondGameImage(disk));
  WriteFile(dir.File("b.d88"), SecondGameImage(edited));
  WriteText(dir.File("game.toml"), SecondGameTable());
  RunOptions options;
  options.cwd = dir.path();
  const RunResult r = RunProgram(D88DIFF_PATH, {"--table", "game.toml", "a.d88", "b.d88"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("  files, as d88cut would cut them:\n"
                       "    START.BIN same\n"
                       "    MAP.DAT  differs: 1 of 2000 bytes differ, first at offset 1999; 1 "
                       "sector: track 3 R 3 (C 1 H 1)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    TEXT.TXT same\n"), std::string::npos) << r.out;

  // By the game's table the disk is none of its: no files to compare.
  const RunResult plain = RunProgram(D88DIFF_PATH, {"a.d88", "b.d88"}, options);
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out.find("MAP.DAT"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace d88test
