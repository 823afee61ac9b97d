/*
 * Finds which disk of a file table an image's disk is, by reading one sector and comparing it with
 * the table's match. FindDisksWithFiles selects each disk in turn, and the other functions work on
 * whichever disk is selected.
 */
#include "diskfiles/recognise.h"

#include "d88/d88_image.h"

// Sets the image's sector range from the layout before reading, and leaves it set afterwards.
int ReadMatchSector(D88Image& image, const DiskFiles& disk, unsigned char* buffer) {
  const DiskMatch& match = disk.match;
  image.SetSectorRange(disk.layout.first, disk.layout.last);
  return image.ReadSectors(match.at.track, match.at.c, match.at.h, match.at.r, match.sizeCode,
                           buffer, match.SectorBytes());
}

bool Recognises(D88Image& image, const DiskFiles& disk) {
  if (!disk.recognisable) return false;
  std::vector<unsigned char> sector(static_cast<std::size_t>(disk.match.SectorBytes()));
  return SectorMatches(disk.match, sector.data(), ReadMatchSector(image, disk, sector.data()));
}

// The first match in table order wins. The pointer points into `table`, which must outlive it.
const DiskFiles* RecogniseSelectedDisk(D88Image& image, const FileTable& table) {
  for (const DiskFiles& disk : table.disks) {
    if (Recognises(image, disk)) return &disk;
  }
  return nullptr;
}

// Recognised disks without files are left out. The image's disk selection is moved and not
// restored.
std::vector<FoundDisk> FindDisksWithFiles(D88Image& image, const FileTable& table) {
  std::vector<FoundDisk> found;
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    if (!image.SelectDisk(i)) continue;
    const DiskFiles* disk = RecogniseSelectedDisk(image, table);
    if (disk != nullptr && !disk->files.empty()) found.push_back({i, disk});
  }
  return found;
}
