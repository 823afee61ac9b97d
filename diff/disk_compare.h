#ifndef DIFF_DISK_COMPARE_H_
#define DIFF_DISK_COMPARE_H_

// The comparison of disk `index` of one image with disk `index` of the other.

#include "compared_image.h"
#include "diff_report.h"

// Selects disk `index` in both images and compares their headers, their
// tracks record by record and, when both are Disk A, the five files as
// d88cut would cut them. `previous`, the pair compared last (or null), is
// taken again when both disks stand where its disks do.
PairReport CompareDisks(ComparedImage* images, int index, const PairReport* previous);

#endif  // DIFF_DISK_COMPARE_H_
