#ifndef TESTS_SUPPORT_N88_CRAFTED_DISKS_H_
#define TESTS_SUPPORT_N88_CRAFTED_DISKS_H_

// N88-BASIC disks with one fault each, for the reader's tests and the
// tools': three files A (entry 0, three clusters, machine code), B (entry 1,
// two clusters, tokenised) and C (entry 2, one cluster, ASCII), then the
// fault, with where it is and which files it breaks.

#include <vector>

#include "tests/support/n88_disk_builder.h"

namespace d88test {

enum class N88Craft {
  kNone,                    // the three files, whole
  kFatCopiesDiffer,         // the third copy frees A's first cluster
  kLoop,                    // A's last cluster leads back to its second
  kPastClusterCount,        // A's second cluster leads to the cluster count
  kStartPastClusterCount,   // B starts at 0xB0
  kIntoFree,                // B's first cluster leads into a free one
  kStartInFree,             // C starts in a free cluster
  kIntoReserved,            // A's first cluster leads into the last reserved one
  kLastCodeTooLarge,        // C's last code counts a sector more than a cluster has
  kStartIsLastCode,         // A starts at 0xC3
  kSharedCluster,           // B's first cluster leads into A's second
  kMissingSector,           // A's sixth sector is not on the disk
  kShortSector,             // B's last sector holds 128 bytes
  kEntryAfterEnd,           // a file LATE in entry 4, after the never-used entry 3
  kSameName,                // a second A.BIN in entry 3
  kNamesByCase,             // b.bas in entry 3
  kDirectorySectorMissing,  // the directory's first sector is not on the disk
};

struct N88CraftedDisk {
  const char* what = "";
  Disk disk;
  std::vector<N88PlacedFile> files;  // A, B and C as placed
  std::vector<int> broken;           // entries the fault leaves not whole
  // Where the fault is, as the reader should say it (-1: not part of it).
  int entry = -1;
  int otherEntry = -1;
  int cluster = -1;                       // the cluster a step leaves (-1: the start)
  int value = -1;                         // the FAT byte or start byte met
  N88PlacedSector sector{0, 0, 0, 0, 0};  // r 0: none
  int held = 0;
  int system = 0;  // the system track's index
};

N88CraftedDisk CraftN88Disk(N88Media media, N88Craft craft);
// Every fault above, kNone and kFatCopiesDiffer left out (one copy that
// differs from two is said for two pairs).
const std::vector<N88Craft>& OneFaultCrafts();

}  // namespace d88test

#endif  // TESTS_SUPPORT_N88_CRAFTED_DISKS_H_
