#ifndef TESTS_SUPPORT_N88_DISK_BUILDER_H_
#define TESTS_SUPPORT_N88_DISK_BUILDER_H_

// Builds synthetic disks that hold the N88-BASIC file system, over the image
// builder: a formatted disk of the media's shape (distinct bytes in every
// sector), a directory, three FAT copies, and files placed along the chains
// the test gives. It knows the format from its documented facts alone, so
// that a reader's mistake cannot be copied into what it is checked against,
// and it returns what it placed for the tests to compare.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/image_builder.h"

namespace d88test {

enum class N88Media { k1D, k2D, k2DD, k2HD };

// One media's layout, as the format documents it.
struct N88Shape {
  const char* name;
  std::uint8_t mediaType;  // the D88 header's media byte
  int cylinders;
  int heads;
  int sectorsPerTrack;
  int systemCylinder;
  int systemHead;
  int directorySectors;  // R 1 to this
  int idSector;
  int firstFatSector;  // three copies, R this, +1, +2
  int clusterSectors;
  int clusters;
  std::vector<int> reserved;  // clusters marked 0xFE
};

const N88Shape& ShapeOf(N88Media media);
// The four media, for tests that run on each.
const std::vector<N88Media>& AllN88Media();

// A sector's place: the D88 track table's index (2 x C + H) and its ID.
struct N88PlacedSector {
  int track;
  int c, h, r, n;
};

// A file as placed: its directory entry, its chain and the bytes the disk
// holds for it (its sectors, the last cluster to its FAT count).
struct N88PlacedFile {
  Bytes name;  // the entry's 9 bytes: 6 of name, 3 of extension
  std::uint8_t attribute = 0;
  int entry = 0;           // index in the directory
  std::vector<int> chain;  // clusters in order
  int lastSectors = 0;     // sectors used of the last cluster
  Bytes bytes;             // whole sectors
  std::vector<N88PlacedSector> sectors;
  // An ASCII save's text, before its 0x1A (empty for other types).
  Bytes text;
};

class N88DiskBuilder {
 public:
  // A formatted disk of `media`, every sector with distinct bytes from
  // `seed`; the directory never used (0xFF), every cluster free but the
  // reserved ones.
  N88DiskBuilder(N88Media media, int seed);

  const N88Shape& Shape() const { return shape_; }
  // Clusters free in the first FAT copy, in cluster order.
  std::vector<int> FreeClusters() const;
  // The sectors of cluster k, in order.
  std::vector<N88PlacedSector> ClusterSectors(int cluster) const;

  // Places `content` along `chain` under the 9-byte `name`: its bytes fill
  // the chain's sectors in order, the rest of its last sector 0x00; the last
  // cluster's FAT code counts the sectors used (content must end in the last
  // cluster). The entry goes into the next directory slot.
  N88PlacedFile AddFile(const Bytes& name, std::uint8_t attribute, const Bytes& content,
                        const std::vector<int>& chain);
  // An ASCII save of `text`: 0x1A after it unless it fills its last sector.
  N88PlacedFile AddAsciiFile(const Bytes& name, const std::string& text,
                             const std::vector<int>& chain);
  // A deleted entry (first byte 0x00) in the next slot; its chain in the FAT
  // stays free.
  void AddDeletedEntry(const Bytes& name, int startCluster);
  // Files of every type and size on random free clusters, chains fragmented
  // and out of order, names with katakana and bytes that need escaping,
  // deleted entries between them. Stops when the disk is full.
  void AddRandomFiles(std::mt19937& random, int count);

  const std::vector<N88PlacedFile>& Files() const { return files_; }

  // What a crafted fault edits before Build: the FAT copies (256 bytes
  // each), the directory's bytes (directorySectors x 256), its next slot.
  Bytes& Fat(int copy) { return fats_[static_cast<std::size_t>(copy)]; }
  Bytes& Directory() { return directory_; }
  int NextEntry() const { return nextEntry_; }
  void SetNextEntry(int entry) { nextEntry_ = entry; }

  // The disk with the directory and FATs written in; `shuffle` stores each
  // track's records in a random order, as some dumps do.
  Disk Build(bool shuffle = false, unsigned shuffleSeed = 1) const;
  // The system track's index in the track table.
  int SystemTrack() const;

 private:
  N88PlacedSector SectorOf(int physicalTrack, int r) const;
  void WriteEntry(int entry, const Bytes& name, std::uint8_t attribute, int start);

  const N88Shape& shape_;
  Disk disk_;
  std::vector<Bytes> fats_;
  Bytes directory_;
  int nextEntry_ = 0;
  std::vector<N88PlacedFile> files_;
};

// 6 + 3 bytes from a name and extension, padded with blanks.
Bytes N88Name(const std::string& name, const std::string& extension);

}  // namespace d88test

#endif  // TESTS_SUPPORT_N88_DISK_BUILDER_H_
