// The built d88ls: the game's sample by its own table, a second game by a
// table in the test's folder (read whole, cut short, judged by its SHA-1),
// the JSON document, a bad table refused before the image is read, and disks
// of the N88-BASIC file system with their notes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "digest/digests.h"
#include "tests/support/n88_crafted_disks.h"
#include "tests/support/second_game.h"

namespace d88test {
namespace {

RunResult RunLs(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88LS_PATH, args, options);
}

std::string Sha1(const Bytes& bytes) {
  EXPECT_TRUE(StartHashing("ls_e2e_tests"));
  HashJob job;
  job.runs.push_back({bytes.data(), bytes.size()});
  std::vector<HashJob*> jobs{&job};
  HashAll(jobs);
  return job.digests.sha1;
}

TEST(Ls, ListsTheSampleByTheGamesTable) {
  TempDir dir;
  WriteFile(dir.File("image.d88"), BuildImage({MakeDiskA(1), MakeDiskB(2)}));
  const RunResult r = RunLs(dir, {"image.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "disk 0 \"SYNTH1\": Disk A, 5 files\n"
            "  PROG1       14080 bytes from track 0 R 2 (C 0 H 0), 55 sectors: reads whole\n"
            "  PROG2       12288 bytes from track 67 R 5 (C 33 H 1), 48 sectors: reads whole\n"
            "  NORMAL      12288 bytes from track 3 R 9 (C 1 H 1), 48 sectors: reads whole\n"
            "  SASURAI     12288 bytes from track 42 R 1 (C 21 H 0), 48 sectors: reads whole\n"
            "  POCO        34816 bytes from track 70 R 5 (C 35 H 0), 136 sectors: reads whole\n"
            "disk 1 \"SYNTH2\": Disk B, no files\n");
}

// By its table the second game's disk is recognised and the game's Disk A
// is not; a missing sector stops a file, and a wrong SHA-1 is said.
TEST(Ls, ListsASecondGameByItsTable) {
  struct TableCase {
    const char* what;
    bool damaged;
    bool rightDigest;
    const char* mapLine;
    const char* textVerdict;
  };
  const TableCase cases[] = {
      {"whole", false, true,
       "  MAP.DAT       2000 bytes from track 2 R 8 (C 1 H 0), 5 sectors: reads whole\n",
       "matches the table"},
      {"cut short, another dump", true, false,
       "  MAP.DAT       2000 bytes from track 2 R 8 (C 1 H 0), 5 sectors: reads 1436 of 2000 "
       "bytes (stops at track 3 R 2 (C 1 H 1): not found)\n",
       "differs from the table's SHA-1 (a changed or damaged dump)"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Disk disk = MakeSecondGameDisk();
    const std::string sha1 = Sha1(SecondGameFile(disk, kSecondFiles[2]));
    if (c.damaged) {
      RemoveRecord(disk, 3, 2);
      FindRecord(disk, 5, 4)->data[10] ^= 0xFF;  // TEXT.TXT, still whole
    }
    WriteFile(dir.File("image.d88"), SecondGameImage(disk));
    WriteText(dir.File("game.toml"), SecondGameTable(sha1));
    const RunResult r = RunLs(dir, {"--table", "game.toml", "image.d88"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "disk 0 \"SYNTH9\": not recognised\n"
              "disk 1 \"SYNTH21\": Data disk, 3 files\n"
              "  START.BIN     1024 bytes from track 0 R 2 (C 0 H 0), 2 sectors: reads whole\n" +
                  std::string(c.mapLine) +
                  "  TEXT.TXT       700 bytes from track 5 R 4 (C 2 H 1), 2 sectors: reads whole; " +
                  c.textVerdict + "\n" + "disk 2 \"SYNTH3\": not recognised\n");

    const RunResult json = RunLs(dir, {"--json", "--table", "game.toml", "image.d88"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc["disks"].size(), 3u);
    EXPECT_TRUE(doc["disks"][0]["recognised"].is_null());
    EXPECT_TRUE(doc["disks"][0]["files"].empty());
    const nlohmann::json& data = doc["disks"][1];
    EXPECT_EQ(data["index"], 1);
    EXPECT_EQ(data["recognised"], "Data disk");
    EXPECT_TRUE(data["filesystem"].is_null());
    ASSERT_EQ(data["files"].size(), 3u);
    const nlohmann::json& map = data["files"][1];
    EXPECT_EQ(map["name"], "MAP.DAT");
    EXPECT_EQ(map["size"], 2000);
    EXPECT_EQ(map["track"], 2);
    EXPECT_EQ(map["sector"], 8);
    EXPECT_EQ(map["sectors"], 5);
    EXPECT_EQ(map["complete"], !c.damaged);
    if (c.damaged) {
      EXPECT_EQ(map["stop"], "1436 of 2000 bytes (stops at track 3 R 2 (C 1 H 1): not found)");
    } else {
      EXPECT_TRUE(map["stop"].is_null());
    }
    EXPECT_EQ(data["files"][2]["sha1"], c.rightDigest ? "matches" : "differs");
    EXPECT_TRUE(data["files"][0]["sha1"].is_null());
  }
}

TEST(Ls, RefusesABadTableBeforeTheImageAndSaysHowToCallIt) {
  TempDir dir;
  WriteText(dir.File("table.toml"), EscapingTable());
  // The image is not even there: the table is checked first.
  const RunResult bad = RunLs(dir, {"--table", "table.toml", "none.d88"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, std::string("d88ls: ") + kEscapingTableRefusal + "\n");

  const RunResult none = RunLs(dir, {"none.d88"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "d88ls: none.d88: cannot open: No such file or directory\n");

  const RunResult usage = RunLs(dir, {});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err,
            "d88ls: IMAGE expected\nUsage: d88ls [--table FILE] [--json] IMAGE (d88ls --help for "
            "more)\n");
}

// Disks of the N88-BASIC file system, which no table names.

TEST(LsFileSystem, ListsTheFilesAndTheirWords) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2D, N88Craft::kNone);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  const RunResult r = RunLs(dir, {"image.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Clusters 9, 3, 6; 1, 7; 2: two to a track of 16 sectors.
  EXPECT_EQ(r.out,
            "disk 0 \"N88\": N88-BASIC 2D, 3 files\n"
            "  A.BIN        4608 bytes from track 4 R 9 (C 2 H 0), 18 sectors: reads whole; "
            "machine-code; 3 clusters from 9\n"
            "  B.BAS        2304 bytes from track 0 R 9 (C 0 H 0), 9 sectors: reads whole; "
            "tokenised; 2 clusters from 1\n"
            "  C.TXT         256 bytes from track 1 R 1 (C 0 H 1), 1 sectors: reads whole; ascii; "
            "1 cluster from 2\n");

  const RunResult j = RunLs(dir, {"--json", "image.d88"});
  ASSERT_EQ(j.status, 0);
  const nlohmann::json doc = nlohmann::json::parse(j.out);
  const nlohmann::json& disk = doc["disks"][0];
  EXPECT_EQ(disk["recognised"], nullptr);
  EXPECT_EQ(disk["filesystem"]["kind"], "N88-BASIC");
  EXPECT_EQ(disk["filesystem"]["media"], "2D");
  EXPECT_EQ(disk["filesystem"]["notes"], nlohmann::json::array());
  ASSERT_EQ(disk["files"].size(), 3u);
  const nlohmann::json& a = disk["files"][0];
  EXPECT_EQ(a["name"], "A.BIN");
  EXPECT_EQ(a["nameBytes"], "41202020202042494e");
  EXPECT_EQ(a["attributes"], nlohmann::json::array({"machine-code"}));
  EXPECT_EQ(a["size"], crafted.files[0].bytes.size());
  EXPECT_EQ(a["startCluster"], crafted.files[0].chain[0]);
  EXPECT_EQ(a["clusters"], 3);
  EXPECT_EQ(a["whole"], true);
  EXPECT_EQ(disk["files"][2]["attributes"], nlohmann::json::array({"ascii"}));
}

// The faults are notes; the file a fault breaks is listed as not whole.
TEST(LsFileSystem, FaultsAreNotes) {
  struct Case {
    N88Craft craft;
    std::vector<std::string> notes;  // for the 2D disk's clusters
    std::vector<bool> whole;
  };
  const N88CraftedDisk loop = CraftN88Disk(N88Media::k2D, N88Craft::kLoop);
  const N88CraftedDisk copies = CraftN88Disk(N88Media::k2D, N88Craft::kFatCopiesDiffer);
  const std::string c = std::to_string(copies.cluster);
  const Case cases[] = {
      {N88Craft::kLoop,
       {"A.BIN: the chain loops: cluster " + std::to_string(loop.cluster) +
        " leads back to cluster " + std::to_string(loop.value)},
       {false, true, true}},
      {N88Craft::kFatCopiesDiffer,
       {"FAT copies 1 and 3 differ at cluster " + c + " (copy 1 is used)",
        "FAT copies 2 and 3 differ at cluster " + c + " (copy 1 is used)"},
       {true, true, true}},
  };
  for (const Case& k : cases) {
    TempDir dir;
    WriteFile(dir.File("image.d88"), BuildDisk(CraftN88Disk(N88Media::k2D, k.craft).disk));
    const RunResult j = RunLs(dir, {"--json", "image.d88"});
    ASSERT_EQ(j.status, 0);
    const nlohmann::json disk = nlohmann::json::parse(j.out)["disks"][0];
    EXPECT_EQ(disk["filesystem"]["notes"], nlohmann::json(k.notes));
    for (std::size_t i = 0; i < 3; ++i) {
      const nlohmann::json& file = disk["files"][i];
      EXPECT_EQ(file["whole"], k.whole[i]) << i;
      // A file not whole says why in the words of the note that breaks it.
      EXPECT_EQ(file["whyNotWhole"], k.whole[i] ? nlohmann::json() : nlohmann::json(k.notes[0])) << i;
    }
    const RunResult r = RunLs(dir, {"image.d88"});
    EXPECT_NE(r.out.find("  note: " + k.notes[0] + "\n"), std::string::npos) << r.out;
  }
}

// A game disk that does not hold the file system has none, never guessed.
TEST(LsFileSystem, OtherDisksHoldNone) {
  TempDir dir;
  WriteFile(dir.File("image.d88"), BuildDisk(MakeFormattedDisk(5)));
  const RunResult j = RunLs(dir, {"--json", "image.d88"});
  ASSERT_EQ(j.status, 0);
  const nlohmann::json disk = nlohmann::json::parse(j.out)["disks"][0];
  EXPECT_EQ(disk["filesystem"], nullptr);
  EXPECT_EQ(disk["files"], nlohmann::json::array());
}

}  // namespace
}  // namespace d88test
