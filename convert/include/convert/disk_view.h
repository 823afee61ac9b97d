#ifndef CONVERT_DISK_VIEW_H_
#define CONVERT_DISK_VIEW_H_

// Every track of the selected disk as the reader walks it, checked to be
// whole: each walk ended by a record count and every record's data in the
// file. Each format's writer works from this one view.

#include <vector>

#include "convert/convert_problem.h"
#include "d88/track_view.h"

class D88Image;

struct DiskView {
  // By logical track, D88Image::kMaxTracks of them; an absent track has
  // start -1 and no records.
  std::vector<TrackView> tracks;
  int lastTrack = -1;  // the highest track present; -1 for none
  int mediaType = 0;
  int writeProtect = 0;
};

// Views the selected disk; false with the first track that is not whole in
// `problem`.
bool ViewDisk(const D88Image& image, DiskView* view, ConvertProblem* problem);

#endif  // CONVERT_DISK_VIEW_H_
