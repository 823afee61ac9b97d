// d88info on disks of the N88-BASIC file system, which no table names: the
// report shows the file system, its directory in d88ls's words and every
// fault as a note, as text and as JSON; a disk without one says nothing new.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/d88info/info_e2e_support.h"
#include "tests/support/n88_crafted_disks.h"
#include "tests/support/second_game.h"

namespace d88test {
namespace {

// The listing's words for where a placed file starts.
std::string StartText(const N88PlacedFile& file) {
  const N88PlacedSector& at = file.sectors.front();
  char text[64];
  std::snprintf(text, sizeof text, "track %d R %d (C %d H %d)", at.track, at.r, at.c, at.h);
  return text;
}

// A directory line, the name padded to `width` bytes.
std::string FileLine(const std::string& name, int width, const N88PlacedFile& file,
                     const std::string& words) {
  char text[256];
  std::snprintf(text, sizeof text, "    %-*s %8zu bytes from %s, %zu sectors: %s\n", width,
                name.c_str(), file.bytes.size(), StartText(file).c_str(), file.sectors.size(),
                words.c_str());
  return text;
}

std::string Hex(const Bytes& bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    out += digits;
  }
  return out;
}

// Two files on each media, one of them with katakana and a byte that needs
// %XX in its name, a chain out of order and a deleted entry between them:
// the report names them as d88ls does, and the JSON holds the same facts.
TEST(InfoFileSystem, ShowsTheDirectoryOnEachMedia) {
  // ｱｲ*.TXT: 0xB1 0xB2 as half-width katakana, '*' as %2A.
  const Bytes kana = {0xB1, 0xB2, '*', ' ', ' ', ' ', 'T', 'X', 'T'};
  const std::string kanaName = "\xEF\xBD\xB1\xEF\xBD\xB2%2A.TXT";
  for (const N88Media media : AllN88Media()) {
    const N88Shape& shape = ShapeOf(media);
    SCOPED_TRACE(shape.name);
    N88DiskBuilder builder(media, 7);
    const std::vector<int> free = builder.FreeClusters();
    const std::size_t cluster = static_cast<std::size_t>(shape.clusterSectors) * 256;
    Bytes content(cluster + 700);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
    const N88PlacedFile game =
        builder.AddFile(N88Name("GAME", "BIN"), 0x01 | 0x10, content, {free[5], free[2]});
    builder.AddDeletedEntry(N88Name("OLD", "BAS"), free[8]);
    const N88PlacedFile text = builder.AddAsciiFile(kana, "10 PRINT\r\n", {free[3]});

    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(builder.Build(true)));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::size_t at = r.out.find("  filesystem: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const int width = static_cast<int>(kanaName.size());
    EXPECT_EQ(r.out.substr(at),
              std::string("  filesystem: N88-BASIC ") + shape.name +
                  ", 2 files, 1 deleted entry\n" +
                  FileLine("GAME.BIN", width, game,
                           "machine-code, write-protected; 2 clusters from " +
                               std::to_string(free[5])) +
                  FileLine(kanaName, width, text,
                           "ascii; 1 cluster from " + std::to_string(free[3])));

    const RunResult j = RunInfo(dir, BuildDisk(builder.Build(true)), {"--json"});
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json fs = nlohmann::json::parse(j.out)["disks"][0]["filesystem"];
    EXPECT_EQ(fs["kind"], "N88-BASIC");
    EXPECT_EQ(fs["media"], shape.name);
    EXPECT_EQ(fs["deletedEntries"], 1);
    EXPECT_EQ(fs["notes"], nlohmann::json::array());
    ASSERT_EQ(fs["files"].size(), 2u);
    const struct {
      const nlohmann::json& json;
      const N88PlacedFile& placed;
      std::string name;
      nlohmann::json words;
    } files[] = {{fs["files"][0], game, "GAME.BIN", {"machine-code", "write-protected"}},
                 {fs["files"][1], text, kanaName, {"ascii"}}};
    for (const auto& f : files) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(f.json["name"], f.name);
      EXPECT_EQ(f.json["nameBytes"], Hex(f.placed.name));
      EXPECT_EQ(f.json["attribute"], f.placed.attribute);
      EXPECT_EQ(f.json["attributes"], f.words);
      EXPECT_EQ(f.json["size"], f.placed.bytes.size());
      EXPECT_EQ(f.json["startCluster"], f.placed.chain.front());
      EXPECT_EQ(f.json["clusters"], f.placed.chain.size());
      EXPECT_EQ(f.json["whole"], true);
      EXPECT_EQ(f.json["track"], f.placed.sectors.front().track);
      EXPECT_EQ(f.json["sector"], f.placed.sectors.front().r);
      EXPECT_EQ(f.json["sectors"], f.placed.sectors.size());
    }
  }
}

// Every fault is a note under the file system's line, and every file's
// facts are d88ls's: on each crafted fault's disk d88info's filesystem
// object holds what d88ls lists, key for key, and its text the same notes;
// a file the fault breaks says its chain is not whole.
TEST(InfoFileSystem, FaultsAreNotesInD88lsWords) {
  std::vector<N88Craft> crafts = OneFaultCrafts();
  crafts.push_back(N88Craft::kFatCopiesDiffer);
  for (const N88Craft craft : crafts) {
    const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2D, craft);
    SCOPED_TRACE(crafted.what);
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(crafted.disk));
    EXPECT_EQ(r.status, 0);
    const RunResult j = RunInfo(dir, BuildDisk(crafted.disk), {"--json"});
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json fs = nlohmann::json::parse(j.out)["disks"][0]["filesystem"];
    RunOptions options;
    options.cwd = dir.path();
    const RunResult ls = RunProgram(D88LS_PATH, {"--json", "image.d88"}, options);
    ASSERT_EQ(ls.status, 0) << ls.err;
    const nlohmann::json listed = nlohmann::json::parse(ls.out)["disks"][0];

    ASSERT_FALSE(fs["notes"].empty());
    for (const char* key : {"kind", "media", "deletedEntries", "notes"}) {
      EXPECT_EQ(fs[key], listed["filesystem"][key]) << key;
    }
    ASSERT_EQ(fs["files"].size(), listed["files"].size());
    for (std::size_t i = 0; i < fs["files"].size(); ++i) {
      const nlohmann::json& file = fs["files"][i];
      for (const auto& field : file.items()) {
        EXPECT_EQ(field.value(), listed["files"][i][field.key()]) << i << " " << field.key();
      }
      const int entry = static_cast<int>(i);
      const bool broken = std::find(crafted.broken.begin(), crafted.broken.end(), entry) !=
                          crafted.broken.end();
      EXPECT_EQ(file["whole"], !broken) << i;
      const std::string notWhole = " from " + std::to_string(file["startCluster"].get<int>()) +
                                   "; its chain is not whole\n";
      EXPECT_EQ(r.out.find(notWhole) != std::string::npos, !file["whole"].get<bool>()) << r.out;
    }
    std::string notes;
    for (const nlohmann::json& note : fs["notes"]) {
      notes += "    note: " + note.get<std::string>() + "\n";
    }
    EXPECT_NE(r.out.find(notes), std::string::npos) << r.out;
  }

  // The words themselves, for a looping chain.
  const N88CraftedDisk loop = CraftN88Disk(N88Media::k2D, N88Craft::kLoop);
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(loop.disk));
  EXPECT_NE(r.out.find("  filesystem: N88-BASIC 2D, 3 files, no deleted entries\n"
                       "    note: A.BIN: the chain loops: cluster " +
                       std::to_string(loop.cluster) + " leads back to cluster " +
                       std::to_string(loop.value) + "\n    A.BIN "),
            std::string::npos)
      << r.out;
}

// With --table, a disk the table names is the table's, files and all, even
// when it holds a file system; the one beside it, which the table does not
// name, shows its file system.
TEST(InfoFileSystem, ADiskATableNamesIsTheTables) {
  Disk named = CraftN88Disk(N88Media::k2D, N88Craft::kNone).disk;
  // Another seed: other bytes where the table looks.
  const Disk other = N88DiskBuilder(N88Media::k2HD, 99).Build();
  std::string match;
  for (int i = 16; i < 22; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02x", FindRecord(named, 0, 1)->data[i]);
    match += digits;
  }
  TempDir dir;
  WriteText(dir.File("user.toml"),
            "format = 1\ngame = \"User\"\nsectors = { first = 1, last = 16, n = 1 }\n"
            "[[disk]]\nname = \"User disk\"\n"
            "match = { track = 0, sector = 1, offset = 16, bytes = \"" +
                match.substr(1) +
                "\" }\n"
                "[[disk.file]]\nname = \"DATA\"\ntrack = 4\nsector = 9\nsize = 512\n");
  const Bytes image = BuildImage({named, other});
  const RunResult r = RunInfo(dir, image, {"--table", "user.toml"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::size_t second = r.out.find("\ndisk 1\n");
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  recognised: User disk\n  files, as the table reads them:\n    DATA "),
            std::string::npos)
      << r.out;
  const std::size_t fs = r.out.find("  filesystem: N88-BASIC 2HD, no files, no deleted entries\n");
  EXPECT_GT(fs, second) << r.out;
  EXPECT_EQ(r.out.find("filesystem"), fs + 2) << r.out;

  const RunResult j = RunInfo(dir, image, {"--json", "--table", "user.toml"});
  ASSERT_EQ(j.status, 0) << j.err;
  const nlohmann::json doc = nlohmann::json::parse(j.out);
  EXPECT_TRUE(doc["disks"][0]["filesystem"].is_null());
  EXPECT_EQ(doc["disks"][1]["filesystem"]["media"], "2HD");
}

// --dump NAME takes a file of a disk's own file system by its host name when
// the table knows no such file: its bytes as the file system reads them, on
// the disk given, or on the one disk whose file system holds it; a file
// whose chain is not whole is shown as far as it goes, and says so.
TEST(InfoFileSystem, DumpsAFileByItsHostName) {
  const N88CraftedDisk loop = CraftN88Disk(N88Media::k2D, N88Craft::kLoop);
  const N88CraftedDisk other = CraftN88Disk(N88Media::k2DD, N88Craft::kNone);
  N88DiskBuilder only(N88Media::k1D, 3);
  const N88PlacedFile game =
      only.AddFile(N88Name("GAME", ""), 0x01, Bytes(300, 0x5A), {only.FreeClusters()[4]});
  TempDir dir;
  const Bytes image = BuildImage({loop.disk, other.disk, only.Build(true)});
  const struct {
    std::vector<std::string> args;
    int disk;
    const N88PlacedFile* file;  // its bytes, all of them read
    std::string heading;
  } cases[] = {
      {{"--dump", "GAME"}, 2, &game,
       "disk 2 GAME: 512 bytes as its file system reads it, from " + StartText(game)},
      {{"--dump", "0:B.BAS"}, 0, &loop.files[1],
       "disk 0 B.BAS: 2304 bytes as its file system reads it, from " + StartText(loop.files[1])},
      {{"--disk", "1", "--dump", "C.TXT"}, 1, &other.files[2],
       "disk 1 C.TXT: 256 bytes as its file system reads it, from " + StartText(other.files[2])},
      {{"--dump", "0:A.BIN"}, 0, nullptr,
       "disk 0 A.BIN: 6144 bytes as its file system reads it, from " + StartText(loop.files[0]) +
           "; its chain is not whole: A.BIN: the chain loops: cluster " +
           std::to_string(loop.cluster) + " leads back to cluster " + std::to_string(loop.value)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const RunResult r = RunInfo(dir, image, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json block = nlohmann::json::parse(r.out)["dumps"][0]["blocks"][0];
    EXPECT_EQ(block["heading"], c.heading);
    EXPECT_EQ(block["disk"], c.disk);
    EXPECT_EQ(block["whole"], c.file != nullptr);
    if (c.file != nullptr) {
      std::string hex;
      for (const auto& line : block["lines"]) hex += line["hex"].get<std::string>();
      EXPECT_EQ(hex, Hex(c.file->bytes));
    }
  }
  const RunResult text = RunInfo(dir, image, {"--dump", "GAME"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), cases[0].heading);

  // A name the table knows not, and which no disk's file system holds or
  // several do, is the command line's fault.
  const std::string table = "no such file in the table (its files are PROG1, PROG2, NORMAL, "
                            "SASURAI, POCO) nor in ";
  const struct {
    std::string what;
    std::string problem;
  } refusals[] = {
      {"B.BAS", "--dump B.BAS: the file systems of 2 disks hold B.BAS: name one as DISK:B.BAS or "
                "with --disk N"},
      {"NONE", "--dump NONE: " + table + "the file systems of 3 disks"},
      {"2:B.BAS", "--dump 2:B.BAS: " + table + "disk 2's file system"},
  };
  for (const auto& c : refusals) {
    const RunResult r = RunInfo(dir, image, {"--dump", c.what});
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "d88info: " + c.problem);
  }
}

// No file system is guessed: the game's disks and a formatted disk have
// none, and their report is as it was.
TEST(InfoFileSystem, OtherDisksHoldNone) {
  TempDir dir;
  const Bytes image = BuildImage({MakeDiskA(1), MakeFormattedDisk(5)});
  const RunResult r = RunInfo(dir, image);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("filesystem"), std::string::npos) << r.out;
  const RunResult j = RunInfo(dir, image, {"--json"});
  ASSERT_EQ(j.status, 0) << j.err;
  const nlohmann::json doc = nlohmann::json::parse(j.out);
  for (const nlohmann::json& disk : doc["disks"]) EXPECT_TRUE(disk["filesystem"].is_null());
}

}  // namespace
}  // namespace d88test
