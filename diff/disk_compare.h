#ifndef DIFF_DISK_COMPARE_H_
#define DIFF_DISK_COMPARE_H_

// The comparison of disk `index` of one image with disk `index` of the other,
// for every index of a run.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "compared_image.h"
#include "diff_report.h"
#include "listing_store.h"
#include "track_compare.h"

class DiskComparer {
 public:
  DiskComparer(ComparedImage* images, const ByteMatch* match, const FileTable& table)
      : images_(images), match_(match), table_(table) {}

  // Selects disk `index` in both images and compares their headers, their
  // tracks record by record and, when both are Disk A, the five files as
  // d88cut would cut them (when both hold an N88-BASIC file system, its
  // files). Disks whose walks read the same bytes in both
  // images are found the same from their bytes, without comparing records.
  // `other`: image 2's disk paired with image 1's disk `index` (-1: the
  // same index).
  PairReport Compare(int index, int other = -1);

 private:
  // The disks' tracks start at the same places relative to their headers,
  // and every walk of image 1's tracks reads bytes that image 2 holds in the
  // same place: the body is the same. Counts the records on the way.
  bool SameBytes(PairReport* report);
  void CompareRecords(PairReport* report);
  // What each disk is, and its files: a table's disk, else its own file
  // system. `sameBytes`: both disks are the same bytes.
  void Recognise(PairReport* report, bool sameBytes);

  ComparedImage* images_;
  const ByteMatch* match_;
  const FileTable& table_;
  ListingBudget budget_;
  // Findings by the file offsets of a track's first record in either image:
  // tracks that start alike in both hold the same records.
  std::map<std::pair<std::int64_t, std::int64_t>, TrackFindings> byStarts_;
  // Pairs by where all their tracks start, in both images: a later pair
  // whose tracks all start alike takes the earlier one's findings.
  std::map<std::vector<std::int64_t>, PairReport> byTrackStarts_;
};

#endif  // DIFF_DISK_COMPARE_H_
