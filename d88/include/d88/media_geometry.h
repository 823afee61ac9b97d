#ifndef D88_MEDIA_GEOMETRY_H_
#define D88_MEDIA_GEOMETRY_H_

// The regular shapes of the media a D88 header names: how many cylinders,
// heads and sectors a disk of that media holds when it is formatted as the
// machine formats it, with sectors numbered 1 up and all of one size code.
// A disk's tracks are indexed 2 x cylinder + head in its track table on
// every media, one-sided ones included.

#include <cstdint>

struct MediaGeometry {
  const char* name;  // "1D", "2D", "2DD", "2HD"
  int mediaType;     // the header's media byte
  int cylinders;
  int heads;
  int sectors;       // per track side, numbered 1 to sectors
  int sizeCode;      // every sector 128 << sizeCode bytes

  int SectorBytes() const { return 128 << sizeCode; }
  // Bytes of every sector of every side, as a raw image stores them.
  std::int64_t Bytes() const {
    return std::int64_t{cylinders} * heads * sectors * SectorBytes();
  }
  // The track table's index for cylinder c, head h.
  static int TrackIndex(int c, int h) { return 2 * c + h; }
};

// The geometry of media byte `mediaType`, or nullptr when it has none here.
const MediaGeometry* GeometryOfMedia(int mediaType);

// The geometries known, for tools that choose one by name or size.
const MediaGeometry* KnownGeometries(int* count);

#endif  // D88_MEDIA_GEOMETRY_H_
