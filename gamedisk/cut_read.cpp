#include "gamedisk/cut_read.h"

#include "d88/d88_image.h"

SectorAddress CutRowStart(const CutEntry& row) {
  return {row.track, row.track >> 1, row.track & 1, row.sector};
}

SectorAddress CutRowSector(const CutEntry& row, int k) {
  // Stepped exactly as ReadSectors moves on, so that the two never disagree,
  // also for a start sector outside the side's range.
  SectorAddress at = CutRowStart(row);
  for (int i = 0; i < k; ++i) {
    if (at.r == kCutLastSector) {
      ++at.track;
      if (at.h == 0) {
        at.h = 1;
      } else {
        at.h = 0;
        ++at.c;
      }
      at.r = kCutFirstSector;
    } else {
      ++at.r;
    }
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
