#ifndef GAMEDISK_RECOGNITION_H_
#define GAMEDISK_RECOGNITION_H_

// Recognition of the game's two disks by the start of sector 3 of track 0.

#include <vector>

#include "diskfiles/sector_address.h"

class D88Image;

enum class DiskKind { kUnknown, kDiskA, kDiskB };

// The identification sector: logical track 0, C 0, H 0, R 3, N 1.
constexpr SectorAddress kIdSector = {0, 0, 0, 3};
constexpr int kIdSizeCode = 1;
constexpr int kIdSectorLength = 128 << kIdSizeCode;

// Reads the selected disk's identification sector into `buffer` (at least
// kIdSectorLength bytes) with the sector range of Disk A's files.
// Returns the bytes delivered as whole; only kIdSectorLength counts as read.
int ReadIdentificationSector(D88Image& image, unsigned char* buffer);

// Judges the identification sector. Unless `delivered` is the whole sector the
// disk is unknown: bytes an earlier read left in the buffer must never make a
// disk Disk A.
DiskKind IdentifyDisk(const unsigned char* sector, int delivered);

// Reads and judges the selected disk's identification sector.
DiskKind IdentifySelectedDisk(D88Image& image);

// The indexes of the image's disks that are recognised as Disk A, in
// directory order. Leaves the last disk selected.
std::vector<int> FindDiskAs(D88Image& image);

#endif  // GAMEDISK_RECOGNITION_H_
