// d88ls on disks that hold the N88-BASIC file system: the filesystem field
// with its notes, and each file's name, bytes, attribute words, clusters and
// whether its chain is whole.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

// Runs d88ls with the temporary directory as its working directory, so a test can pass the bare
// name image.d88 for a file it has just written there.
RunResult RunLs(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88LS_PATH, args, options);
}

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
  // Stops the test unless there are three entries, because the indexing below does not check
  // bounds on a const array.
  ASSERT_EQ(disk["files"].size(), 3u);
  const nlohmann::json& a = disk["files"][0];
  EXPECT_EQ(a["name"], "A.BIN");
  // The raw name has no dot: 41 is A, five 20 bytes pad it to six characters, and 42494e is BIN.
  // The listing's A.BIN is put together from these nine bytes.
  EXPECT_EQ(a["nameBytes"], "41202020202042494e");
  EXPECT_EQ(a["attributes"], nlohmann::json::array({"machine-code"}));
  EXPECT_EQ(a["size"], crafted.files[0].bytes.size());
  EXPECT_EQ(a["startCluster"], crafted.files[0].chain[0]);
  // The 18 sectors of A.BIN at 8 sectors to a cluster fill two clusters and take 2 sectors of a
  // third.
  EXPECT_EQ(a["clusters"], 3);
  EXPECT_EQ(a["whole"], true);
  EXPECT_EQ(disk["files"][2]["attributes"], nlohmann::json::array({"ascii"}));
}

// The faults are notes; the file a fault breaks is listed as not whole.
TEST(LsFileSystem, FaultsAreNotes) {
  struct Case {
    N88Craft craft;
    std::vector<std::string> notes;  // for the 2D disk's clusters
    // One value for each file in listing order, A.BIN, B.BAS, C.TXT. The check loop reads exactly
    // three, so a new case must give three.
    std::vector<bool> whole;
  };
  // Crafted ahead of the table because the expected notes quote the cluster numbers. The loop
  // below crafts each disk again, so the same arguments must give the same clusters each time.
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
    // Copied by value, since the parsed document is a temporary that ends with this statement and
    // a reference into it would dangle.
    const nlohmann::json disk = nlohmann::json::parse(j.out)["disks"][0];
    // Compares the whole array, so an extra, missing or reordered note fails. The text output
    // below is searched for the first note only.
    EXPECT_EQ(disk["filesystem"]["notes"], nlohmann::json(k.notes));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(disk["files"][i]["whole"], k.whole[i]) << i;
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
  // No file system is null, while the file list is still present as an empty array.
  EXPECT_EQ(disk["filesystem"], nullptr);
  EXPECT_EQ(disk["files"], nlohmann::json::array());
}

}  // namespace
}  // namespace d88test
