#ifndef N88_FAULT_TEXT_H_
#define N88_FAULT_TEXT_H_

// The words for a file system's faults and for a disk without one, as the
// tools say them. Files are named by their host names.

#include <string>

#include "n88/file_system.h"

// One line, no newline: "FAT copies 1 and 2 differ at clusters 5, 9 (copy 1
// is used)", "GAME.BAS: the chain loops: cluster 7 leads back to cluster 3".
std::string N88FaultText(const N88Fault& fault, const N88FileSystem& fs);
// Why `file` is not whole: the words of the first fault that breaks it.
std::string N88WhyNotWhole(const N88FileSystem& fs, const N88File& file);
// Why an edited `file` cannot be put back in its place, or empty: its chain
// is not whole, or another entry has its very host name, so that no file
// of a folder tells which of the two it is.
std::string N88WhyNotPutBack(const N88FileSystem& fs, const N88File& file);
// Why the disk holds no file system: "no N88-BASIC FAT sectors".
const char* N88AbsenceText(N88Absence absence);
// A sector as the faults name it: "C 18 H 1 R 3".
std::string N88SectorText(const N88Sector& at);

#endif  // N88_FAULT_TEXT_H_
