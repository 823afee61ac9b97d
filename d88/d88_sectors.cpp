// Sector access of the selected disk. A track is a run of records, each a
// 16-byte header followed by its data; a sector is found by walking the run
// from the track's first record and comparing the header's C, H, R, N.

#include <cstdint>
#include <cstring>

#include "d88/d88_image.h"

namespace {

// Sector record header fields, as offsets from the start of the record.
constexpr int kRecordC = 0;
constexpr int kRecordH = 1;
constexpr int kRecordR = 2;
constexpr int kRecordN = 3;
constexpr int kIdSize = 4;             // C, H, R, N, as the listing gives them
constexpr int kRecordCount = 4;        // records in this track, 16-bit
constexpr int kRecordDataLength = 14;  // data bytes after the header, 16-bit

// Size codes above this would shift 128 past a positive 32-bit step.
constexpr int kMaxSizeCode = 23;

bool SameId(const unsigned char* record, int c, int h, int r, int n) {
  return record[kRecordC] == c && record[kRecordH] == h &&
         record[kRecordR] == r && record[kRecordN] == n;
}

}  // namespace

void D88Image::SetSectorRange(int first, int last) {
  firstSector = first;
  lastSector = last;
}

bool D88Image::SeekTrack(int track) {
  if (!HasFile()) return false;
  if (track < 0 || track >= kMaxTracks) return false;
  const int offset = trackOffsets[track];
  if (offset <= 0) return false;  // 0 marks an absent track
  if (offset > diskSize) return false;
  file.SeekTo(static_cast<std::int64_t>(diskOffset) + offset);
  return true;
}

int D88Image::ReadSector(int track, int c, int h, int r, int n, void* buffer,
                         int maxLength) {
  if (maxLength < 0) return 0;
  if (!SeekTrack(track)) return 0;
  unsigned char record[kRecordHeaderSize];
  // Each header's own count decides whether it is the last record; a count
  // not above the walk's position lets the walk run on.
  for (std::int64_t i = 0;; ++i) {
    if (!ReadExactly(record, kRecordHeaderSize)) return 0;
    const int count = ReadLE16(record + kRecordCount);
    const int dataLength = ReadLE16(record + kRecordDataLength);
    if (count == 0) return 0;
    if (SameId(record, c, h, r, n)) {
      const int wanted = dataLength < maxLength ? dataLength : maxLength;
      // A file that ends inside the data delivers fewer bytes than asked.
      return file.Read(buffer, wanted);
    }
    file.Skip(dataLength);
    if (i == count - 1) return 0;
  }
}

int D88Image::ReadSectors(int track, int c, int h, int r, int n, void* buffer,
                          int length) {
  if (n < 0 || n > kMaxSizeCode) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  int step = 128 << n;
  int done = 0;
  while (done < length) {
    if (step > length - done) step = length - done;
    const int got = ReadSector(track, c, h, r, n, out + done, step);
    if (got < step) return done;
    done += step;
    // After the last sector of a side comes the first of the other head;
    // after head 1, head 0 of the next cylinder.
    if (r == lastSector) {
      ++track;
      if (h == 0) {
        h = 1;
      } else {
        h = 0;
        ++c;
      }
      r = firstSector;
    } else {
      ++r;
    }
  }
  return done;
}

template <typename Take>
int D88Image::WalkTrack(int track, int maxRecords, Take take) {
  if (!SeekTrack(track)) return 0;
  unsigned char record[kRecordHeaderSize];
  int taken = 0;
  // Unlike the lookup, a count of 0 does not end the listing.
  while (taken < maxRecords) {
    if (!ReadExactly(record, kRecordHeaderSize)) break;
    take(taken, record);
    file.Skip(ReadLE16(record + kRecordDataLength));
    ++taken;
    // Record i is the last when i = count - 1.
    if (taken == ReadLE16(record + kRecordCount)) break;
  }
  return taken;
}

int D88Image::ReadTrackIds(int track, void* buffer, int length) {
  if (length < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  return kIdSize * WalkTrack(track, length / kIdSize,
                             [out](int i, const unsigned char* record) {
                               std::memcpy(out + kIdSize * i,
                                           record + kRecordC, kIdSize);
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
