#ifndef CONVERT_RAW_IMAGE_H_
#define CONVERT_RAW_IMAGE_H_

// A raw sector image: the bytes of every sector of a regular disk and
// nothing else, in track order (C 0 H 0 R 1 up, C 0 H 1, C 1 H 0, ...).
// It keeps no ID, mark or density, so only a disk that needs none of them
// becomes one.

#include <cstdint>
#include <vector>

#include "convert/convert_problem.h"
#include "convert/disk_view.h"
#include "d88/media_geometry.h"

// True when `view` is a regular disk of `geometry`: its media, every track
// of the geometry present and no other, each holding R 1 to the last once
// with its own C and H, the geometry's size code and data length, status 0,
// no deleted mark and the first record's density. Otherwise false with the
// first track and record that is not, in track order, and why.
bool IsRegularDisk(const DiskView& view, const MediaGeometry& geometry, ConvertProblem* problem);

// Appends the raw image of `view`, which IsRegularDisk passed, to `out`.
void WriteRaw(const DiskView& view, const MediaGeometry& geometry, std::vector<unsigned char>* out);

// Appends a D88 image of one disk of `geometry` holding the raw image at
// `raw` (geometry.Bytes() bytes): no name, writable, every record read
// cleanly, in double density.
void D88FromRaw(const unsigned char* raw, const MediaGeometry& geometry,
                std::vector<unsigned char>* out);

#endif  // CONVERT_RAW_IMAGE_H_
