/*
 * Tells the game's two disks apart by comparing the first bytes of one sector.
 * IdentifySelectedDisk reads that sector and passes the buffer and the delivered count to
 * IdentifyDisk; FindDiskAs repeats this for each disk, changing the image's selection.
 */
#include "gamedisk/recognition.h"

#include <cstring>

#include "d88/d88_image.h"
#include "gamedisk/cut_table.h"

namespace {

constexpr unsigned char kDiskASignature[] = {0x3E, 0x03, 0xD3, 0xE6};

// ASCII up to the blank after "PC-8801", then JIS X 0201 half-width katakana.
// Compared without a terminating NUL.
constexpr char kDiskBBannerText[] =
    "*** [VERDANT LANTERNS] PC-8801 "
    "\xca\x20\xba\xc9\x20\xc3\xde\xa8\xbd\xb8\xc3\xde\xca\x20\xb7\xc4\xde\xb3"
    "\x20\xc3\xde\xb7\xcf\xbe\xdd\xa1\x20\x20\xb1\xbc\xb6\xd7\xbd\xde\xa1\x20"
    "\x2a\x2a\x2a\x2a";
// sizeof counts the terminating NUL, which is not on the disk.
constexpr int kDiskBBannerLength = sizeof kDiskBBannerText - 1;
static_assert(kDiskBBannerLength == 71, "banner is 71 bytes");

}  // namespace

int ReadIdentificationSector(D88Image& image, unsigned char* buffer) {
  image.SetSectorRange(kCutFirstSector, kCutLastSector);
  return image.ReadSectors(kIdSector.track, kIdSector.c, kIdSector.h,
                           kIdSector.r, kIdSizeCode, buffer, kIdSectorLength);
}

DiskKind IdentifySelectedDisk(D88Image& image) {
  unsigned char sector[kIdSectorLength];
  // The buffer starts uninitialised; IdentifyDisk looks at the count before it touches a byte.
  return IdentifyDisk(sector, ReadIdentificationSector(image, sector));
}

std::vector<int> FindDiskAs(D88Image& image) {
  std::vector<int> found;
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    // A disk that cannot be selected is skipped before the read, so the disk selected earlier is
    // not judged in its place.
    if (image.SelectDisk(i) && IdentifySelectedDisk(image) == DiskKind::kDiskA) {
      found.push_back(i);
    }
  }
  return found;
}

DiskKind IdentifyDisk(const unsigned char* sector, int delivered) {
  if (delivered != kIdSectorLength) return DiskKind::kUnknown;
  if (std::memcmp(sector, kDiskASignature, sizeof kDiskASignature) == 0) {
    return DiskKind::kDiskA;
  }
  if (std::memcmp(sector, kDiskBBannerText, kDiskBBannerLength) == 0) {
    return DiskKind::kDiskB;
  }
  return DiskKind::kUnknown;
}
