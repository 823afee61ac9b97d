/*
 * Builds the text block for one disk by asking the image a series of questions and appending a
 * line for each answer. DescribeDisk drives it: it selects the disk, which the helpers then read
 * through the same image without naming it again. Recognition hands back both a text and a kind,
 * and the kind decides whether cut rows follow.
 */
#include "disk_summary.h"

#include "cut_rows.h"
#include "d88/d88_image.h"
#include "gamedisk/recognition.h"
#include "media_type.h"
#include "text.h"
#include "track_listing.h"
#include "track_report.h"

namespace {

constexpr int kIdBytes = 4;  // one C, H, R, N entry of the ID listing

// A track counts once it yields one whole ID entry, so a track slot without a sector record adds
// nothing.
int TracksPresent(D88Image& image) {
  unsigned char id[kIdBytes];
  int present = 0;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    if (image.ReadTrackIds(track, id, kIdBytes) == kIdBytes) ++present;
  }
  return present;
}

// Why a disk is not recognised, for a disk whose identification sector was
// not delivered whole: asks for that sector on its own.
std::string WhyNoIdentificationSector(D88Image& image) {
  unsigned char sector[kIdSectorLength];
  const SectorAddress& at = kIdSector;
  const int got = image.ReadSector(at.track, at.c, at.h, at.r, kIdSizeCode,
                                   sector, kIdSectorLength);
  if (got == 0) {
    return Format("track %d has no sector C %d H %d R %d N %d", at.track, at.c,
                  at.h, at.r, kIdSizeCode);
  }
  return Format("track %d R %d holds only %d of %d bytes", at.track, at.r, got,
                kIdSectorLength);
}

// Sets `kind` on every path, since the caller reads it afterwards. A sector cut short is reported
// ahead of a missing signature, because its bytes cannot settle the question.
std::string Recognition(D88Image& image, DiskKind* kind) {
  unsigned char sector[kIdSectorLength];
  const int delivered = ReadIdentificationSector(image, sector);
  *kind = IdentifyDisk(sector, delivered);
  switch (*kind) {
    case DiskKind::kDiskA:
      return "Disk A";
    case DiskKind::kDiskB:
      return "Disk B";
    case DiskKind::kUnknown:
      break;
  }
  if (delivered != kIdSectorLength)
    return "no (" + WhyNoIdentificationSector(image) + ")";
  return "no (track 0 R 3 starts with neither the Disk A signature nor the "
         "Disk B banner)";
}

std::string DescribeTracks(D88Image& image) {
  const int usualN = UsualSizeCode(image);
  // A negative size code means there is no usual size to compare with, so even the heading is
  // dropped.
  if (usualN < 0) return "";
  std::string out = Format("  tracks, usual size N %d:\n", usualN);
  out += kTrackColumns;
  TrackListing listing;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    if (ReadTrackListing(image, track, &listing))
      out += DescribeTrack(track, listing, usualN);
  }
  return out;
}

}  // namespace

std::string DescribeDisk(D88Image& image, int index, bool withTracks) {
  std::string out = Format("\ndisk %d\n", index);
  // Selection has to come first: every later call works on the selected disk. On failure the block
  // ends after this one line.
  if (!image.SelectDisk(index)) return out + "  its header cannot be read\n";
  const int offset = image.GetDiskOffset();
  const int size = image.GetDiskSize();
  // Offset and size appear in both bases: 4096 prints as "4096 (0x1000)".
  out += Format("  offset:     %d (0x%X)\n", offset,
                static_cast<unsigned>(offset));
  out += "  name:       \"" + EscapeBytes(image.GetDiskName()) + "\"\n";
  out += "  media:      " + MediaTypeText(image.GetMediaType()) + "\n";
  out += Format("  size:       %d (0x%X)\n", size, static_cast<unsigned>(size));
  out += Format("  tracks:     %d present\n", TracksPresent(image));
  DiskKind kind = DiskKind::kUnknown;
  out += "  recognised: " + Recognition(image, &kind) + "\n";
  if (kind == DiskKind::kDiskA) {
    out += "  cut rows, as d88cut reads them:\n" + DescribeCutRows(image);
  }
  if (withTracks) out += DescribeTracks(image);
  return out;
}
