// d88diff's comparison of one track present in both images, in process on
// tracks laid out in memory: records matched by ID and by their order among
// the records with that ID, whatever order the tracks store them in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diff/track_compare.h"
#include "tests/support/image_builder.h"

namespace d88test {
namespace {

// One record as a track's walk lists it, with the data bytes it holds.
struct Record {
  int r;
  Bytes data;
  int status = 0;
  int deleted = 0;
  int count = 0;  // 0: the track's number of records
  int n = 1;
  int dataLength = -1;  // -1: the data's size
};

// A track of the records back to back from offset 16 of its own bytes, each
// data after a header of 16 bytes; the file ends `cutShort` bytes before the
// last record's data do.
struct Track {
  Track(const std::vector<Record>& records, std::size_t cutShort = 0) {
    file.assign(16, 0xEE);
    for (const Record& record : records) {
      RecordInfo info;
      info.c = 3;
      info.h = 1;
      info.r = static_cast<std::uint8_t>(record.r);
      info.n = static_cast<std::uint8_t>(record.n);
      info.status = static_cast<std::uint8_t>(record.status);
      info.deleted = static_cast<std::uint8_t>(record.deleted);
      info.count = static_cast<std::uint16_t>(record.count != 0 ? record.count : records.size());
      info.dataLength = static_cast<std::uint16_t>(
          record.dataLength >= 0 ? record.dataLength : static_cast<int>(record.data.size()));
      listing.walk.records.push_back(info);
      file.insert(file.end(), 16, 0);
      file.insert(file.end(), record.data.begin(), record.data.end());
    }
    file.resize(file.size() - cutShort);
  }
  TrackSide Side() const {
    return {&listing, 16, {file.data(), static_cast<std::int64_t>(file.size())}};
  }

  SideListing listing;
  Bytes file;
};

// A differing record as "R r#occurrence kind", kind being "1" or "2" for a
// record in that image only, else what differs: "data N@F" (N bytes, the
// first at F), "length", "status", "deleted", "count".
std::string Text(const SectorDiff& diff) {
  std::string text = "R " + std::to_string(diff.id.r) + "#" + std::to_string(diff.id.occurrence) +
                     (diff.id.repeated ? "+" : "");
  if (diff.presence == Presence::kFirstOnly) return text + " 1";
  if (diff.presence == Presence::kSecondOnly) return text + " 2";
  if (diff.bytesDiffering > 0) {
    text += " data " + std::to_string(diff.bytesDiffering) + "@" + std::to_string(diff.firstOffset);
  }
  if (diff.LengthDiffers()) text += " length";
  if (diff.StatusDiffers()) text += " status";
  if (diff.DeletedDiffers()) text += " deleted";
  if (diff.CountDiffers()) text += " count";
  return text;
}

Bytes Data(int r, int seed = 1) { return SectorPattern(seed, 7, r, 256); }

Bytes FirstBytes(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

Bytes WithByteChanged(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x5A;
  return bytes;
}

TEST(CompareTrack, MatchesRecordsByIdAndOccurrence) {
  struct CompareCase {
    const char* what;
    Track first;
    Track second;
    std::vector<std::string> found;
    SectorCounts counts;
  };
  const CompareCase cases[] = {
      {"the same records in another order",
       Track({{1, Data(1)}, {2, Data(2)}, {3, Data(3)}}),
       Track({{3, Data(3)}, {1, Data(1)}, {2, Data(2)}}),
       {},
       {3, 0, 0}},
      {"bytes changed, reported by ID order",
       Track({{2, Data(2)}, {1, Data(1)}}),
       Track({{2, WithByteChanged(WithByteChanged(Data(2), 255), 9)}, {1, Data(1)}}),
       {"R 2#1 data 2@9"},
       {2, 1, 0}},
      {"a record in each image only",
       Track({{1, Data(1)}, {2, Data(2)}}),
       Track({{1, Data(1)}, {3, Data(3)}}),
       {"R 2#1 1", "R 3#1 2"},
       {1, 0, 2}},
      {"one ID twice: first with first, the extra one in one image only",
       Track({{5, Data(5, 1)}, {5, Data(5, 2)}, {5, Data(5, 3)}}),
       Track({{5, Data(5, 1)}, {5, WithByteChanged(Data(5, 2), 0)}}),
       {"R 5#2+ data 1@0", "R 5#3+ 1"},
       {2, 1, 1}},
      {"marks, and data lengths beyond the same bytes",
       Track({{1, Data(1)}, {2, Data(2)}, {3, Data(3)}}),
       Track({{1, Data(1), 0xB0}, {2, Data(2), 0, 0x10}, {3, FirstBytes(Data(3), 128)}}),
       {"R 1#1 status", "R 2#1 deleted", "R 3#1 length"},
       {3, 3, 0}},
      // Each count giving its own track's number of records is no
      // difference; the records in one image only show it.
      {"counts",
       Track({{1, Data(1)}, {2, Data(2), 0, 0, 9}}),
       Track({{1, Data(1)}, {2, Data(2)}, {4, Data(4)}}),
       {"R 2#1 count", "R 4#1 2"},
       {2, 1, 1}},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackSide sides[kSides] = {c.first.Side(), c.second.Side()};
    ListingBudget budget;
    TrackFindings findings;
    ASSERT_TRUE(CompareTrack(sides, &budget, &findings));
    std::vector<std::string> found;
    for (const SectorDiff& diff : findings.sectors) found.push_back(Text(diff));
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(findings.runs.empty());
    EXPECT_EQ(findings.counts.compared, c.counts.compared);
    EXPECT_EQ(findings.counts.differing, c.counts.differing);
    EXPECT_EQ(findings.counts.oneOnly, c.counts.oneOnly);
  }
}

// A file that ends inside a record's data: only the bytes both hold are
// compared, and the shortfall shows as a length that differs.
TEST(CompareTrack, DataCutShortByTheEndOfTheFile) {
  const Track whole({{1, Data(1)}, {2, Data(2)}});
  const Track cut({{1, Data(1)}, {2, WithByteChanged(Data(2), 200)}}, 40);
  const TrackSide sides[kSides] = {whole.Side(), cut.Side()};
  ListingBudget budget;
  TrackFindings findings;
  ASSERT_TRUE(CompareTrack(sides, &budget, &findings));
  ASSERT_EQ(findings.sectors.size(), 1u);
  EXPECT_EQ(Text(findings.sectors[0]), "R 2#1 data 1@200 length");
  EXPECT_EQ(findings.sectors[0].side[0].held, 256);
  EXPECT_EQ(findings.sectors[0].side[1].held, 216);
}

// Past kRecordLinesPerTrack differing records, all of them, the first ones
// too, become one run per kind.
TEST(CompareTrack, CrowdedTrackGivesRunsPerKind) {
  std::vector<Record> first;
  std::vector<Record> second;
  const int differing = static_cast<int>(kRecordLinesPerTrack) + 1;
  for (int r = 1; r <= differing; ++r) {
    first.push_back({r, Data(r)});
    second.push_back({r, WithByteChanged(Data(r), 3), r % 2 == 0 ? 0xB0 : 0});
  }
  first.push_back({200, Data(200)});
  const Track a(first);
  const Track b(second);
  const TrackSide sides[kSides] = {a.Side(), b.Side()};
  ListingBudget budget;
  TrackFindings findings;
  ASSERT_TRUE(CompareTrack(sides, &budget, &findings));
  EXPECT_TRUE(findings.sectors.empty());
  ASSERT_EQ(findings.runs.size(), 2u);
  const RecordRun& both = findings.runs[0];
  EXPECT_EQ(both.presence, Presence::kBoth);
  EXPECT_EQ(both.records, differing);
  EXPECT_EQ(both.first.r, 1);
  EXPECT_EQ(both.last.r, differing);
  EXPECT_EQ(both.data, differing);
  EXPECT_EQ(both.status, differing / 2);
  EXPECT_EQ(both.length, 0);
  const RecordRun& firstOnly = findings.runs[1];
  EXPECT_EQ(firstOnly.presence, Presence::kFirstOnly);
  EXPECT_EQ(firstOnly.records, 1);
  EXPECT_EQ(firstOnly.first.r, 200);
  EXPECT_EQ(findings.counts.differing, differing);
  EXPECT_EQ(findings.counts.oneOnly, 1);
}

// The data bytes both hold are paid for before any is compared: a budget
// short of them finds nothing and spends nothing.
TEST(CompareTrack, BudgetShortOfTheDataComparesNothing) {
  const Track a({{1, Data(1)}, {2, Data(2)}});
  const Track b({{1, WithByteChanged(Data(1), 0)}, {2, Data(2)}});
  const TrackSide sides[kSides] = {a.Side(), b.Side()};
  ListingBudget budget;
  ASSERT_TRUE(budget.SpendBytes(ListingBudget::kBytes - 511));
  TrackFindings findings;
  EXPECT_FALSE(CompareTrack(sides, &budget, &findings));
  EXPECT_TRUE(findings.sectors.empty());
  EXPECT_TRUE(budget.SpendBytes(511));
  EXPECT_FALSE(budget.SpendBytes(1));

  ListingBudget enough;
  ASSERT_TRUE(enough.SpendBytes(ListingBudget::kBytes - 512));
  ASSERT_TRUE(CompareTrack(sides, &enough, &findings));
  EXPECT_EQ(findings.sectors.size(), 1u);
  EXPECT_FALSE(enough.SpendBytes(1));
}

}  // namespace
}  // namespace d88test
