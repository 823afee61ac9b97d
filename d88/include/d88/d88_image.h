#ifndef D88_D88_IMAGE_H_
#define D88_D88_IMAGE_H_

// Read-only access to a D88 floppy-disk image file: the disks stored back to
// back in it, their headers, and the sectors of their tracks.
//
// The reader reports by its results only (bool, or a byte count where 0 means
// nothing was found) and never prints. It owns one stream whose position every
// operation moves, so one reader serves one thread.

#include <cstdint>

#include "d88/image_stream.h"
#include "d88/le.h"

class D88Image {
 public:
  static constexpr int kMaxDisks = 64;
  static constexpr int kMaxTracks = 164;
  static constexpr int kHeaderSize = 0x2B0;       // 688 bytes per disk header
  static constexpr int kRecordHeaderSize = 16;    // per sector record
  static constexpr int kNameLength = 16;          // bytes of the name kept

  D88Image();
  ~D88Image();
  D88Image(const D88Image&) = delete;
  D88Image& operator=(const D88Image&) = delete;

  // Opens `path` for binary reading and lists its disks; false when it cannot
  // be opened (or names a directory). A null path closes the image.
  bool Open(const char* path);

  int GetDiskCount() const { return diskCount; }
  bool SelectDisk(int index);
  int GetCurrentDisk() const { return currentDisk; }
  const char* GetDiskName() const { return diskName; }
  int GetMediaType() const { return mediaType; }
  // File offset of the selected disk's header and the size its header
  // states; -1 and 0 after a selection was cleared (a new reader has 0 and 0).
  int GetDiskOffset() const { return diskOffset; }
  int GetDiskSize() const { return diskSize; }

  // Sector numbers at which a track side begins and ends, for ReadSectors.
  void SetSectorRange(int first, int last);

  // Copies at most maxLength bytes of the sector with ID (c, h, r, n) in
  // logical track `track`; returns the bytes delivered, 0 if not found.
  int ReadSector(int track, int c, int h, int r, int n, void* buffer,
                 int maxLength);

  // Reads `length` bytes from consecutive sectors of size code n, moving to
  // the next track side after lastSector; returns the bytes of whole steps.
  int ReadSectors(int track, int c, int h, int r, int n, void* buffer,
                  int length);

  // Writes the 4-byte C, H, R, N of each record of the track, in track order;
  // returns the bytes written, a multiple of 4.
  int ReadTrackIds(int track, void* buffer, int length);

  // The same walk as ReadTrackIds, writing each record's whole 16-byte header
  // (ID, count, data length and the rest); returns the bytes written, a
  // multiple of kRecordHeaderSize.
  int ReadTrackHeaders(int track, void* buffer, int length);

 private:
  bool HasFile() const { return file.IsOpen(); }
  void ClearSelection();
  // Reads exactly `length` bytes; false on a short read.
  bool ReadExactly(void* buffer, int length);
  // Runs the track check and positions the stream at the track's first
  // record; false when the track cannot be used.
  bool SeekTrack(int track);
  // The listing's walk over a track's records: hands each header to
  // take(index, header) until maxRecords are taken or a count ends the walk;
  // returns the records taken.
  template <typename Take>
  int WalkTrack(int track, int maxRecords, Take take);

  ImageStream file;
  int currentDisk = -1;
  int diskCount = 0;
  int firstSector = 1;
  int lastSector = 16;
  int diskOffsets[kMaxDisks] = {};
  int diskSize = 0;
  int diskOffset = 0;
  int trackOffsets[kMaxTracks] = {};
  int mediaType = -1;
  char diskName[kNameLength + 1] = {};
};

#endif  // D88_D88_IMAGE_H_
