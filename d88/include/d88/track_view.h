#ifndef D88_TRACK_VIEW_H_
#define D88_TRACK_VIEW_H_

// A track of the selected disk as it stands in the image: every record the
// listing's walk passes, each with its header decoded, the places of its
// header and data in the file and the data bytes the file really holds,
// placed by d88/record_place.h as every walk over a track's records is.
// Readers of whole tracks (reports, comparisons, conversions) take it from
// here.

#include <cstdint>
#include <vector>

#include "d88/d88_image.h"
#include "d88/record_place.h"
#include "d88/sector_record_header.h"

struct TrackRecord {
  // The decoded header; header.dataOffset is the file offset of its data.
  SectorRecordHeader header{};
  std::int64_t headerOffset = 0;  // file offset of its 16-byte header
  // Data bytes the file holds for it, 0 to header.dataLength: fewer where the
  // file ends inside the data.
  int held = 0;
  // Those bytes in the reader's snapshot; valid while the image stays open.
  const unsigned char* data = nullptr;
};

// How a walk over a track's records ended.
enum class TrackEnd {
  kCount,      // the last record's count said it was the last (or no track)
  kEndOfFile,  // no count ended it before a header could not be read whole
  kLimit,      // no count ended it within D88Image::kMaxWalkRecords records
  kCut,        // the caller's maxRecords were listed and more records follow
};

struct TrackView {
  std::int64_t start = -1;  // file offset of the first record; -1: no track
  std::vector<TrackRecord> records;
  TrackEnd end = TrackEnd::kCount;
};

// The record whose header stands at file offset `headerOffset` of the
// `size` bytes at `data`; the caller makes sure the whole header is there.
TrackRecord RecordAt(const unsigned char* data, std::int64_t size, std::int64_t headerOffset);

// Logical track `track` of the selected disk, walked as ReadTrackHeaders walks
// it (a count of 0 does not end it), at most `maxRecords` records (and never
// more than D88Image::kMaxWalkRecords). An absent or unusable track gives no
// records, start -1 and kCount.
TrackView ViewTrack(const D88Image& image, int track,
                    int maxRecords = D88Image::kMaxWalkRecords);

#endif  // D88_TRACK_VIEW_H_
