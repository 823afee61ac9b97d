#ifndef DIFF_FILE_COMPARE_H_
#define DIFF_FILE_COMPARE_H_

// The five files of two Disk A as d88cut would cut them, and the files of
// two disks' N88-BASIC file systems.

#include <vector>

#include "diff_report.h"

// Row k of each side's cut rows (as ReadCutRows reads them) against the other
// side's: the differing bytes among those both write, and the sectors that
// hold them.
std::vector<FileDiff> CompareFiles(std::vector<CutRowReport> (&rows)[kSides]);

// The files of the two file systems, each side's `rows` read along its
// files: a file of image 1 meets the file of image 2 with its host name (the
// n-th of a name the n-th), and is compared when its chain is whole in both.
// Image 1's files in directory order, then those only in image 2.
std::vector<FileDiff> CompareFileSystemFiles(const FilesOfDisk* (&disks)[kSides],
                                             std::vector<CutRowReport> (&rows)[kSides]);

// The files of one file system that both images hold the same: each the
// same, or not whole in both.
std::vector<FileDiff> SameFileSystemFiles(const FilesOfDisk& disk,
                                          std::vector<CutRowReport> rows);

#endif  // DIFF_FILE_COMPARE_H_
