/*
 * Tells the two disks apart by comparing one sector with the signatures in GameTable; a sector
 * that matches neither leaves the disk unknown.
 */
#include "gamedisk/recognition.h"

#include "d88/d88_image.h"
#include "diskfiles/recognise.h"
#include "gamedisk/game_table.h"

int ReadIdentificationSector(D88Image& image, unsigned char* buffer) {
  return ReadMatchSector(image, GameDiskA(), buffer);
}

DiskKind IdentifySelectedDisk(D88Image& image) {
  unsigned char sector[kIdSectorLength];
  // The read is complete before IdentifyDisk starts, whichever argument is evaluated first,
  // because `sector` passes only a pointer to the buffer.
  return IdentifyDisk(sector, ReadIdentificationSector(image, sector));
}

std::vector<int> FindDiskAs(D88Image& image) {
  std::vector<int> found;
  for (const FoundDisk& disk : FindDisksWithFiles(image, GameTable())) found.push_back(disk.index);
  return found;
}

DiskKind IdentifyDisk(const unsigned char* sector, int delivered) {
  // Both disks are told apart by the one identification sector.
  const FileTable& table = GameTable();
  if (SectorMatches(table.disks[0].match, sector, delivered)) return DiskKind::kDiskA;
  if (SectorMatches(table.disks[1].match, sector, delivered)) return DiskKind::kDiskB;
  return DiskKind::kUnknown;
}
