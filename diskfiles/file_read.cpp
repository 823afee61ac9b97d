#include "diskfiles/file_read.h"

#include <algorithm>
#include <cstring>

#include "d88/d88_image.h"

namespace {

// The read into `buffer`, all of `read` but its bytes, which then start at
// the buffer's start.
void ReadInto(D88Image& image, const DiskFile& file, unsigned char* buffer, FileRead* read) {
  read->row = &file;
  const int size = std::max(file.size, 0);
  const int offset = std::max(file.offset, 0);
  const int sectorBytes = file.layout.SectorBytes();
  const std::int64_t total = static_cast<std::int64_t>(offset) + size;
  read->sectorsAsked = static_cast<int>((total + sectorBytes - 1) / sectorBytes);
  read->matched.reserve(static_cast<std::size_t>(read->sectorsAsked));
  image.SetSectorRange(file.layout.first, file.layout.last);
  std::int64_t got = 0;
  for (const SectorRun& run : file.runs) {
    if (got >= total) break;
    const int want = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(std::max(run.count, 0)) * sectorBytes,
                               total - got));
    const SectorAddress& at = run.start;
    const int delivered = image.ReadSectors(at.track, at.c, at.h, at.r, file.layout.sizeCode,
                                            buffer + got, want, &read->matched);
    got += std::max(delivered, 0);
    if (delivered < want) break;
  }
  // As d88cut writes it: the whole steps the read counted, none for a file
  // whose first sector could not be read whole.
  read->length =
      static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(got - offset, 0), size));
  // A file whose end is not a sector's ends in a shorter step.
  read->sectorsRead =
      read->length == size ? read->sectorsAsked : static_cast<int>(got / sectorBytes);
  // A lookup that delivered too little ended the read: its record is not the file's.
  if (read->matched.size() > static_cast<std::size_t>(read->sectorsRead)) {
    read->matched.resize(static_cast<std::size_t>(read->sectorsRead));
  }
  if (read->sectorsRead < read->sectorsAsked) {
    read->stop = WhyReadStops(image, read->Sector(read->sectorsRead), file.layout.sizeCode,
                              sectorBytes);
  }
  if (offset > 0 && read->length > 0) {
    std::memmove(buffer, buffer + offset, static_cast<std::size_t>(read->length));
  }
}

}  // namespace

ReadStop WhyReadStops(D88Image& image, const SectorAddress& at, int sizeCode, int length) {
  ReadStop stop;
  stop.at = at;
  stop.asked = length;
  std::vector<unsigned char> sector(static_cast<std::size_t>(length > 0 ? length : 0));
  // ReadSector delivers 0 bytes both for no record and for an empty one; only
  // a found record fills in its header.
  SectorRecordHeader matched{};
  matched.c = -1;
  const int got =
      image.ReadSector(at.track, at.c, at.h, at.r, sizeCode, sector.data(), length, &matched);
  if (matched.c >= 0) {
    stop.held = got;
    stop.dataOffset = matched.dataOffset;
  }
  if (image.IsTrackPastSize(at.track)) {
    stop.cause = StopCause::kTrackPastSize;
  } else {
    stop.cause = stop.held < 0 ? StopCause::kNoRecord : StopCause::kShortRecord;
  }
  return stop;
}

SectorState FileRead::StateOf(int k) const {
  if (k < sectorsRead) return SectorState::kRead;
  if (k > sectorsRead) return SectorState::kUnread;
  return stop.cause == StopCause::kShortRecord ? SectorState::kShort : SectorState::kMissing;
}

FileRead::Share FileRead::ShareOf(int k) const {
  const std::int64_t sectorBytes = row->layout.SectorBytes();
  const std::int64_t offset = std::max(row->offset, 0);
  const std::int64_t start = k * sectorBytes - offset;  // the file's byte at the sector's start
  const std::int64_t from = std::max<std::int64_t>(start, 0);
  const std::int64_t to = std::min<std::int64_t>(start + sectorBytes, length);
  Share share;
  share.from = static_cast<int>(from);
  share.at = static_cast<int>(from - start);
  share.length = static_cast<int>(std::max<std::int64_t>(to - from, 0));
  return share;
}

FileRead ReadDiskFile(D88Image& image, const DiskFile& file, unsigned char* buffer) {
  FileRead read;
  ReadInto(image, file, buffer, &read);
  return read;
}

FileRead ReadDiskFile(D88Image& image, const DiskFile& file) {
  FileRead read;
  read.bytes.resize(static_cast<std::size_t>(std::max(file.offset, 0)) +
                    static_cast<std::size_t>(std::max(file.size, 0)));
  ReadInto(image, file, read.bytes.data(), &read);
  read.bytes.resize(static_cast<std::size_t>(read.length));
  return read;
}
