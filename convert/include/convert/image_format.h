#ifndef CONVERT_IMAGE_FORMAT_H_
#define CONVERT_IMAGE_FORMAT_H_

// The image formats a conversion reads and writes, told by a file name's
// extension in any letter case.

#include "d88/media_geometry.h"

enum class ImageFormat { kNone, kD88, kRaw, kHfe };

struct FormatOfName {
  ImageFormat format = ImageFormat::kNone;
  // For kRaw: the shape of the media the extension names (.2d, .2dd, .2hd).
  const MediaGeometry* geometry = nullptr;
};

// The format of the file named `name` (a path; its last extension counts).
FormatOfName FormatOf(const char* name);

#endif  // CONVERT_IMAGE_FORMAT_H_
