#ifndef FUZZ_READER_MODEL_H_
#define FUZZ_READER_MODEL_H_

// A plain model of the reader's documented behaviour over the image's bytes
// in memory: no walk index, every walk recomputed from offsets. The reader
// fuzzer runs each call on both and compares results, fields and the bytes
// of every buffer, so a walk index that loses its place shows as a
// difference, not only as an out-of-bounds write.

#include <cstdint>
#include <string>
#include <vector>

#include "d88/sector_record_header.h"

class ReaderModel {
 public:
  explicit ReaderModel(std::vector<std::uint8_t> bytes);

  int DiskCount() const { return static_cast<int>(diskOffsets_.size()); }
  bool SelectDisk(int index);
  int CurrentDisk() const { return currentDisk_; }
  int MediaType() const { return mediaType_; }
  const std::string& DiskName() const { return diskName_; }
  int DiskOffset() const { return diskOffset_; }
  int DiskSize() const { return diskSize_; }

  void SetSectorRange(int first, int last);
  // `matched` gets the header of a record found, and ReadSectors appends one
  // per record found; either may be null.
  int ReadSector(int track, int c, int h, int r, int n, std::uint8_t* buffer, int maxLength,
                 SectorRecordHeader* matched);
  int ReadSectors(int track, int c, int h, int r, int n, std::uint8_t* buffer, int length,
                  std::vector<SectorRecordHeader>* matched);
  // Each record's first `entrySize` header bytes: 4 for the IDs, 16 for the
  // whole headers; at most 65,536 records.
  int ListTrack(int track, int entrySize, std::uint8_t* buffer, int length);

 private:
  // Offset in the image of the track's first record, or -1 when the track
  // check fails.
  std::int64_t TrackStart(int track) const;
  // True when `length` bytes from `at` lie within the image.
  bool Whole(std::int64_t at, std::int64_t length) const;
  int LE16(std::int64_t at) const;
  int LE32(std::int64_t at) const;
  // The record header at `at`, which lies within the image.
  SectorRecordHeader HeaderAt(std::int64_t at) const;

  std::vector<std::uint8_t> bytes_;
  std::vector<int> diskOffsets_;
  int currentDisk_ = -1;
  int mediaType_ = -1;
  std::string diskName_;
  int diskOffset_ = 0;
  int diskSize_ = 0;
  std::vector<int> trackOffsets_;
  int firstSector_ = 1;
  int lastSector_ = 16;
};

#endif  // FUZZ_READER_MODEL_H_
