/*
 * Answers sector and track reads straight from the image bytes, keeping no position between calls.
 * Construction chains through the disk headers, SelectDisk loads one disk's fields and track
 * table, and TrackStart turns a track number into an image offset where the record walks begin.
 * Those walks go from header to header by data length, and ReadSectors repeats ReadSector while
 * stepping the address. SelectDisk must succeed before reads find anything.
 */
#include "fuzz/reader_model.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int kMaxDisks = 64;
constexpr int kMaxTracks = 164;
constexpr int kHeaderSize = 688;
constexpr int kRecordHeaderSize = 16;
constexpr int kMaxWalkRecords = 65536;

}  // namespace

ReaderModel::ReaderModel(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes)), trackOffsets_(kMaxTracks, 0) {
  std::int64_t offset = 0;
  while (static_cast<int>(diskOffsets_.size()) < kMaxDisks && Whole(offset, kHeaderSize)) {
    diskOffsets_.push_back(static_cast<int>(offset));
    offset += LE32(offset + 0x1C);
    // Offsets are stored as int, so the chain ends once the 64-bit sum leaves that range. A size
    // field of 0 lists the same offset again until kMaxDisks is reached.
    if (offset < 0 || offset > std::numeric_limits<std::int32_t>::max()) break;
  }
}

// LE16, LE32 and HeaderAt index without a bounds check, so callers establish the range here first.
bool ReaderModel::Whole(std::int64_t at, std::int64_t length) const {
  return at >= 0 && at + length <= static_cast<std::int64_t>(bytes_.size());
}

int ReaderModel::LE16(std::int64_t at) const {
  return bytes_[at] | bytes_[at + 1] << 8;
}

int ReaderModel::LE32(std::int64_t at) const {
  const std::uint32_t value = static_cast<std::uint32_t>(LE16(at)) |
                              static_cast<std::uint32_t>(LE16(at + 2)) << 16;
  // Sign is restored in 64 bits: 0xFFFFFFFF becomes 4294967295 - 4294967296 = -1.
  const std::int64_t wrapped = value > 0x7FFFFFFFu ? std::int64_t{value} - (std::int64_t{1} << 32)
                                                   : std::int64_t{value};
  return static_cast<int>(wrapped);
}

bool ReaderModel::SelectDisk(int index) {
  // Clearing first means a refused index leaves no disk selected; the size of 0 then makes
  // TrackStart reject every track, whatever trackOffsets_ still holds.
  currentDisk_ = -1;
  mediaType_ = -1;
  diskName_.clear();
  diskOffset_ = -1;
  diskSize_ = 0;
  if (index < 0 || index >= DiskCount()) return false;
  const std::int64_t at = diskOffsets_[index];
  // The last entry sits at 0x20 + 4 * 163 = 684 and ends at 688, within the header the constructor
  // found whole.
  for (int t = 0; t < kMaxTracks; ++t) trackOffsets_[t] = LE32(at + 0x20 + 4 * t);
  mediaType_ = bytes_[at + 0x1B];
  diskSize_ = LE32(at + 0x1C);
  for (int i = 0; i < 16 && bytes_[at + i] != 0; ++i) {
    diskName_.push_back(static_cast<char>(bytes_[at + i]));
  }
  diskOffset_ = static_cast<int>(at);
  currentDisk_ = index;
  return true;
}

void ReaderModel::SetSectorRange(int first, int last) {
  firstSector_ = first;
  lastSector_ = last;
}

std::int64_t ReaderModel::TrackStart(int track) const {
  if (track < 0 || track >= kMaxTracks) return -1;
  const int offset = trackOffsets_[track];
  // Offsets count from the disk's start, and one equal to the disk size still passes.
  if (offset <= 0 || offset > diskSize_) return -1;
  return static_cast<std::int64_t>(diskOffset_) + offset;
}

SectorRecordHeader ReaderModel::HeaderAt(std::int64_t at) const {
  SectorRecordHeader h;
  h.c = bytes_[at];
  h.h = bytes_[at + 1];
  h.r = bytes_[at + 2];
  h.n = bytes_[at + 3];
  h.count = LE16(at + 4);
  h.density = bytes_[at + 6];
  h.deleted = bytes_[at + 7];
  h.status = bytes_[at + 8];
  h.dataLength = LE16(at + 14);
  h.dataOffset = at + kRecordHeaderSize;
  return h;
}

int ReaderModel::ReadSector(int track, int c, int h, int r, int n, std::uint8_t* buffer,
                            int maxLength, SectorRecordHeader* matched) {
  if (maxLength < 0) return 0;
  std::int64_t at = TrackStart(track);
  if (at < 0) return 0;
  for (std::int64_t i = 0; i < kMaxWalkRecords; ++i) {
    if (!Whole(at, kRecordHeaderSize)) return 0;
    const int count = LE16(at + 4);
    const int dataLength = LE16(at + 14);
    if (count == 0) return 0;
    if (bytes_[at] == c && bytes_[at + 1] == h && bytes_[at + 2] == r && bytes_[at + 3] == n) {
      if (matched != nullptr) *matched = HeaderAt(at);
      const std::int64_t data = at + kRecordHeaderSize;
      const std::int64_t left = static_cast<std::int64_t>(bytes_.size()) - data;
      // The data may be cut off by the end of the image, so the copy is bounded by record, buffer
      // and remaining bytes.
      const int got = static_cast<int>(std::min<std::int64_t>(std::min(dataLength, maxLength), left));
      if (got > 0) std::memcpy(buffer, bytes_.data() + data, static_cast<std::size_t>(got));
      return got;
    }
    at += kRecordHeaderSize + dataLength;
    // The limit comes from the record just passed, not from the track's first one.
    if (i == count - 1) return 0;
  }
  return 0;
}

int ReaderModel::ReadSectors(int track, int c, int h, int r, int n, std::uint8_t* buffer,
                             int length, std::vector<SectorRecordHeader>* matched) {
  // 128 << 23 is 2^30; one more shift would overflow int.
  if (n < 0 || n > 23) return 0;
  int step = 128 << n;
  int done = 0;
  while (done < length) {
    // With n = 1 and length 600 the steps are 256, 256 and 88.
    step = std::min(step, length - done);
    // A header whose count is -1 is not one the image can hold.
    SectorRecordHeader found{};
    found.count = -1;
    const int got = ReadSector(track, c, h, r, n, buffer + done, step, &found);
    if (matched != nullptr && found.count >= 0) matched->push_back(found);
    // A short step's bytes are already in the buffer but are not counted, and its header stays in
    // `matched`.
    if (got < step) return done;
    done += step;
    // With range 1 to 16, track 0 C0 H0 R16 leads to track 1 C0 H1 R1, and that side's end to
    // track 2 C1 H0 R1. A start above the last sector just keeps counting up.
    if (r == lastSector_) {
      ++track;
      if (h == 0) {
        h = 1;
      } else {
        h = 0;
        ++c;
      }
      r = firstSector_;
    } else {
      ++r;
    }
  }
  return done;
}

int ReaderModel::ListTrack(int track, int entrySize, std::uint8_t* buffer, int length) {
  if (length < 0) return 0;
  std::int64_t at = TrackStart(track);
  if (at < 0) return 0;
  int written = 0;
  for (std::int64_t i = 0; i < kMaxWalkRecords && written + entrySize <= length; ++i) {
    if (!Whole(at, kRecordHeaderSize)) break;
    std::memcpy(buffer + written, bytes_.data() + at, static_cast<std::size_t>(entrySize));
    written += entrySize;
    const int count = LE16(at + 4);
    at += kRecordHeaderSize + LE16(at + 14);
    // Unlike in ReadSector, a count of 0 does not end the walk here.
    if (i == count - 1) break;
  }
  return written;
}
