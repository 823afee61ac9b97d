#ifndef DISKFILES_SECTOR_ADDRESS_H_
#define DISKFILES_SECTOR_ADDRESS_H_

#include <string>

// A sector's place as a disk's files are read: the logical track and the
// C, H, R the lookup compares (the size code is the file's).
struct SectorAddress {
  int track;
  int c;
  int h;
  int r;
};

// The address as every tool names it: "track 68 R 3 (C 34 H 0)".
std::string SectorAddressText(const SectorAddress& at);

#endif  // DISKFILES_SECTOR_ADDRESS_H_
