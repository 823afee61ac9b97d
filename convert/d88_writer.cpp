/*
 * Appends the selected disk to a buffer as a D88 image of its own. The start of its header and its
 * records are copied as they stand, while the disk size and track table are written anew, because
 * the records are packed without the gaps the source may have had.
 */
#include "convert/d88_writer.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "d88/d88_image.h"

namespace {

// Low byte first: 0x2B0 is stored as B0 02 00 00.
void PutLE32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

bool WriteD88Disk(const D88Image& image, const DiskView& view, std::vector<unsigned char>* out,
                  ConvertProblem* problem) {
  std::int64_t size = D88Image::kHeaderSize;
  for (const TrackView& track : view.tracks) {
    for (const TrackRecord& record : track.records) size += D88Image::kRecordHeaderSize + record.held;
  }
  // Tested before the buffer is touched, so a refusal leaves it as it was.
  if (size > std::numeric_limits<std::int32_t>::max()) {
    problem->fault = ConvertFault::kTooLarge;
    problem->value = std::numeric_limits<std::int32_t>::max();
    return false;
  }
  const std::size_t begin = out->size();
  // Zeros matter for the track table: a track without records is skipped below and keeps offset 0.
  out->resize(begin + D88Image::kHeaderSize, 0);
  const unsigned char* bytes = nullptr;
  std::int64_t imageSize = 0;
  if (image.GetImageBytes(&bytes, &imageSize) && image.GetDiskOffset() >= 0) {
    std::memcpy(out->data() + begin, bytes + image.GetDiskOffset(), D88Image::kDiskSizeOffset);
  }
  PutLE32(out->data() + begin + D88Image::kDiskSizeOffset, static_cast<std::uint32_t>(size));
  for (int index = 0; index < static_cast<int>(view.tracks.size()); ++index) {
    const TrackView& track = view.tracks[index];
    if (track.records.empty()) continue;
    // Offsets count from this disk's header, not from the buffer's start, and must be taken before
    // the track's records are appended.
    PutLE32(out->data() + begin + D88Image::kTrackTableOffset + D88Image::kTrackEntrySize * index,
            static_cast<std::uint32_t>(out->size() - begin));
    for (const TrackRecord& record : track.records) {
      const unsigned char* header = bytes + record.headerOffset;
      out->insert(out->end(), header, header + D88Image::kRecordHeaderSize);
      out->insert(out->end(), record.data, record.data + record.held);
    }
  }
  return true;
}
