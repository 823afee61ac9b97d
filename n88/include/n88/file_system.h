#ifndef N88_FILE_SYSTEM_H_
#define N88_FILE_SYSTEM_H_

// The N88-BASIC file system of a disk as a value: whether the disk holds it,
// its directory's files with their chains and sectors, and every fault found
// on the way. A fault is said, never repaired: the first FAT copy is used as
// the machine uses it, and a file whose chain is not whole is listed as such
// so that no tool writes a wrong file for it.

#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "n88/layout.h"

// Why a disk is taken as holding no file system.
enum class N88Absence {
  kNone,             // it holds one
  kMedia,            // its media byte names no media the file system is on
  kGeometry,         // its system track holds sectors of another shape
  kFatSector,        // a FAT copy's sector is missing or short
  kReservedCluster,  // a reserved cluster does not read 0xFE in the first copy
};

enum class N88FaultKind {
  kFatCopiesDiffer,   // copies copyA and copyB, at `clusters`
  kDirectorySector,   // a directory sector missing or short; the listing stops there
  kEntryAfterEnd,     // a used entry after the never-used one that ends the directory
  kStartIsLastCode,   // the entry's start cluster byte `value` is a last code
  kPastClusterCount,  // `value` at `cluster` (-1: the start byte) names no cluster
  kIntoFree,          // the chain goes from `cluster` (-1: the start) into free `value`
  kIntoReserved,      // ... into reserved `value`
  kLoop,              // the chain comes back to `value` from `cluster`
  kLastCodeTooLarge,  // `cluster`'s last code `value` counts more sectors than it has
  kSharedCluster,     // entries `entry` and `otherEntry` both pass through `cluster`
  kSectorMissing,     // `sector` of the file is not on the disk
  kSectorShort,       // `sector` holds `held` bytes, fewer than 256
  kSameHostName,      // entries `entry` and `otherEntry` have one host name
};

struct N88Fault {
  N88FaultKind kind;
  int entry = -1;  // directory index of the file concerned
  int otherEntry = -1;
  int cluster = -1;
  int value = -1;  // a FAT byte or a start cluster byte
  int copyA = -1;  // FAT copies, 0 to 2
  int copyB = -1;
  std::vector<int> clusters;
  N88Sector sector;
  int held = 0;
  std::string hostName;  // of an entry after the directory's end, which no file lists
};

struct N88File {
  int entry = 0;               // index in the directory
  unsigned char name[9] = {};  // name 6 bytes and extension 3, as stored
  std::string hostName;        // N88HostName of those bytes
  int attribute = 0;
  int startCluster = 0;    // the entry's byte
  std::vector<int> chain;  // clusters followed, up to a fault
  int lastSectors = 0;     // sectors of the last cluster used, by its FAT code
  // The file's sectors in order, the last cluster to its FAT count; when the
  // chain is not whole, the sectors of the clusters up to its fault.
  std::vector<N88Sector> sectors;
  // Every cluster reached and the last one's code read, no fault on the way,
  // every sector there whole, no cluster shared with another file.
  bool whole = false;

  int ClusterCount() const { return static_cast<int>(chain.size()); }
  std::int64_t Size() const {
    return static_cast<std::int64_t>(sectors.size()) * N88Layout::kSectorBytes;
  }
};

struct N88FileSystem {
  N88Absence absence = N88Absence::kMedia;
  const N88Layout* layout = nullptr;  // set when the media is one of the four
  std::vector<N88File> files;         // live entries in directory order
  std::vector<N88Fault> faults;       // in the order found
  int deletedEntries = 0;
  std::vector<unsigned char> fat;  // the copy used, one byte per cluster

  bool Present() const { return absence == N88Absence::kNone; }
};

// FAT byte values.
constexpr int kN88Free = 0xFF;
constexpr int kN88Reserved = 0xFE;
constexpr int kN88LastCode = 0xC0;  // + sectors of the last cluster used
// A directory entry's first byte.
constexpr int kN88Deleted = 0x00;
constexpr int kN88NeverUsed = 0xFF;

// The file system of the disk selected in `image`.
N88FileSystem ReadN88FileSystem(D88Image& image);

#endif  // N88_FILE_SYSTEM_H_
