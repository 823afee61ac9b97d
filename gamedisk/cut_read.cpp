#include "gamedisk/cut_read.h"

#include <algorithm>

#include "d88/d88_image.h"

namespace {

// The read into `buffer`, all of `read` but its bytes.
void ReadInto(D88Image& image, const CutEntry& row, unsigned char* buffer, CutRowRead* read) {
  read->row = &row;
  const int size = std::max(row.size, 0);
  read->sectorsAsked = (size + kCutSectorBytes - 1) / kCutSectorBytes;
  const SectorAddress at = CutRowStart(row);
  image.SetSectorRange(kCutFirstSector, kCutLastSector);
  const int got = image.ReadSectors(at.track, at.c, at.h, at.r, kCutSizeCode, buffer, size,
                                    &read->matched);
  // As d88cut writes it: the whole steps the read counted, none for a row
  // whose first sector could not be read whole.
  read->length = std::min(std::max(got, 0), size);
  // A row whose size is not a multiple of a sector ends in a shorter step.
  read->sectorsRead =
      read->length == size ? read->sectorsAsked : read->length / kCutSectorBytes;
  // A lookup that delivered too little ended the read: its record is not the file's.
  if (read->matched.size() > static_cast<std::size_t>(read->sectorsRead)) {
    read->matched.resize(static_cast<std::size_t>(read->sectorsRead));
  }
  if (read->sectorsRead < read->sectorsAsked) {
    read->stop = WhyReadStops(image, read->Sector(read->sectorsRead), kCutSizeCode,
                              kCutSectorBytes);
  }
}

}  // namespace

SectorAddress CutRowStart(const CutEntry& row) {
  return {row.track, row.track >> 1, row.track & 1, row.sector};
}

SectorAddress CutRowSector(const CutEntry& row, int k) {
  // Stepped by the reader's own rule, as ReadSectors moves on, also for a
  // start sector outside the side's range.
  SectorAddress at = CutRowStart(row);
  for (int i = 0; i < k; ++i) {
    D88Image::NextSector(kCutFirstSector, kCutLastSector, at.track, at.c, at.h, at.r);
  }
  return at;
}

ReadStop WhyReadStops(D88Image& image, const SectorAddress& at, int sizeCode, int length) {
  ReadStop stop;
  stop.at = at;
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

SectorState CutRowRead::StateOf(int k) const {
  if (k < sectorsRead) return SectorState::kRead;
  if (k > sectorsRead) return SectorState::kUnread;
  return stop.cause == StopCause::kShortRecord ? SectorState::kShort : SectorState::kMissing;
}

CutRowRead ReadCutRow(D88Image& image, const CutEntry& row, unsigned char* buffer) {
  CutRowRead read;
  ReadInto(image, row, buffer, &read);
  read.bytes.assign(buffer, buffer + read.length);
  return read;
}

CutRowRead ReadCutRow(D88Image& image, const CutEntry& row) {
  CutRowRead read;
  read.bytes.resize(static_cast<std::size_t>(std::max(row.size, 0)));
  ReadInto(image, row, read.bytes.data(), &read);
  read.bytes.resize(static_cast<std::size_t>(read.length));
  return read;
}
