#ifndef INFO_TRACK_REPORT_H_
#define INFO_TRACK_REPORT_H_

// One line per present track for d88info -t.

#include <cstddef>
#include <string>
#include <vector>

#include "report.h"
#include "report/track_listing.h"

// Column heads matching TrackLine's columns.
extern const char kTrackColumns[];

// "C/H, sectors, R, N" and whatever is unusual: duplicate IDs, missing R, C/H
// other than the track's position (C = track / 2, H = track % 2), N other than
// usualN, a density other than usualDensity, data lengths other than
// 128 << N, marked records, a count of 0, and a walk that a count ends early
// or never ends.
TrackReport DescribeTrack(int track, const TrackListing& listing, int usualN,
                          int usualDensity);

// The track's line: its number, the columns, then the notes after two blanks.
std::string TrackLine(const TrackReport& report);

// For a record whose ID another record of the track carries too: which of
// them it is, since a lookup reads only the first (" (2nd of 2, never
// read)"); empty for a record whose ID is its own.
std::string WhichOfItsId(const TrackListing& listing, std::size_t at);
// The same words for the record with `before` records of its ID before it
// and `all` in the track.
std::string WhichOfItsIdText(std::size_t before, std::size_t all);

// An ID as C/H/R/N.
std::string IdText(const RecordInfo& record);

#endif  // INFO_TRACK_REPORT_H_
