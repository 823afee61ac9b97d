#include "bytes/track_records.h"

#include <algorithm>
#include <memory>

std::vector<TrackRecord> ReadTrackRecords(D88Image& image, int track, int maxRecords,
                                          bool* more) {
  std::vector<TrackRecord> records;
  if (more != nullptr) *more = false;
  const std::int64_t start = image.GetTrackStart(track);
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
  if (start < 0 || !image.GetImageBytes(&data, &size)) return records;
  maxRecords = std::max(0, std::min(maxRecords, D88Image::kMaxWalkRecords));
  // One record past those kept says whether the walk goes on. A real track
  // holds a few dozen records, so the buffer starts small and grows only for
  // a track that fills it.
  const int asked = std::min(maxRecords + 1, D88Image::kMaxWalkRecords);
  // Left unset: the listing writes every header it reports.
  std::unique_ptr<unsigned char[]> headers;
  int listed = 0;
  for (int room = std::min(asked, 64);; room = std::min(asked, room * 16)) {
    const int bytes = room * D88Image::kRecordHeaderSize;
    headers.reset(new unsigned char[static_cast<std::size_t>(bytes)]);
    listed = image.ReadTrackHeaders(track, headers.get(), bytes) / D88Image::kRecordHeaderSize;
    if (listed < room || room == asked) break;
  }
  const int kept = std::min(listed, maxRecords);
  if (more != nullptr) *more = listed > kept;
  records.reserve(static_cast<std::size_t>(kept));
  // The listing's records follow one another: each header, then its data.
  std::int64_t at = start;
  for (int i = 0; i < kept; ++i) {
    TrackRecord record;
    record.header = DecodeSectorRecordHeader(headers.get() + i * D88Image::kRecordHeaderSize);
    record.header.dataOffset = at + D88Image::kRecordHeaderSize;
    record.held = static_cast<int>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(record.header.dataLength,
                                                         size - record.header.dataOffset)));
    at = record.header.dataOffset + record.header.dataLength;
    records.push_back(record);
  }
  return records;
}
