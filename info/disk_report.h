#ifndef INFO_DISK_REPORT_H_
#define INFO_DISK_REPORT_H_

// What d88info finds in one disk of the image.

#include "report.h"

class D88Image;

// Selects disk `index` of the open image, whose bytes are `file`, and reads
// everything about it: its header, recognition as d88cut judges it, the cut
// rows of a Disk A, the runs of bytes to hash (not hashed yet), its marked
// records, and with `withTracks` a report per present track. Every track is
// listed once.
DiskReport ReadDiskReport(D88Image& image, ByteView file,
                          int index, bool withTracks);

#endif  // INFO_DISK_REPORT_H_
