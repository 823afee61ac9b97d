// d88patch by a table in the test's folder: made from the second game, the
// patch records the table's game, and applies only by a table that names
// every file of it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/second_game.h"

namespace d88test {
namespace {

std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PatchByTable, RecordsTheGameAndAppliesByItsTable) {
  TempDir dir;
  const Disk disk = MakeSecondGameDisk();
  Disk edited = disk;
  FindRecord(edited, 2, 8)->data[100] ^= 0x5A;  // MAP.DAT's first byte
  WriteFile(dir.File("a.d88"), SecondGameImage(disk));
  WriteFile(dir.File("b.d88"), SecondGameImage(edited));
  WriteText(dir.File("game.toml"), SecondGameTable());
  RunOptions options;
  options.cwd = dir.path();
  const RunResult made = RunProgram(
      D88PATCH_PATH, {"make", "--table", "game.toml", "a.d88", "b.d88", "p.json"}, options);
  ASSERT_EQ(made.status, 0) << made.err;
  const nlohmann::json patch = nlohmann::json::parse(ToString(ReadFile(dir.File("p.json"))));
  EXPECT_EQ(patch["game"], "Second game");
  ASSERT_EQ(patch["files"].size(), 1u);
  EXPECT_EQ(patch["files"][0]["name"], "MAP.DAT");
  EXPECT_EQ(patch["files"][0]["runs"][0]["offset"], 0);

  const RunResult shown = RunProgram(D88PATCH_PATH, {"show", "--table", "game.toml", "p.json"}, options);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out.rfind("p.json: format 1, for Second game, 1 file\n", 0), 0u) << shown.out;

  const RunResult applied = RunProgram(
      D88PATCH_PATH, {"apply", "--table", "game.toml", "p.json", "a.d88", "c.d88"}, options);
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("c.d88")), SecondGameImage(edited)));

  // The game's own table names no file of it.
  const RunResult refused =
      RunProgram(D88PATCH_PATH, {"apply", "p.json", "a.d88", "d.d88"}, options);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "d88patch: p.json: file 1: \"MAP.DAT\" is none of PROG1, PROG2, NORMAL, SASURAI, "
            "POCO\n");
}

}  // namespace
}  // namespace d88test
