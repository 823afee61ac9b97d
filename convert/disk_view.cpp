/*
 * Collects the selected disk's tracks into a view, stopping at the first track that has records
 * but cannot be taken whole. The list has kMaxTracks places, so a track's number is its index.
 */
#include "convert/disk_view.h"

#include "d88/d88_image.h"

bool ViewDisk(const D88Image& image, DiskView* view, ConvertProblem* problem) {
  view->tracks.assign(D88Image::kMaxTracks, TrackView());
  view->lastTrack = -1;
  view->mediaType = image.GetMediaType();
  view->writeProtect = image.GetWriteProtect();
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    TrackView walked = ViewTrack(image, track);
    // A track of no records holds nothing to convert: it stays absent.
    if (walked.start < 0 || walked.records.empty()) continue;
    // Set ahead so that each fault below names this track; cleared again once all have passed.
    problem->track = track;
    if (walked.end == TrackEnd::kEndOfFile) {
      problem->fault = ConvertFault::kTrackUnended;
      return false;
    }
    if (walked.end == TrackEnd::kLimit) {
      problem->fault = ConvertFault::kTrackLimit;
      return false;
    }
    for (const TrackRecord& record : walked.records) {
      // A record whose header promises 256 bytes while 100 are held was cut by the file's end.
      if (record.held < record.header.dataLength) {
        problem->fault = ConvertFault::kDataCut;
        problem->c = record.header.c;
        problem->h = record.header.h;
        problem->r = record.header.r;
        return false;
      }
    }
    view->tracks[track] = std::move(walked);
    view->lastTrack = track;
  }
  problem->track = -1;
  return true;
}
