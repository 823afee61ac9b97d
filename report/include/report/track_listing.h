#ifndef REPORT_TRACK_LISTING_H_
#define REPORT_TRACK_LISTING_H_

// A track's records as the reader's listing walks them, and how the walk ended.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "d88/d88_image.h"

// One record's header, kept small: a crafted track lists tens of thousands.
struct RecordInfo {
  std::uint8_t c = 0;
  std::uint8_t h = 0;
  std::uint8_t r = 0;
  std::uint8_t n = 0;
  std::uint8_t density = 0;
  std::uint8_t deleted = 0;
  std::uint8_t status = 0;
  std::uint16_t count = 0;       // records in the track, as this header says
  std::uint16_t dataLength = 0;  // data bytes after this header

  SectorRecordHeader Header() const;

  // Every field packed, so that records alike share one entry wherever a
  // report keys them (the map's record table, the JSON's record texts) and
  // records that differ in any field, their status too, never do.
  using Key = std::pair<std::uint64_t, std::uint32_t>;
  Key KeyOf() const {
    return {std::uint64_t{c} | std::uint64_t{h} << 8 | std::uint64_t{r} << 16 |
                std::uint64_t{n} << 24 | std::uint64_t{density} << 32 |
                std::uint64_t{deleted} << 40 | std::uint64_t{status} << 48,
            std::uint32_t{count} << 16 | dataLength};
  }
};

enum class WalkEnd {
  kCount,      // the last record's count ended it
  kEndOfFile,  // no count ended it; a header could not be read whole
  kLimit,      // no count ended it within kMaxListedRecords
  kCapped,     // listed only as far as kCappedListing (see TrackListingCache)
};

// A listing's columns and the notes that depend on its records alone, in
// the order of a track's line: those before and those after the notes that
// compare the records with their track and disk.
struct ListingFacts {
  std::string columns;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

struct TrackListing {
  std::vector<RecordInfo> records;
  WalkEnd end = WalkEnd::kCount;
  // What the records say whichever track leads to them, made when a track
  // report first needs it: a crafted disk leads many tracks to one listing.
  mutable std::shared_ptr<const ListingFacts> facts;
};

// A disk's listings by logical track; tracks that start at the same record
// share one.
using Listings = std::vector<std::shared_ptr<const TrackListing>>;

// The reader's own walk limit: a 16-bit count ends a walk by record 65535 at
// the latest, so a walk that goes on past this is not ended by any count.
constexpr int kMaxListedRecords = D88Image::kMaxWalkRecords;

// The records of a track listed once a run has listed kListedInFull: more
// than any real track holds (a few dozen records).
constexpr int kCappedListing = 256;

// Why a listing stopped at kCappedListing records, for the notes.
std::string CappedListingText();

// Lists logical track `track` of the selected disk, at most `maxRecords`
// records, and returns how the walk ended (listing->end): kCapped when more
// follow, which the caller must report as a listing cut short. No records
// (and kCount) when the track is absent or unusable.
[[nodiscard]] WalkEnd ReadTrackListing(D88Image& image, int track, TrackListing* listing,
                                       int maxRecords = kMaxListedRecords);

// Listings by the file offset of a track's first record: a walk from one
// place lists the same records whichever disk and track lead there, so each
// is made once. Keeps at most `keptRecords` records in all, so that crafted
// disks whose tracks all start apart cannot make it hold gigabytes; a
// listing made past that is handed out by its maker and not kept.
template <typename Listing>
class ListingsByStart {
 public:
  explicit ListingsByStart(std::size_t keptRecords) : keptRecords_(keptRecords) {}

  // The listing kept for `start`, or null.
  std::shared_ptr<const Listing> Find(std::int64_t start) const {
    const auto found = byStart_.find(start);
    return found != byStart_.end() ? found->second : nullptr;
  }
  // Keeps `listing` of `records` records for `start`, while they fit.
  void Keep(std::int64_t start, std::shared_ptr<const Listing> listing, std::size_t records) {
    if (kept_ + records > keptRecords_) return;
    kept_ += records;
    byStart_.emplace(start, std::move(listing));
  }

 private:
  std::map<std::int64_t, std::shared_ptr<const Listing>> byStart_;
  std::size_t keptRecords_;
  std::size_t kept_ = 0;
};

// The listings of one run, kept by ListingsByStart up to as many records as
// the tracks of one disk can list (about 130 MB of them).
//
// Walks that merge, from tracks that all start apart, could still make a run
// list 64 x 164 x 65,536 records. So once the run has listed kListedInFull
// records, as many as 64 disks of 164 tracks of kCappedListing records hold
// (no real image comes near), each further listing stops at kCappedListing.
class TrackListingCache {
 public:
  static constexpr std::size_t kKeptRecords =
      std::size_t{D88Image::kMaxTracks} * kMaxListedRecords;
  static constexpr std::size_t kListedInFull =
      std::size_t{D88Image::kMaxDisks} * D88Image::kMaxTracks * kCappedListing;

  // The listing of logical track `track` of the selected disk; no records
  // when the track is absent or unusable. Its end says whether the run's cap
  // cut it short (kCapped), for the caller to report.
  [[nodiscard]] std::shared_ptr<const TrackListing> Get(D88Image& image, int track);

 private:
  ListingsByStart<TrackListing> byStart_{kKeptRecords};
  std::size_t listedRecords_ = 0;
};

#endif  // REPORT_TRACK_LISTING_H_
