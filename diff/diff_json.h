#ifndef DIFF_DIFF_JSON_H_
#define DIFF_DIFF_JSON_H_

// d88diff's comparison as one JSON document (d88diff --json), written a piece
// at a time as the text is: the document's start, each pair of disks, its end.

#include <string>

#include "diff_report.h"
#include "outside_bytes.h"

// The document's layout; a change that breaks a reader raises it.
constexpr int kDiffJsonFormat = 1;

// Up to the opening of the "pairs" array.
std::string JsonStart(const ImageSide (&images)[kSides], bool ignoreHeader);
// One element of "pairs"; `first` for the first one.
std::string JsonPair(const PairReport& report, bool ignoreHeader, bool first);
// The close of "pairs", the disks in one image only (as index and side
// pairs) and after the 64th, the summary and the verdict; ends with a
// newline.
std::string JsonEnd(const RunTotals& totals, const std::vector<std::pair<int, int>>& disksOnly,
                    DisksPast64 past, const WholeFile& whole, const std::vector<int>& order,
                    Outcome outcome);
// The end of a document whose images hold the same disks in another order,
// not compared pair by pair: image 2's disk for each of image 1's.
std::string JsonOrderOnly(const std::vector<int>& order);

#endif  // DIFF_DIFF_JSON_H_
