#ifndef INFO_CUT_ROWS_H_
#define INFO_CUT_ROWS_H_

// How much of each cut table row d88cut can read from a Disk A.

#include <string>

class D88Image;

// One line per row of the cut table: the sectors that read on without a gap
// from the row's start out of the row's total, where and why the read stops,
// what d88cut then writes, and IDs in the row held by more than one record.
// Reads the selected disk with the sector range the identification read set.
std::string DescribeCutRows(D88Image& image);

#endif  // INFO_CUT_ROWS_H_
