/*
 * Maps a media byte to the table row saying where that media keeps its system sectors and
 * clusters, and turns cluster numbers into sector IDs. N88LayoutOfMedia is the way in; the layout
 * it returns works from its own fields and its MediaGeometry. No method here checks the range of a
 * cluster or sector number.
 */
#include "n88/layout.h"

#include "d88/d88_image.h"

namespace {

constexpr int kReserved1D[] = {36, 37};
constexpr int kReserved2D[] = {74, 75};
constexpr int kReserved2DD[] = {80};
constexpr int kReserved2HD[] = {0, 1, 70};

struct Entry {
  int mediaType;
  int systemCylinder, systemHead, directorySectors, idSector, firstFatSector;
  int clusterSectors, clusters;
  const int* reserved;
  int reservedCount;
};

constexpr Entry kEntries[] = {
    {D88Image::kMedia1D, 18, 0, 12, 13, 14, 8, 70, kReserved1D, 2},
    {D88Image::kMedia2D, 18, 1, 12, 13, 14, 8, 160, kReserved2D, 2},
    {D88Image::kMedia2DD, 40, 0, 12, 13, 14, 16, 160, kReserved2DD, 1},
    {D88Image::kMedia2HD, 35, 0, 22, 23, 24, 26, 154, kReserved2HD, 3},
};

// Built once, on the first call, and kept for the whole run, so a layout's address can stand for
// it: N88SameFileSystem compares the pointers.
const N88Layout* Layouts() {
  static const auto* layouts = [] {
    static N88Layout all[sizeof kEntries / sizeof kEntries[0]];
    int i = 0;
    for (const Entry& e : kEntries) {
      // Filled by position: the values must keep the order of N88Layout's fields.
      all[i++] = N88Layout{GeometryOfMedia(e.mediaType),
                           e.systemCylinder,
                           e.systemHead,
                           e.directorySectors,
                           e.idSector,
                           e.firstFatSector,
                           e.clusterSectors,
                           e.clusters,
                           e.reserved,
                           e.reservedCount};
    }
    return all;
  }();
  return layouts;
}

}  // namespace

const N88Layout* N88LayoutOfMedia(int mediaType) {
  const N88Layout* layouts = Layouts();
  for (std::size_t i = 0; i < sizeof kEntries / sizeof kEntries[0]; ++i) {
    if (layouts[i].geometry != nullptr && layouts[i].geometry->mediaType == mediaType) {
      return &layouts[i];
    }
  }
  return nullptr;
}

N88Sector N88Layout::SystemSector(int r) const {
  return {MediaGeometry::TrackIndex(systemCylinder, systemHead), systemCylinder, systemHead, r,
          kSizeCode};
}

// With 16 sectors a track, 2 heads and 8-sector clusters, cluster 75 is the second on physical
// track 37: C 18 H 1, R 9 to 16. A track must hold at least one whole cluster, or perTrack is 0
// and divides.
std::vector<N88Sector> N88Layout::ClusterSectors(int cluster) const {
  const int perTrack = geometry->sectors / clusterSectors;
  const int physical = cluster / perTrack;
  const int c = physical / geometry->heads;
  const int h = physical % geometry->heads;
  const int first = (cluster % perTrack) * clusterSectors + 1;
  std::vector<N88Sector> out;
  out.reserve(static_cast<std::size_t>(clusterSectors));
  for (int i = 0; i < clusterSectors; ++i) {
    out.push_back({MediaGeometry::TrackIndex(c, h), c, h, first + i, kSizeCode});
  }
  return out;
}

bool N88Layout::IsReserved(int cluster) const {
  for (int i = 0; i < reservedCount; ++i) {
    if (reserved[i] == cluster) return true;
  }
  return false;
}
