#ifndef INFO_TRACK_REPORT_H_
#define INFO_TRACK_REPORT_H_

// One line per present track for d88info -t.

#include <string>

#include "track_listing.h"

// Column heads matching DescribeTrack's columns.
extern const char kTrackColumns[];

// "track, C/H, sectors, R, N" and then, after two blanks, whatever is unusual:
// duplicate IDs, missing R, C/H other than the track's position (C = track / 2,
// H = track % 2), N other than usualN, data lengths other than 128 << N, a
// count of 0, and a walk that a count ends early or never ends.
std::string DescribeTrack(int track, const TrackListing& listing, int usualN);

// An ID as C/H/R/N.
std::string IdText(const RecordInfo& record);

#endif  // INFO_TRACK_REPORT_H_
