#ifndef INFO_DISK_REPORT_H_
#define INFO_DISK_REPORT_H_

// What d88info finds in one disk of the image.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "report.h"
#include "report/track_listing.h"

class D88Image;

// What one run keeps from disk to disk: the listings by where a track
// starts, and each track's report by that place, its track number and the
// disk's usual N and density (all that the report depends on). Disks whose
// tracks lead to the same records, as crafted images arrange, cost one walk
// and one report.
struct ReportCache {
  TrackListingCache listings;
  std::map<std::tuple<std::int64_t, int, int, int>, TrackReport> tracks;
  // The first disk read whose tracks start at these places (-1: absent).
  std::map<std::vector<std::int64_t>, int> bodies;
};

// Selects disk `index` of the open image, whose bytes are `file`, and reads
// everything about it: its header, recognition as d88cut judges it, the cut
// rows of a Disk A, the runs of bytes to hash (not hashed yet), its marked
// records, with `withTracks` a report per present track, and with `withMap`
// the first records of each track and the places of the cut rows' sectors
// among them. No track is listed twice in a run that passes the same
// `cache`; a disk whose tracks start where those of a disk in `earlier` do
// takes that disk's findings (and says so in bodyOf) instead of walking them
// again.
DiskReport ReadDiskReport(D88Image& image, const FileTable& table, ByteView file, int index,
                          bool withTracks, bool withMap,
                          const std::vector<DiskReport>& earlier,
                          ReportCache* cache);

#endif  // INFO_DISK_REPORT_H_
