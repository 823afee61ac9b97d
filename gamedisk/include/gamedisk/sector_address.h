#ifndef GAMEDISK_SECTOR_ADDRESS_H_
#define GAMEDISK_SECTOR_ADDRESS_H_

// A sector's place as this game's disks are read: the logical track and the
// C, H, R the lookup compares (the size code is the cut table's).
struct SectorAddress {
  int track;
  int c;
  int h;
  int r;
};

#endif  // GAMEDISK_SECTOR_ADDRESS_H_
