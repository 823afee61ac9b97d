#include "sector_probe.h"

#include <vector>

#include "d88/d88_image.h"
#include "text.h"

int SectorBytesHeld(D88Image& image, const SectorAddress& at, int sizeCode, int length) {
  std::vector<unsigned char> sector(static_cast<std::size_t>(length > 0 ? length : 0));
  // ReadSector delivers 0 bytes both for no record and for an empty one; only
  // a found record fills in its header.
  SectorRecordHeader matched{};
  matched.c = -1;
  const int got =
      image.ReadSector(at.track, at.c, at.h, at.r, sizeCode, sector.data(), length, &matched);
  return matched.c < 0 ? -1 : got;
}

std::string WhyTrackIsAbsent(const D88Image& image, int track) {
  if (!image.IsTrackPastSize(track)) return "";
  return Format("track %d starts past the disk's size field (%d)", track, image.GetDiskSize());
}
