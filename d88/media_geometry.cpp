/*
 * Keeps one constant table of regular disk shapes, searched by media byte or handed out whole;
 * callers get pointers into it.
 */
#include "d88/media_geometry.h"

#include "d88/d88_image.h"

namespace {

// For 2HD, Bytes() gives 77 * 2 * 26 * 256 = 1025024.
constexpr MediaGeometry kGeometries[] = {
    {"1D", D88Image::kMedia1D, 35, 1, 16, 1},
    {"2D", D88Image::kMedia2D, 40, 2, 16, 1},
    {"2DD", D88Image::kMedia2DD, 80, 2, 16, 1},
    {"2HD", D88Image::kMedia2HD, 77, 2, 26, 1},
};

}  // namespace

const MediaGeometry* GeometryOfMedia(int mediaType) {
  for (const MediaGeometry& geometry : kGeometries) {
    if (geometry.mediaType == mediaType) return &geometry;
  }
  // kMedia1DD, for one, has no row and ends here.
  return nullptr;
}

const MediaGeometry* KnownGeometries(int* count) {
  *count = static_cast<int>(sizeof kGeometries / sizeof kGeometries[0]);
  return kGeometries;
}
