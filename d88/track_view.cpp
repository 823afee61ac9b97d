/*
 * Lists a track's records by walking the image's snapshot from the track's start, decoding each
 * header and pointing at its data without copying it. The number listed and the final position
 * then tell why the walk stopped.
 */
#include "d88/track_view.h"

#include <algorithm>

#include "d88/d88_image.h"

TrackRecord RecordAt(const unsigned char* data, std::int64_t size, std::int64_t headerOffset) {
  TrackRecord record;
  record.headerOffset = headerOffset;
  record.header = DecodeSectorRecordHeader(data + headerOffset);
  record.header.dataOffset = RecordDataOffset(headerOffset);
  // With size 1000 and a header at 900, data start at 916: of 256 stated bytes, 84 are held.
  record.held = HeldBytes(record.header.dataOffset, record.header.dataLength, size);
  record.data = data + std::min(record.header.dataOffset, size);
  return record;
}

TrackView ViewTrack(const D88Image& image, int track, int maxRecords) {
  TrackView view;
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
  const std::int64_t start = image.GetTrackStart(track);
  if (start < 0 || !image.GetImageBytes(&data, &size)) return view;
  view.start = start;
  maxRecords = std::max(0, std::min(maxRecords, D88Image::kMaxWalkRecords));
  // The first header's count is what a sound track holds: room for that many
  // at once, so a long walk does not grow the list record by record.
  if (start <= size - SectorRecordHeader::kSize) {
    const int count = ReadLE16(data + start + SectorRecordHeader::kCountOffset);
    view.records.reserve(static_cast<std::size_t>(std::min(std::max(count, 1), maxRecords)));
  }
  std::int64_t at = start;
  bool ended = false;
  while (static_cast<int>(view.records.size()) < maxRecords &&
         at <= size - SectorRecordHeader::kSize) {
    view.records.push_back(RecordAt(data, size, at));
    const SectorRecordHeader& header = view.records.back().header;
    // Steps by the stated length, not by held: data cut off by the file's end put `at` past the
    // last possible header, which ends the loop.
    at = NextRecordOffset(at, header.dataLength);
    // Record i is the last when i = count - 1.
    if (static_cast<int>(view.records.size()) == header.count) {
      ended = true;
      break;
    }
  }
  const int listed = static_cast<int>(view.records.size());
  // Order matters: at kMaxWalkRecords records, listed may equal maxRecords too, so the limit is
  // tested before the cut. A matching count wins over both.
  if (ended || listed == 0) {
    view.end = TrackEnd::kCount;
  } else if (listed == D88Image::kMaxWalkRecords) {
    view.end = TrackEnd::kLimit;
  } else if (listed == maxRecords && at <= size - SectorRecordHeader::kSize) {
    view.end = TrackEnd::kCut;
  } else {
    view.end = TrackEnd::kEndOfFile;
  }
  return view;
}
