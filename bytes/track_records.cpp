/*
 * Works out where each listed record's data lies in the image file by stepping from the track's
 * start over one record after another; a track can be listed here first or come with its listing.
 */
#include "bytes/track_records.h"

#include <algorithm>

#include "d88/record_place.h"

std::vector<ListedRecord> TrackRecordsOf(D88Image& image, int track,
                                        const TrackListing& listing) {
  std::vector<ListedRecord> records;
  const std::int64_t start = image.GetTrackStart(track);
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
  if (start < 0 || !image.GetImageBytes(&data, &size)) return records;
  records.reserve(listing.records.size());
  // The listing's records follow one another: each header, then its data.
  std::int64_t at = start;
  for (const RecordInfo& info : listing.records) {
    ListedRecord record;
    record.header = info.Header();
    record.header.dataOffset = RecordDataOffset(at);
    record.held = HeldBytes(record.header.dataOffset, record.header.dataLength, size);
    // Steps by the length the header gives, not by held, which can be smaller where the file ends
    // early.
    at = NextRecordOffset(at, record.header.dataLength);
    records.push_back(record);
  }
  return records;
}

std::vector<ListedRecord> ReadTrackRecords(D88Image& image, int track, int maxRecords,
                                          bool* more) {
  TrackListing listing;
  // A negative maxRecords asks for 0 records, and one above kMaxListedRecords is cut to that
  // bound.
  const WalkEnd end = ReadTrackListing(image, track, &listing,
                                       std::max(0, std::min(maxRecords, kMaxListedRecords)));
  if (more != nullptr) *more = end == WalkEnd::kCapped;
  return TrackRecordsOf(image, track, listing);
}
