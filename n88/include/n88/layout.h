#ifndef N88_LAYOUT_H_
#define N88_LAYOUT_H_

// Where the N88-BASIC file system keeps its directory, its FAT copies and
// its clusters on each media it is written on. Clusters run along the
// physical tracks (cylinder x heads + head), so on the one-sided 1D media
// cluster k lies on cylinder k / 2, head 0.

#include <cstdint>
#include <vector>

#include "d88/media_geometry.h"

// A sector's place: the disk's track table index (2 x C + H) and its ID.
struct N88Sector {
  int track = 0;
  int c = 0, h = 0, r = 0, n = 0;
  bool operator==(const N88Sector& o) const {
    return track == o.track && c == o.c && h == o.h && r == o.r && n == o.n;
  }
};

struct N88Layout {
  const MediaGeometry* geometry;
  int systemCylinder;
  int systemHead;
  int directorySectors;  // R 1 to this, 16 entries each
  int idSector;
  int firstFatSector;  // the copies at R this, this + 1, this + 2
  int clusterSectors;
  int clusters;
  const int* reserved;  // clusters the FAT marks reserved
  int reservedCount;

  static constexpr int kFatCopies = 3;
  static constexpr int kSectorBytes = 256;
  static constexpr int kSizeCode = 1;
  static constexpr int kEntryBytes = 16;

  // A sector of the system track.
  N88Sector SystemSector(int r) const;
  // The sectors of cluster k (0 <= k < clusters), in order.
  std::vector<N88Sector> ClusterSectors(int cluster) const;
  int DirectoryEntries() const { return directorySectors * (kSectorBytes / kEntryBytes); }
  bool IsReserved(int cluster) const;
};

// The layout of the media the D88 header's byte `mediaType` names, or
// nullptr for a media the file system is not written on.
const N88Layout* N88LayoutOfMedia(int mediaType);

#endif  // N88_LAYOUT_H_
