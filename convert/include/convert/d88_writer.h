#ifndef CONVERT_D88_WRITER_H_
#define CONVERT_D88_WRITER_H_

// A D88 image of one disk: its 688-byte header (the name, the reserved
// bytes, the protection and media as stored; the size and track table made
// anew), then its tracks in order, each record's header and data as read.

#include <vector>

#include "convert/convert_problem.h"
#include "convert/disk_view.h"

class D88Image;

// Appends the image of the selected disk of `image`, viewed as `view`, to
// `out`; false with kTooLarge when it would not fit a disk's 32-bit size.
bool WriteD88Disk(const D88Image& image, const DiskView& view, std::vector<unsigned char>* out,
                  ConvertProblem* problem);

#endif  // CONVERT_D88_WRITER_H_
