#ifndef BYTES_TRACK_RECORDS_H_
#define BYTES_TRACK_RECORDS_H_

// A track's records with the place of their data, in the order the reader's
// listing walks them (ReadTrackListing).

#include <cstdint>
#include <vector>

#include "d88/d88_image.h"
#include "d88/sector_record_header.h"
#include "report/track_listing.h"

struct ListedRecord {
  SectorRecordHeader header;  // dataOffset: the file offset of its data
  // The data bytes the file holds, the data length or fewer where the file
  // ends inside the data.
  int held = 0;
};

// The records of `listing`, the listing of logical track `track` of the
// selected disk, with the place of their data.
std::vector<ListedRecord> TrackRecordsOf(D88Image& image, int track, const TrackListing& listing);

// The records of logical track `track` of the selected disk, at most
// `maxRecords`; none when the track is absent or unusable. *more (may be
// null) says whether the walk went on past them.
std::vector<ListedRecord> ReadTrackRecords(D88Image& image, int track,
                                          int maxRecords = D88Image::kMaxWalkRecords,
                                          bool* more = nullptr);

#endif  // BYTES_TRACK_RECORDS_H_
