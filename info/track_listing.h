#ifndef INFO_TRACK_LISTING_H_
#define INFO_TRACK_LISTING_H_

// A track's records as the reader's listing walks them, and how the walk ended.

#include <cstdint>
#include <memory>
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
};

enum class WalkEnd {
  kCount,      // the last record's count ended it
  kEndOfFile,  // no count ended it; a header could not be read whole
  kLimit,      // no count ended it within kMaxListedRecords
};

struct TrackListing {
  std::vector<RecordInfo> records;
  WalkEnd end = WalkEnd::kCount;
};

// A disk's listings by logical track; tracks that start at the same record
// share one.
using Listings = std::vector<std::shared_ptr<const TrackListing>>;

// The reader's own walk limit: a 16-bit count ends a walk by record 65535 at
// the latest, so a walk that goes on past this is not ended by any count.
constexpr int kMaxListedRecords = D88Image::kMaxWalkRecords;

// Lists logical track `track` of the selected disk; false (and no records)
// when the track is absent or unusable.
bool ReadTrackListing(D88Image& image, int track, TrackListing* listing);

#endif  // INFO_TRACK_LISTING_H_
