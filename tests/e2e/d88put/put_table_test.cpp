// d88put by a table in the test's folder: a file of the second game that
// starts inside a sector and runs across tracks goes back into exactly its
// bytes of exactly its records, and one of the wrong size is refused.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/d88put/put_e2e_support.h"
#include "tests/support/second_game.h"

namespace d88test {
namespace {

TEST(PutByTable, PutsAFileInsideItsSectorsAcrossTracks) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  std::filesystem::create_directory(dir.File("work"));
  Bytes map = SecondGameFile(disk, kSecondFiles[1]);
  // Its first byte (track 2 R 8 byte 100), byte 500 (R 9 byte 88) and its
  // last (track 3 R 3 byte 51).
  for (std::size_t at : {0u, 500u, 1999u}) map[at] ^= 0x5A;
  WriteFile(dir.File("work/MAP.DAT"), map);

  const RunResult r = RunPut(dir, {"--table", "game.toml", "-C", "work", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, PutLine("MAP.DAT", 3, 2000, 3, 5));
  Disk want = disk;
  FindRecord(want, 2, 8)->data[100] ^= 0x5A;
  FindRecord(want, 2, 9)->data[88] ^= 0x5A;
  FindRecord(want, 3, 3)->data[51] ^= 0x5A;
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out.d88")), SecondGameImage(want)));

  // One byte short: refused, nothing written.
  map.pop_back();
  WriteFile(dir.File("work/MAP.DAT"), map);
  const RunResult shortFile =
      RunPut(dir, {"--table", "game.toml", "-C", "work", "image.d88", "short.d88"});
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_EQ(shortFile.err,
            "d88put: work/MAP.DAT: 1999 bytes, 1 byte too few: it must be exactly 2000\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("short.d88")));
}

// A file whose first sector is gone takes nothing; the refusal says so in
// the table's words, not d88cut's, which never reads a table.
TEST(PutByTable, RefusesAFileWhoseFirstSectorIsGone) {
  TempDir dir;
  Disk disk = MakeSecondGameDisk();
  const Bytes text = SecondGameFile(disk, kSecondFiles[2]);
  RemoveRecord(disk, 5, 4);
  WriteFile(dir.File("image.d88"), SecondGameImage(disk));
  WriteText(dir.File("game.toml"), SecondGameTable());
  std::filesystem::create_directory(dir.File("work"));
  WriteFile(dir.File("work/TEXT.TXT"), text);

  const RunResult r = RunPut(dir, {"--table", "game.toml", "-C", "work", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "d88put: work/TEXT.TXT: 700 bytes, but disk 1 holds no TEXT.TXT (the table reads "
            "nothing of it: its first sector cannot be read whole)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.d88")));
}

}  // namespace
}  // namespace d88test
