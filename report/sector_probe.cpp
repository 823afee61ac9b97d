/*
 * Words the reason for a track that starts past the disk's size; empty for other tracks.
 */
#include "report/sector_probe.h"

#include "d88/d88_image.h"
#include "report/text.h"

std::string WhyTrackIsAbsent(const D88Image& image, int track) {
  if (!image.IsTrackPastSize(track)) return "";
  return Format("track %d starts past the disk's size field (%d)", track, image.GetDiskSize());
}
