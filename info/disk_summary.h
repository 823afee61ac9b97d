#ifndef INFO_DISK_SUMMARY_H_
#define INFO_DISK_SUMMARY_H_

// The block d88info prints for one disk of the image.

#include <string>

class D88Image;

// Selects disk `index` of the open image and describes it: offset, name,
// media type, size, tracks present, recognition as d88cut judges it, the cut
// rows of a Disk A, and with `withTracks` one line per present track.
std::string DescribeDisk(D88Image& image, int index, bool withTracks);

#endif  // INFO_DISK_SUMMARY_H_
