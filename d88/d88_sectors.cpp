// Sector access of the selected disk. A track is a run of records, each a
// 16-byte header followed by its data; a sector is found by walking the run
// from the track's first record and comparing the header's C, H, R, N. The
// lookups' walks go through the walk index (walk_index.h), which keeps the
// last one; the listings walk afresh.

#include <cstdint>
#include <cstring>

#include "d88/d88_image.h"
#include "walk_index.h"

namespace {

using Header = SectorRecordHeader;
constexpr int kIdSize = 4;  // C, H, R, N, as the listing gives them

// Size codes above this would shift 128 past a positive 32-bit step.
constexpr int kMaxSizeCode = 23;

// The listing's walk from the record at `at` over the image's `size` bytes:
// hands each header to take(index, header) until maxRecords are taken,
// kMaxWalkRecords are, or a count ends the walk; returns the records taken.
// Unlike the lookup, a count of 0 does not end the listing.
template <typename Take>
int ListRecords(const unsigned char* data, std::int64_t size, std::int64_t at,
                int maxRecords, Take take) {
  if (maxRecords > D88Image::kMaxWalkRecords) maxRecords = D88Image::kMaxWalkRecords;
  int taken = 0;
  while (taken < maxRecords && at <= size - Header::kSize) {
    const unsigned char* record = data + at;
    take(taken, record);
    at += Header::kSize + ReadLE16(record + Header::kDataLengthOffset);
    ++taken;
    // Record i is the last when i = count - 1.
    if (taken == ReadLE16(record + Header::kCountOffset)) break;
  }
  return taken;
}

bool IsByte(int value) { return value >= 0 && value <= 255; }

}  // namespace

void D88Image::SetSectorRange(int first, int last) {
  firstSector = first;
  lastSector = last;
}

std::int64_t D88Image::GetTrackStart(int track) const {
  if (!HasFile()) return -1;
  if (track < 0 || track >= kMaxTracks) return -1;
  const int offset = trackOffsets[track];
  if (offset <= 0) return -1;  // 0 marks an absent track
  if (IsTrackPastSize(track)) return -1;
  return static_cast<std::int64_t>(diskOffset) + offset;
}

int D88Image::Lookup(int track, int c, int h, int r, int n, void* buffer,
                     int maxLength, SectorRecordHeader* matched, bool* found) {
  *found = false;
  if (maxLength < 0) return 0;
  const std::int64_t start = GetTrackStart(track);
  if (start < 0) return 0;
  // An ID outside 0 to 255 matches no header byte.
  if (!IsByte(c) || !IsByte(h) || !IsByte(r) || !IsByte(n)) return 0;
  const unsigned char id[kIdSize] = {
      static_cast<unsigned char>(c), static_cast<unsigned char>(h),
      static_cast<unsigned char>(r), static_cast<unsigned char>(n)};
  std::uint32_t wanted;
  std::memcpy(&wanted, id, sizeof wanted);
  const std::int64_t size = memorySize;
  const std::int64_t at = walks->Find(memoryData, size, start, wanted);
  if (at < 0) return 0;
  *found = true;
  SectorRecordHeader decoded = DecodeSectorRecordHeader(memoryData + at);
  decoded.dataOffset = at + kRecordHeaderSize;
  if (matched != nullptr) *matched = decoded;
  // A file that ends inside the data delivers fewer bytes than asked.
  const std::int64_t data = decoded.dataOffset;
  std::int64_t length = decoded.dataLength < maxLength ? decoded.dataLength : maxLength;
  if (length > size - data) length = size - data;
  if (length > 0) {
    std::memcpy(buffer, memoryData + data, static_cast<std::size_t>(length));
  }
  return static_cast<int>(length);
}

int D88Image::ReadSector(int track, int c, int h, int r, int n, void* buffer,
                         int maxLength, SectorRecordHeader* matched) {
  bool found = false;
  return Lookup(track, c, h, r, n, buffer, maxLength, matched, &found);
}

int D88Image::ReadSectors(int track, int c, int h, int r, int n, void* buffer,
                          int length, std::vector<SectorRecordHeader>* matched) {
  if (n < 0 || n > kMaxSizeCode) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  int step = 128 << n;
  int done = 0;
  while (done < length) {
    if (step > length - done) step = length - done;
    SectorRecordHeader header;
    bool found = false;
    const int got = Lookup(track, c, h, r, n, out + done, step, &header, &found);
    if (found && matched != nullptr) matched->push_back(header);
    if (got < step) return done;
    done += step;
    NextSector(firstSector, lastSector, track, c, h, r);
  }
  return done;
}

void D88Image::NextSector(int first, int last, int& track, int& c, int& h, int& r) {
  if (r != last) {
    ++r;
    return;
  }
  // After the last sector of a side comes the first of the other head;
  // after head 1, head 0 of the next cylinder.
  ++track;
  if (h == 0) {
    h = 1;
  } else {
    h = 0;
    ++c;
  }
  r = first;
}

template <typename Take>
int D88Image::WalkTrack(int track, int maxRecords, Take take) {
  const std::int64_t start = GetTrackStart(track);
  if (start < 0) return 0;
  return ListRecords(memoryData, memorySize, start, maxRecords, take);
}

int D88Image::ReadTrackIds(int track, void* buffer, int length) {
  if (length < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  return kIdSize * WalkTrack(track, length / kIdSize,
                             [out](int i, const unsigned char* record) {
                               std::memcpy(out + kIdSize * i,
                                           record + Header::kCOffset, kIdSize);
                             });
}

int D88Image::ReadTrackHeaders(int track, void* buffer, int length) {
  if (length < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  return kRecordHeaderSize *
         WalkTrack(track, length / kRecordHeaderSize,
                   [out](int i, const unsigned char* record) {
                     std::memcpy(out + kRecordHeaderSize * i, record,
                                 kRecordHeaderSize);
                   });
}
