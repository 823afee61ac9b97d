#ifndef INFO_CUT_ROWS_H_
#define INFO_CUT_ROWS_H_

// How much of each cut table row d88cut can read from a Disk A.

#include <string>
#include <vector>

#include "report.h"

class D88Image;

// Every row of the cut table, read exactly as d88cut reads it: the sectors
// that read on without a gap from the row's start, where and why the read
// stops, the bytes d88cut then writes (kept for hashing), the marked sectors
// among them, and IDs in the row held by more than one record (from the
// disk's listings, by logical track). With `withPlaces`, also where each
// sector of a row lies among its track's first records (CutRowReport::places).
std::vector<CutRowReport> ReadCutRows(D88Image& image, const Listings& listings,
                                      bool withPlaces = false);

// Why a row's read stops, as the listing words it: "not found", "holds 128
// of 256 bytes", or why the track is absent. Empty for a read that does not stop.
std::string StopReason(const D88Image& image, const ReadStop& stop);

// Where and why a row's read stops, as the listing words it: "stops at
// track 68 R 3 (C 34 H 0): not found". Only for a row that stops.
std::string StopText(const CutRowReport& report);

#endif  // INFO_CUT_ROWS_H_
