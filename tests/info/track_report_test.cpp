// d88info's line for a track, in process on listings made in memory: what
// the e2e tests reach only through many crafted images.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "info/track_report.h"

namespace {

// Records R 1, 2, ... of track 0 (C/H 0/0), N 1, double density, 256 data
// bytes, the count saying how many.
TrackListing Listing(std::initializer_list<int> rs) {
  TrackListing listing;
  for (const int r : rs) {
    RecordInfo record;
    record.r = static_cast<std::uint8_t>(r);
    record.n = 1;
    record.count = static_cast<std::uint16_t>(rs.size());
    record.dataLength = 256;
    listing.records.push_back(record);
  }
  return listing;
}

std::string Notes(const TrackReport& report) {
  std::string notes;
  for (const std::string& note : report.notes) notes += (notes.empty() ? "" : "; ") + note;
  return notes;
}

// A record whose ID others carry too is named with which of them it is: only
// the first is ever read.
TEST(DescribeTrack, MarkedRecordsOfOneIdSayWhichTheyAre) {
  struct WhichCase {
    std::vector<int> marked;  // occurrences of R 1, from 1
    const char* marks;
  };
  const WhichCase cases[] = {
      {{2, 11, 12, 13},
       "marked: R 1 (2nd of 23, never read) data CRC error (0xB0), R 1 (11th of 23, never read)"
       " data CRC error (0xB0), R 1 (12th of 23, never read) data CRC error (0xB0), R 1 (13th"
       " of 23, never read) data CRC error (0xB0)"},
      {{1, 3, 21, 22, 23},
       "marked: R 1 (1st of 23, the one read) data CRC error (0xB0), R 1 (3rd of 23, never"
       " read) data CRC error (0xB0), R 1 (21st of 23, never read) data CRC error (0xB0),"
       " R 1 (22nd of 23, never read) data CRC error (0xB0), +1 more"},
  };
  for (const WhichCase& c : cases) {
    TrackListing listing;
    for (int k = 0; k < 23; ++k) listing.records.push_back(Listing({1}).records[0]);
    for (RecordInfo& record : listing.records) record.count = 23;
    for (const int occurrence : c.marked) {
      listing.records[static_cast<std::size_t>(occurrence - 1)].status = 0xB0;
    }
    const TrackReport report = DescribeTrack(0, listing, 1, 0x00);
    EXPECT_EQ(Notes(report), "duplicate ID 0/0/1/1 x23; " + std::string(c.marks));
  }
}

// A value other than the usual one: the column shows it when every record
// has the same one, so the note names the records only otherwise.
TEST(DescribeTrack, OddValuesNameTheirRecordsWhereTheColumnCannotShowThem) {
  struct OddCase {
    const char* what;
    std::vector<int> ns;
    std::vector<int> densities;
    std::string columns;
    std::string notes;
  };
  const OddCase cases[] = {
      {"every record N 2", {2, 2, 2}, {0, 0, 0}, "0/0            3  1-3      2", "not N 1"},
      {"two odd values", {1, 2, 3}, {0, 0, 0}, "0/0            3  1-3      1,2,3",
       "not N 1: R 2 is N 2, R 3 is N 3; data length not 128 << N: R 2 has 256, R 3 has 256"},
      {"one odd record", {1, 1, 1}, {0, 0x40, 0}, "0/0            3  1-3      1",
       "not double density (MFM): R 2 is single density (FM)"},
      {"every record another density", {1, 1, 1}, {0x40, 0x40, 0x40},
       "0/0            3  1-3      1", "not double density (MFM)"},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.what);
    TrackListing listing = Listing({1, 2, 3});
    for (std::size_t k = 0; k < 3; ++k) {
      listing.records[k].n = static_cast<std::uint8_t>(c.ns[k]);
      listing.records[k].dataLength = static_cast<std::uint16_t>(128 << c.ns[k]);
      listing.records[k].density = static_cast<std::uint8_t>(c.densities[k]);
    }
    if (c.ns[1] != c.ns[2]) {
      listing.records[1].dataLength = 256;
      listing.records[2].dataLength = 256;
    }
    const TrackReport report = DescribeTrack(0, listing, 1, 0x00);
    EXPECT_EQ(report.columns, c.columns);
    EXPECT_EQ(Notes(report), c.notes);
  }
}

// A crafted disk leads many tracks to one listing, described once for all:
// what depends on the track (where it stands, the disk's usual N and
// density) is still each track's own.
TEST(DescribeTrack, SharedListingGetsEachTracksOwnNotes) {
  TrackListing listing = Listing({1, 2, 4});
  listing.records[0].deleted = 0x10;
  struct TrackCase {
    int track;
    int usualN;
    int usualDensity;
    std::string line;
  };
  const TrackCase cases[] = {
      {0, 1, 0x00, "        0  0/0            3  1-4      1  no R 3; marked: R 1 deleted data\n"},
      {3, 2, 0x40,
       "        3  0/0            3  1-4      1  no R 3; not C/H 1/1; not N 2; not single"
       " density (FM); marked: R 1 deleted data\n"},
      {0, 1, 0x00, "        0  0/0            3  1-4      1  no R 3; marked: R 1 deleted data\n"},
  };
  for (const TrackCase& c : cases) {
    EXPECT_EQ(TrackLine(DescribeTrack(c.track, listing, c.usualN, c.usualDensity)), c.line);
  }
}

}  // namespace
