#ifndef DIFF_DISK_ORDER_H_
#define DIFF_DISK_ORDER_H_

// Two images that hold the same disks in another order (a Disk B stored
// before its Disk A): found before the pairs by place would each differ.

#include <string>
#include <vector>

#include "compared_image.h"
#include "diskfiles/disk_files.h"

// Images of up to this many disks are matched by their records as well as
// by their bytes: each candidate is a whole comparison of two disks.
constexpr int kRecordsMatchedDisks = 8;

// Image 2's disk for each of image 1's, when both list the same number of
// disks (at least 2), each disk of image 1 holds the same bytes as one of
// image 2's (its header and tracks; or, for few disks, the same records and
// header fields as a pair compares them) and not all at their own places.
// Empty otherwise. Selects disks.
std::vector<int> FindDiskOrder(ComparedImage* images, const ByteMatch& match, bool ignoreHeader,
                               const FileTable& table);

// "the same disks in another order: image 1's 0, 1 are image 2's 1, 0".
std::string DiskOrderText(const std::vector<int>& order);

#endif  // DIFF_DISK_ORDER_H_
