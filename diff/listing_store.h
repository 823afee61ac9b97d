#ifndef DIFF_LISTING_STORE_H_
#define DIFF_LISTING_STORE_H_

// d88diff's own track listings and the run's budget that bounds them: every
// listing it makes and every data byte it compares is paid for, and a track
// the budget does not reach is reported as not compared in full, never
// compared short.

#include <cstdint>
#include <map>
#include <memory>

#include "d88/d88_image.h"
#include "report/track_listing.h"

// A track's listing as d88diff uses it: the records and how the walk ended,
// and where it would read on.
struct SideListing {
  TrackListing walk;
  std::int64_t next = 0;  // file offset after the last record's data
};

// What one run may list and compare: far more than two images of 64 disks
// of real tracks take (a few hundred thousand records), and every record of
// two images of 64 disks of 164 tracks of 399 records; crafted walks that
// merge can ask for 2 x 64 x 164 x 65,536 records, which the budget stops.
class ListingBudget {
 public:
  static constexpr std::int64_t kRecords = std::int64_t{1} << 23;
  static constexpr std::int64_t kBytes = std::int64_t{1} << 31;

  // Records a listing may take now, at most the reader's walk limit.
  int RecordRoom() const {
    return records_ < kMaxListedRecords ? static_cast<int>(records_) : kMaxListedRecords;
  }
  void SpendRecords(std::int64_t records) { records_ -= records; }
  void SpendAllRecords() { records_ = 0; }
  // False, spending nothing, when fewer than `bytes` are left.
  bool SpendBytes(std::int64_t bytes) {
    if (bytes > bytes_) return false;
    bytes_ -= bytes;
    return true;
  }

 private:
  std::int64_t records_ = kRecords;
  std::int64_t bytes_ = kBytes;
};

// One image's listings, kept by where their walks start (ListingsByStart),
// and the walks of tracks counted, not kept.
class ListingStore {
 public:
  // Listings kept for later tracks, about 50 MB of records; one made past
  // that is handed out and not kept.
  static constexpr std::size_t kKeptRecords = std::size_t{1} << 22;

  // The listing of logical track `track` of the selected disk (no records
  // when the track is absent or unusable), or null when the budget does not
  // reach to the walk's end: then the budget is spent.
  std::shared_ptr<const SideListing> Get(D88Image& image, int track, ListingBudget* budget);

  // How the walk of logical track `track` of the selected disk goes: its
  // records, where it ends and how; for a track whose records need not be
  // kept. False when it lists more than `most` records or the budget does
  // not reach to the walk's end.
  struct Walk {
    std::int64_t records = 0;
    std::int64_t next = 0;  // as SideListing's
    WalkEnd end = WalkEnd::kCount;
  };
  bool WalkOf(D88Image& image, int track, std::int64_t most, ListingBudget* budget, Walk* walk);

 private:
  // Lists the track from `start` into *listing, at most `most` records;
  // false when more follow or past the budget.
  static bool List(D88Image& image, int track, std::int64_t start, std::int64_t most,
                   ListingBudget* budget, SideListing* listing);

  ListingsByStart<SideListing> byStart_{kKeptRecords};
  std::map<std::int64_t, Walk> walks_;
};

#endif  // DIFF_LISTING_STORE_H_
