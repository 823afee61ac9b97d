#ifndef DIFF_TRACK_COMPARE_H_
#define DIFF_TRACK_COMPARE_H_

// The record-by-record comparison of one logical track present in both
// images.

#include <cstdint>
#include <vector>

#include "diff_report.h"
#include "listing_store.h"
#include "report/byte_view.h"

// A track as one image holds it: its records as the listing walks them, in
// the bytes `file`.
struct TrackSide {
  const SideListing* listing;
  std::int64_t start;  // file offset of the first record
  ByteView file;
};

// What the comparison of one track finds, whichever track it was: the
// differing records one by one, or, past kRecordLinesPerTrack of them, as
// runs (their `track` fields are left 0).
struct TrackFindings {
  SectorCounts counts;
  std::vector<SectorDiff> sectors;
  std::vector<RecordRun> runs;
  // kWalkLimit when the walk goes on past the reader's limit into bytes
  // that differ (set by the caller, who knows the images' bytes).
  Shortfall shortfall = Shortfall::kNone;
};

// Matches the records of the two sides by ID (C, H, R, N) and, among records
// carrying one ID, by their order in the walk (first with first), whatever
// order the track stores them in, and finds every record that is in one side
// only or differs (data, data length, status, deleted mark, density or the
// record count field), ordered by ID and occurrence. False, with nothing
// found, when the budget does not cover the data bytes to compare.
bool CompareTrack(const TrackSide (&sides)[kSides], ListingBudget* budget, TrackFindings* out);

#endif  // DIFF_TRACK_COMPARE_H_
