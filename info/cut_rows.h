#ifndef INFO_CUT_ROWS_H_
#define INFO_CUT_ROWS_H_

// How much of each cut table row d88cut can read from a Disk A.

#include <vector>

#include "report.h"

class D88Image;

// Every row of the cut table, read exactly as d88cut reads it: the sectors
// that read on without a gap from the row's start, where and why the read
// stops, the bytes d88cut then writes (kept for hashing), the marked sectors
// among them, and IDs in the row held by more than one record (from the
// disk's listings, by logical track).
std::vector<CutRowReport> ReadCutRows(D88Image& image,
                                      const Listings& listings);

#endif  // INFO_CUT_ROWS_H_
