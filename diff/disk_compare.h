#ifndef DIFF_DISK_COMPARE_H_
#define DIFF_DISK_COMPARE_H_

// The comparison of disk `index` of one image with disk `index` of the other,
// for every index of a run.

#include <cstdint>
#include <map>
#include <vector>

#include "compared_image.h"
#include "diff_report.h"

class DiskComparer {
 public:
  explicit DiskComparer(ComparedImage* images) : images_(images) {}

  // Selects disk `index` in both images and compares their headers, their
  // tracks record by record and, when both are Disk A, the five files as
  // d88cut would cut them.
  PairReport Compare(int index);

 private:
  // Reports kept for their tracks' places: whatever disks lead to tracks
  // that start where an earlier pair's do hold the same records, as crafted
  // images arrange, and take that pair's findings instead of a second walk.
  // A report listing more differing records than this is not kept.
  static constexpr std::size_t kKeptSectors = 65536;

  ComparedImage* images_;
  std::map<std::vector<std::int64_t>, PairReport> byTrackStarts_;
};

#endif  // DIFF_DISK_COMPARE_H_
