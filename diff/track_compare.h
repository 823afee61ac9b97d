#ifndef DIFF_TRACK_COMPARE_H_
#define DIFF_TRACK_COMPARE_H_

// The record-by-record comparison of one logical track present in both
// images.

#include <cstdint>
#include <vector>

#include "diff_report.h"
#include "report.h"
#include "track_listing.h"

// A track as one image holds it: its records as the listing walks them from
// the first record's file offset `start`, in the bytes `file`.
struct TrackSide {
  const TrackListing* listing;
  std::int64_t start;
  ByteView file;
};

// Matches the records of the two sides by ID (C, H, R, N) and, among records
// carrying one ID, by their order in the walk (first with first), whatever
// order the track stores them in. Appends every record that is in one side
// only or differs (data, data length, status or deleted mark) to *diffs,
// ordered by ID and occurrence, and counts the records in *counts.
void CompareTrack(int track, const TrackSide (&sides)[kSides],
                  std::vector<SectorDiff>* diffs, SectorCounts* counts);

#endif  // DIFF_TRACK_COMPARE_H_
