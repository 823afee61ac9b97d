#include "track_listing.h"

#include <algorithm>
#include <array>

#include "d88/d88_image.h"

namespace {

// Record header layout, as ReadTrackHeaders delivers it.
constexpr int kHeaderC = 0;
constexpr int kHeaderH = 1;
constexpr int kHeaderR = 2;
constexpr int kHeaderN = 3;
constexpr int kHeaderCount = 4;        // 16-bit
constexpr int kHeaderDataLength = 14;  // 16-bit

// Most tracks end well within this; only a walk that fills it is repeated
// with room for kMaxListedRecords.
constexpr int kFirstTryRecords = 256;

// Lists up to maxRecords records; returns how many came.
int ListRecords(D88Image& image, int track, int maxRecords,
                std::vector<unsigned char>* headers) {
  headers->assign(
      static_cast<std::size_t>(maxRecords) * D88Image::kRecordHeaderSize, 0);
  const int bytes = image.ReadTrackHeaders(track, headers->data(),
                                           static_cast<int>(headers->size()));
  return bytes / D88Image::kRecordHeaderSize;
}

RecordInfo Decode(const unsigned char* header) {
  RecordInfo record;
  record.c = header[kHeaderC];
  record.h = header[kHeaderH];
  record.r = header[kHeaderR];
  record.n = header[kHeaderN];
  record.count = ReadLE16(header + kHeaderCount);
  record.dataLength = ReadLE16(header + kHeaderDataLength);
  return record;
}

}  // namespace

bool ReadTrackListing(D88Image& image, int track, TrackListing* listing) {
  listing->records.clear();
  listing->end = WalkEnd::kCount;
  std::vector<unsigned char> headers;
  int listed = ListRecords(image, track, kFirstTryRecords, &headers);
  if (listed == 0) return false;
  const auto endedByCount = [&headers](int records) {
    const unsigned char* last =
        headers.data() + (records - 1) * D88Image::kRecordHeaderSize;
    return ReadLE16(last + kHeaderCount) == records;
  };
  if (listed == kFirstTryRecords && !endedByCount(listed)) {
    listed = ListRecords(image, track, kMaxListedRecords, &headers);
  }
  for (int i = 0; i < listed; ++i) {
    listing->records.push_back(
        Decode(headers.data() + i * D88Image::kRecordHeaderSize));
  }
  if (!endedByCount(listed)) {
    listing->end =
        listed == kMaxListedRecords ? WalkEnd::kLimit : WalkEnd::kEndOfFile;
  }
  return true;
}

int UsualSizeCode(D88Image& image) {
  std::array<long, 256> records{};  // by size code
  TrackListing listing;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    if (!ReadTrackListing(image, track, &listing)) continue;
    for (const RecordInfo& record : listing.records) {
      ++records[static_cast<std::size_t>(record.n)];
    }
  }
  // The first of the largest counts, so a tie goes to the smaller code.
  const auto most = std::max_element(records.begin(), records.end());
  return *most > 0 ? static_cast<int>(most - records.begin()) : -1;
}
