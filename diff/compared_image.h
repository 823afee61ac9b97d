#ifndef DIFF_COMPARED_IMAGE_H_
#define DIFF_COMPARED_IMAGE_H_

// One of the two images d88diff compares: its reader, the bytes the reader
// walks, and its track listings for the run.

#include "d88/d88_image.h"
#include "report.h"
#include "track_listing.h"

struct ComparedImage {
  D88Image image;
  ByteView file;  // the snapshot every walk reads
  TrackListingCache listings;

  // Opens the image read whole into memory; false with the reader's errno
  // value in *error when it cannot be opened (EFBIG above its memory limit).
  bool Open(const char* path, int* error);
};

#endif  // DIFF_COMPARED_IMAGE_H_
