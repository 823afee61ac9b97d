#ifndef INFO_TRACK_LISTING_H_
#define INFO_TRACK_LISTING_H_

// A track's records as the reader's listing walks them, and how the walk ended.

#include <vector>

#include "d88/d88_image.h"

struct RecordInfo {
  int c = 0;
  int h = 0;
  int r = 0;
  int n = 0;
  int count = 0;       // records in the track, as this header says
  int dataLength = 0;  // data bytes after this header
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

// The reader's own walk limit: a 16-bit count ends a walk by record 65535 at
// the latest, so a walk that goes on past this is not ended by any count.
constexpr int kMaxListedRecords = D88Image::kMaxWalkRecords;

// Lists logical track `track` of the selected disk; false (and no records)
// when the track is absent or unusable.
bool ReadTrackListing(D88Image& image, int track, TrackListing* listing);

// The size code most of the disk's listed records carry (the smaller on a
// tie), or -1 when no track is present.
int UsualSizeCode(D88Image& image);

#endif  // INFO_TRACK_LISTING_H_
