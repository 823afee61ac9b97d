#ifndef DIFF_FILE_COMPARE_H_
#define DIFF_FILE_COMPARE_H_

// The five files of two Disk A as d88cut would cut them.

#include <vector>

#include "diff_report.h"

// Row k of each side's cut rows (as ReadCutRows reads them) against the other
// side's: the differing bytes among those both write, and the sectors that
// hold them.
std::vector<FileDiff> CompareFiles(std::vector<CutRowReport> (&rows)[kSides]);

#endif  // DIFF_FILE_COMPARE_H_
