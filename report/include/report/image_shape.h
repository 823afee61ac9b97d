#ifndef REPORT_IMAGE_SHAPE_H_
#define REPORT_IMAGE_SHAPE_H_

// Whether a file looks like a D88 image at all, so that the report tools can
// say so once instead of listing a text file or an archive as a disk of a
// billion bytes with a garbage name.

#include <cstdint>
#include <string>

#include "d88/d88_image.h"

// Why the open `image`, `fileSize` bytes, does not look like a D88 image, as
// the text of a note ("the file does not look like a D88 image: ..."); empty
// when it does. It does not when it holds no whole disk header, or when its
// first disk's size field or track table is impossible for the file's length
// while no track starts where a track table ends, as the first track of every
// D88 image does (right after its 164 entries, or after fewer); never when a
// disk of it is a Disk A, which d88cut cuts from. Selects disk 0.
std::string NotD88Note(D88Image& image, std::int64_t fileSize);

#endif  // REPORT_IMAGE_SHAPE_H_
