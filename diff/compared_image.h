#ifndef DIFF_COMPARED_IMAGE_H_
#define DIFF_COMPARED_IMAGE_H_

// One of the two images d88diff compares: its reader, the bytes the reader
// walks, and its track listings for the run; and how the two images' bytes
// match as a whole.

#include <cstdint>

#include "d88/d88_image.h"
#include "d88/image_bytes.h"
#include "listing_store.h"
#include "report/byte_view.h"

class ComparedImage {
 private:
  // The bytes of a second image read here, when they differ from the first;
  // they outlive the reader that walks them.
  ImageBytes own_;

 public:
  D88Image image;
  ByteView file;  // the snapshot every walk reads
  ListingStore listings;

  // Opens the image read whole into memory; false with the reader's errno
  // value in *error when it cannot be opened (EFBIG above its memory limit).
  bool Open(const char* path, int* error);
  // The same for the second image, `first` being the first one open: a
  // regular file that holds the same bytes is read through a small buffer
  // and compared as it comes, and then walks `first`'s snapshot, so that a
  // copy costs no second image in memory. Anything else, or a read that
  // goes wrong, is left to Open.
  bool OpenAgainst(const char* path, const ComparedImage& first, int* error);

  // After OpenAgainst: how many bytes at the start are known to be the same
  // as the first image's (all when the file held the same bytes); -1 when
  // not known.
  std::int64_t samePrefix = -1;
};

// How the two snapshots match, found once at memcmp speed before any walk.
class ByteMatch {
 public:
  // `samePrefix`: the bytes at the start known to be the same, as
  // ComparedImage::samePrefix has it (-1: not known).
  ByteMatch(const ByteView& first, const ByteView& second, std::int64_t samePrefix);

  // Both images are the same bytes: every disk is the same as the other's.
  bool Identical() const { return identical_; }
  // The bytes before offset `end` are the same in both images.
  bool SameAtStart(std::int64_t end) const { return end <= samePrefix_; }
  // Image 1 from offset `first` on and image 2 from `second` on are the same
  // bytes to their ends (nothing, past an end).
  bool SameTails(std::int64_t first, std::int64_t second) const;

 private:
  std::int64_t size_[2];
  bool identical_ = false;
  std::int64_t samePrefix_ = 0;  // bytes at the starts of both that are the same
  std::int64_t commonTail_ = 0;  // bytes at the ends of both that are the same
};

#endif  // DIFF_COMPARED_IMAGE_H_
