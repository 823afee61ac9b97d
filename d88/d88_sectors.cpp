// Sector access of the selected disk. A track is a run of records, each a
// 16-byte header followed by its data; a sector is found by walking the run
// from the track's first record and comparing the header's C, H, R, N.
//
// The walks are written once over a source of the image's bytes: the
// snapshot in memory, where a header is a pointer into it, or the stream
// beyond the memory limit, where a header is read into a scratch copy.

#include <cstdint>
#include <cstring>

#include "d88/d88_image.h"

namespace {

using Header = SectorRecordHeader;
constexpr int kIdSize = 4;  // C, H, R, N, as the listing gives them

// Size codes above this would shift 128 past a positive 32-bit step.
constexpr int kMaxSizeCode = 23;

class MemorySource {
 public:
  MemorySource(const unsigned char* data, std::int64_t size) : data_(data), size_(size) {}

  // The record header at file offset `at` (never negative), or null when the
  // file does not hold all of it.
  const unsigned char* HeaderAt(std::int64_t at) {
    return at <= size_ - Header::kSize ? data_ + at : nullptr;
  }
  // Copies up to `length` bytes from `at`, which lies within the file;
  // returns the bytes the file holds there.
  int Copy(std::int64_t at, void* out, int length) {
    const std::int64_t held = size_ - at;
    const int got = held < length ? static_cast<int>(held) : length;
    if (got > 0) std::memcpy(out, data_ + at, static_cast<std::size_t>(got));
    return got;
  }

 private:
  const unsigned char* data_;
  std::int64_t size_;
};

class StreamSource {
 public:
  explicit StreamSource(ImageStream& file) : file_(file) {}

  const unsigned char* HeaderAt(std::int64_t at) {
    MoveTo(at);
    if (file_.Read(header_, Header::kSize) != Header::kSize) return nullptr;
    position_ = at + Header::kSize;
    return header_;
  }
  int Copy(std::int64_t at, void* out, int length) {
    MoveTo(at);
    position_ = -1;
    return file_.Read(out, length);
  }

 private:
  // The walk goes forward over the data between headers: reading on through
  // the stream's buffer costs at most one refill, a seek always one.
  void MoveTo(std::int64_t at) {
    if (position_ >= 0 && at >= position_ && at - position_ <= ImageStream::kBufferSize) {
      file_.Skip(static_cast<int>(at - position_));
    } else {
      file_.SeekTo(at);
    }
  }

  ImageStream& file_;
  std::int64_t position_ = -1;  // where the stream stands; -1: unknown
  unsigned char header_[Header::kSize];
};

// The walk of a lookup from the record at `at`: the file offset of the first
// record whose header carries `id` (C, H, R, N bytes), or -1. *header points
// at the matched header until the source is used again.
template <typename Source>
std::int64_t FindRecord(Source& source, std::int64_t at, const unsigned char* id,
                        const unsigned char** header) {
  std::uint32_t wanted;
  std::memcpy(&wanted, id, sizeof wanted);
  // The next header's place follows from this one's data length, so every
  // step would wait for the load before it. The walk steps instead by the
  // last record's length, which a track's records mostly share, and mends the
  // step where a length differs: the processor runs ahead on the guess and
  // only a wrong one costs the wait. The step is volatile so that the
  // compiler cannot fold the guess back into the length just read.
  volatile std::int64_t step = Header::kSize;
  // Each header's own count decides whether it is the last record; a count
  // not above the walk's position lets the walk run on.
  for (int i = 0; i < D88Image::kMaxWalkRecords; ++i) {
    const unsigned char* record = source.HeaderAt(at);
    if (record == nullptr) return -1;
    const int count = ReadLE16(record + Header::kCountOffset);
    if (count == 0) return -1;
    std::uint32_t carried;
    std::memcpy(&carried, record + Header::kCOffset, sizeof carried);
    if (carried == wanted) {
      *header = record;
      return at;
    }
    const std::int64_t length = Header::kSize + ReadLE16(record + Header::kDataLengthOffset);
    if (length != step) step = length;
    at += step;
    if (i == count - 1) return -1;
  }
  return -1;
}

// The listing's walk from the record at `at`: hands each header to
// take(index, header) until maxRecords are taken, kMaxWalkRecords are, or a
// count ends the walk; returns the records taken. Unlike the lookup, a count
// of 0 does not end the listing.
template <typename Source, typename Take>
int ListRecords(Source& source, std::int64_t at, int maxRecords, Take take) {
  if (maxRecords > D88Image::kMaxWalkRecords) maxRecords = D88Image::kMaxWalkRecords;
  int taken = 0;
  while (taken < maxRecords) {
    const unsigned char* record = source.HeaderAt(at);
    if (record == nullptr) break;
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

template <typename Visit>
auto D88Image::WithSource(Visit visit) {
  if (source == Source::kStream) {
    StreamSource stream(file);
    return visit(stream);
  }
  MemorySource memory(memoryData, memorySize);
  return visit(memory);
}

void D88Image::SetSectorRange(int first, int last) {
  firstSector = first;
  lastSector = last;
}

std::int64_t D88Image::GetTrackStart(int track) const {
  if (!HasFile()) return -1;
  if (track < 0 || track >= kMaxTracks) return -1;
  const int offset = trackOffsets[track];
  if (offset <= 0) return -1;  // 0 marks an absent track
  if (offset > diskSize) return -1;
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
  return WithSource([&](auto& source) {
    const unsigned char* header = nullptr;
    const std::int64_t at = FindRecord(source, start, id, &header);
    if (at < 0) return 0;
    *found = true;
    SectorRecordHeader decoded = DecodeSectorRecordHeader(header);
    decoded.dataOffset = at + kRecordHeaderSize;
    if (matched != nullptr) *matched = decoded;
    const int wanted = decoded.dataLength < maxLength ? decoded.dataLength : maxLength;
    // A file that ends inside the data delivers fewer bytes than asked.
    return source.Copy(at + kRecordHeaderSize, buffer, wanted);
  });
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
  return WithSource([&](auto& source) { return ListRecords(source, start, maxRecords, take); });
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
