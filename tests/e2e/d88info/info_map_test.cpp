// d88info --map: the JSON document with each disk's map (its tracks' first
// records, and where each cut row's sectors lie among them) and the texts a
// picture of it shows, in the listing's own words; without --map the
// document has none of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

// The text from `key` up to the bracket that closes the one after it.
std::string Value(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  std::size_t end = json.find_first_of("[{", at);
  int depth = 0;
  do {
    if (json[end] == '[' || json[end] == '{') ++depth;
    if (json[end] == ']' || json[end] == '}') --depth;
    ++end;
  } while (depth > 0 && end < json.size());
  return json.substr(at, end - at);
}

// Two records of track 10 (C 5 H 0) that differ only in status are two
// entries of the map's table, the second with its mark, as the listing
// tells them apart; records alike on other tracks share one entry.
TEST(InfoMap, RecordsThatDifferInStatusAreTwoEntries) {
  Disk disk = MakeDiskA(1);
  DuplicateRecord(disk, 10, 3, 9);
  disk.tracks.at(10).records[3].status = 0xB0;  // a data CRC error
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk), {"--map"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string table = Value(r.out, "map");
  EXPECT_NE(table.find("[5,0,3,1,0,0,0,256,null]"), std::string::npos);
  EXPECT_NE(table.find("[5,0,3,1,0,0,176,256,\""), std::string::npos) << table.substr(0, 400);
  const std::string tracks = Value(r.out, "tracks");
  const std::string track10 = "{\"track\":10,\"record_count\":17,\"records\":[";
  const std::size_t at = tracks.find(track10);
  ASSERT_NE(at, std::string::npos);
  std::vector<int> places;
  for (std::size_t i = at + track10.size(); tracks[i] != ']';) {
    places.push_back(std::stoi(tracks.substr(i)));
    i = tracks.find_first_of(",]", i);
    if (tracks[i] == ',') ++i;
  }
  ASSERT_EQ(places.size(), 17u);
  EXPECT_NE(places[2], places[3]);
}

// The sectors PROG2 (the second row) stops at, reads and never reads, NORMAL
// stops at a short one, POCO at its first: each with its record's place in
// its track, the place a removed record leaves shifting those after it.
TEST(InfoMap, CutSectorsLieAtTheRecordsTheCutTakes) {
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(DamagedDiskA()), {"--map"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sectors = Value(r.out, "cut_sectors");
  for (const char* sector : {
           "[[0,0,0,2,\"read\",1],[0,0,0,3,\"read\",2],",  // PROG1 from track 0 R 2
           "[[67,33,1,5,\"read\",4],",                      // PROG2 ...
           "[68,34,0,2,\"read\",1],[68,34,0,3,\"missing\",null],[68,34,0,4,\"unread\",2],",
           "[4,2,0,6,\"read\",5],[4,2,0,7,\"short\",6],[4,2,0,8,\"unread\",7],",  // NORMAL
           "[[70,35,0,5,\"missing\",null],[70,35,0,6,\"unread\",4],",            // POCO
       }) {
    EXPECT_NE(sectors.find(sector), std::string::npos) << sector << "\n" << sectors;
  }
  // Track 68 lacks R 3: 15 records, each an entry of the image's table.
  EXPECT_NE(Value(r.out, "tracks").find("{\"track\":68,\"record_count\":15,\"records\":["),
            std::string::npos);
  EXPECT_NE(Value(r.out, "map").find(
                "\"text\":\"the first 64 records of each track, in stored order\",\"records\":[["),
            std::string::npos);
  EXPECT_NE(r.out.find("[2,0,7,1,0,0,0,100,null]"), std::string::npos);  // track 4 R 7
  // The stop in the listing's words, beside its parts.
  const RunResult listing = RunInfo(dir, BuildDisk(DamagedDiskA()));
  const std::string stop = "stops at track 68 R 3 (C 34 H 0): not found";
  EXPECT_NE(listing.out.find("; " + stop + ";"), std::string::npos) << listing.out;
  EXPECT_NE(r.out.find("\"reason\":\"not found\",\"text\":\"" + stop + "\"}"), std::string::npos);
  EXPECT_NE(r.out.find("\"write_protect\":{\"value\":0,\"on\":false,\"text\":\"no (0x00)\"}"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"more_disks_text\":null,"), std::string::npos);

  const RunResult json = RunInfo(dir, BuildDisk(DamagedDiskA()), {"--json"});
  for (const char* added : {"\"map\"", "cut_sectors", "more_disks_text", "\"text\":\"stops",
                            "\"text\":\"no ("}) {
    EXPECT_EQ(json.out.find(added), std::string::npos) << added;
  }
}

// A sector read from a record past the first 64 of its track has no place;
// the track gives its first 64 records and counts them all.
TEST(InfoMap, SectorsPastTheRecordsGivenHaveNoPlace) {
  Disk disk = MakeDiskA(2);
  Track& track = disk.tracks.at(0);
  SectorRecord filler;
  filler.c = filler.h = filler.r = 0xEE;
  filler.data = Bytes(16, 0xEE);
  track.records.insert(track.records.begin(), 70, filler);
  for (SectorRecord& record : track.records) record.count = 86;
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk), {"--map"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"cut_sectors\":[[[0,0,0,2,\"read\",null],"), std::string::npos);
  const std::string tracks = Value(r.out, "tracks");
  const std::size_t first = tracks.find("{\"track\":0,\"record_count\":86,\"records\":[");
  ASSERT_NE(first, std::string::npos) << tracks.substr(0, 200);
  const std::string records = tracks.substr(first, tracks.find(']', first) - first);
  EXPECT_EQ(std::count(records.begin(), records.end(), ','), 2 + 63);
}

// Past 64 disks the document says so in the listing's words.
TEST(InfoMap, MoreDisksAreNamedInTheListingsWords) {
  std::vector<Disk> disks;
  for (int i = 0; i < 65; ++i) disks.push_back(MakeTinyDisk(i, DiskBBanner()));
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildImage(disks), {"--map"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string line = "more disks follow disk 63: d88info, as d88cut, reads only the first 64";
  EXPECT_NE(r.out.find("\"more_disks\":true,\"more_disks_text\":\"" + line + "\","),
            std::string::npos);
  EXPECT_NE(RunInfo(dir, BuildImage(disks)).out.find("\n" + line + "\n"), std::string::npos);
}

}  // namespace
}  // namespace d88test
