#include "gamedisk/cut_read.h"

#include "d88/d88_image.h"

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

int ReadCutRow(D88Image& image, const CutEntry& row, unsigned char* buffer,
               std::vector<SectorRecordHeader>* matched) {
  const SectorAddress at = CutRowStart(row);
  image.SetSectorRange(kCutFirstSector, kCutLastSector);
  if (matched != nullptr) matched->clear();
  return image.ReadSectors(at.track, at.c, at.h, at.r, kCutSizeCode, buffer,
                           row.size, matched);
}

int SectorsDelivered(int bytesRead) {
  return (bytesRead + kCutSectorBytes - 1) / kCutSectorBytes;
}
