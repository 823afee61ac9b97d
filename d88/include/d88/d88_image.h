#ifndef D88_D88_IMAGE_H_
#define D88_D88_IMAGE_H_

// Read-only access to a D88 floppy-disk image file: the disks stored back to
// back in it, their headers, and the sectors of their tracks.
//
// Open reads the whole file into memory when it holds at most the reader's
// memory limit (256 MiB unless the constructor is given another): a regular
// file, a pipe, a FIFO or a terminal alike, and refuses anything larger. Every
// later operation walks that snapshot, so a file that changes or shrinks
// meanwhile changes nothing. The memory held is the image's size for a
// regular file; read from a pipe, the buffer doubles as it fills, so it holds
// up to twice that (three times for a moment while it grows).
//
// The reader reports by its results only (bool, or a byte count where 0 means
// nothing was found) and never prints. One reader serves one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "d88/image_bytes.h"
#include "d88/le.h"
#include "d88/sector_record_header.h"

class WalkIndex;

class D88Image {
 public:
  static constexpr int kMaxDisks = 64;
  static constexpr int kMaxTracks = 164;
  static constexpr int kHeaderSize = 0x2B0;       // 688 bytes per disk header
  // The header's fields (name, protection, media, size) come before this
  // offset, its track table from it on to the end of the header: one
  // 32-bit offset per logical track.
  static constexpr int kTrackTableOffset = 0x20;
  static constexpr int kTrackEntrySize = 4;
  static constexpr int kRecordHeaderSize = SectorRecordHeader::kSize;
  static constexpr int kNameFieldLength = 17;     // the header's name field
  static constexpr int kNameLength = 16;          // bytes of the name kept
  // The unnamed bytes between the name field and the write-protect byte,
  // 0x11 to 0x19: the format reserves them.
  static constexpr int kReservedLength = 9;
  // Media type byte values the format defines; other values occur.
  static constexpr int kMedia2D = 0x00;
  static constexpr int kMedia2DD = 0x10;
  static constexpr int kMedia2HD = 0x20;
  static constexpr int kMedia1D = 0x30;
  static constexpr int kMedia1DD = 0x40;
  // A walk over a track's records gives up after this many headers: no
  // 16-bit count describes a longer track, and it bounds every lookup.
  static constexpr int kMaxWalkRecords = 65536;
  // Files up to this size are read whole into memory; larger ones are
  // refused: 64 disks of the largest media take well under it.
  static constexpr std::int64_t kDefaultMemoryLimit = std::int64_t{256} << 20;

  // `memoryLimit`: the largest file opened (tests give a small one to reach
  // the refusal beyond it).
  explicit D88Image(std::int64_t memoryLimit = kDefaultMemoryLimit);
  ~D88Image();
  D88Image(const D88Image&) = delete;
  D88Image& operator=(const D88Image&) = delete;

  // Opens `path` (as UserPath takes it: UTF-8 on Windows, bytes elsewhere)
  // for binary reading and lists its disks; false when it cannot be opened
  // or read whole (or names a directory, or holds more than the memory limit,
  // or memory for it runs out). A null path closes the image.
  bool Open(const char* path);
  // Opens an image that the caller holds in memory, such as one just made:
  // the reader walks those `size` bytes where they stand, without a copy, so
  // they must stay alive and unchanged until the reader is closed or opened
  // again. Always succeeds.
  void OpenBytes(const unsigned char* data, std::int64_t size);
  // Why the last Open failed, as an errno value: EISDIR for a directory,
  // EFBIG for a file above the memory limit,
  // ENOMEM when memory for the image ran out, the system's error of the open
  // or of a read that failed otherwise (EIO when it gave none). 0 when the
  // last Open succeeded, and before any.
  int GetOpenError() const { return openError; }
  // True when the last Open failed in a read, after the file opened: its
  // bytes never came whole, whatever part of them did.
  bool OpenFailedInRead() const { return openFailedInRead; }
  // The snapshot every walk reads: sets *data and *size and returns true;
  // false when no file is open.
  bool GetImageBytes(const unsigned char** data, std::int64_t* size) const {
    if (!open) return false;
    *data = memoryData;
    *size = memorySize;
    return true;
  }

  int GetDiskCount() const { return diskCount; }
  // File offset of the header of disk `index` of the directory, whether or
  // not it is selected; -1 for an index outside it.
  std::int64_t GetListedDiskOffset(int index) const {
    return index >= 0 && index < diskCount ? diskOffsets[index] : -1;
  }
  // True when the directory stopped at its kMaxDisks entries while a further
  // whole disk header follows the last of them (also when the size fields
  // lead back to a header already listed); GetDiskCount stays kMaxDisks.
  bool HasMoreDisks() const { return moreDisks; }
  bool SelectDisk(int index);
  int GetCurrentDisk() const { return currentDisk; }
  // The selected disk's header fields. The name is the header's text up to
  // its first NUL, kNameLength bytes at most; the name field is the header's
  // kNameFieldLength bytes as stored, NUL padding and all (zeros after a
  // selection was cleared).
  const char* GetDiskName() const { return diskName; }
  const unsigned char* GetNameField() const { return nameField; }
  // The selected disk's kReservedLength reserved bytes as stored (zeros
  // after a selection was cleared).
  const unsigned char* GetReservedField() const { return reservedField; }
  // The media type byte, and the write-protect byte (0x00 writable, 0x10
  // protected; the tools take any value but 0 as protected): 0 to 255, -1
  // after a selection was cleared and in a new reader.
  int GetMediaType() const { return mediaType; }
  int GetWriteProtect() const { return writeProtect; }
  // File offset of the selected disk's header and the size its header
  // states; -1 and 0 after a selection was cleared (a new reader has 0 and 0).
  int GetDiskOffset() const { return diskOffset; }
  int GetDiskSize() const { return diskSize; }

  // The selected disk's track table entry for logical track `track` as the
  // header stores it (0: absent), relative to the disk's header; 0 for a
  // track outside the table or when no disk is selected.
  int GetTrackOffset(int track) const {
    return track >= 0 && track < kMaxTracks ? trackOffsets[track] : 0;
  }
  // True when the selected disk's table lists logical track `track` (an
  // offset above 0) at an offset past the disk's size field: the reads take
  // such a track as absent, as the size field bounds the disk.
  bool IsTrackPastSize(int track) const {
    const int offset = GetTrackOffset(track);
    return offset > 0 && offset > diskSize;
  }
  // File offset of the first record of logical track `track` of the selected
  // disk, or -1 when the track is absent or unusable. Every walk of the track
  // starts there, so two tracks that start at one offset hold the same records.
  std::int64_t GetTrackStart(int track) const;

  // Sector numbers at which a track side begins and ends, for ReadSectors.
  void SetSectorRange(int first, int last);
  // Moves (track, c, h, r) on to the sector a sequential read takes next in
  // the sector range first..last: the next R, or after `last` sector `first`
  // of the next logical track, head 0 then head 1, then the next cylinder.
  static void NextSector(int first, int last, int& track, int& c, int& h, int& r);

  // Copies at most maxLength bytes of the sector with ID (c, h, r, n) in
  // logical track `track`; returns the bytes delivered, 0 if not found. The
  // sector is the first record of the walk from the track's first record that
  // carries the ID; the walk gives up after kMaxWalkRecords headers. When the
  // record is found (also with fewer bytes than asked, or none), `*matched`
  // gets its header and the file offset of its data; `matched` may be null.
  int ReadSector(int track, int c, int h, int r, int n, void* buffer,
                 int maxLength, SectorRecordHeader* matched);
  int ReadSector(int track, int c, int h, int r, int n, void* buffer,
                 int maxLength) {
    return ReadSector(track, c, h, r, n, buffer, maxLength, nullptr);
  }

  // Reads `length` bytes from consecutive sectors of size code n, moving to
  // the next track side after lastSector; returns the bytes of whole steps.
  // Appends to `*matched` the header of every record its lookups found, in
  // read order, a short last one included; `matched` may be null.
  int ReadSectors(int track, int c, int h, int r, int n, void* buffer,
                  int length, std::vector<SectorRecordHeader>* matched);
  int ReadSectors(int track, int c, int h, int r, int n, void* buffer,
                  int length) {
    return ReadSectors(track, c, h, r, n, buffer, length, nullptr);
  }

  // Writes the 4-byte C, H, R, N of each record of the track, in track order;
  // returns the bytes written, a multiple of 4. Stops after kMaxWalkRecords.
  int ReadTrackIds(int track, void* buffer, int length);

  // The same walk as ReadTrackIds, writing each record's whole 16-byte header
  // (ID, count, data length and the rest); returns the bytes written, a
  // multiple of kRecordHeaderSize.
  int ReadTrackHeaders(int track, void* buffer, int length);

 private:
  bool HasFile() const { return open; }
  void Close();
  void ClearSelection();
  void BuildDirectory();
  // Copies exactly `length` bytes from file offset `offset`; false when the
  // file does not hold them all.
  bool ReadAt(std::int64_t offset, void* buffer, int length);
  // The lookup behind ReadSector; *found says whether a record matched.
  int Lookup(int track, int c, int h, int r, int n, void* buffer,
             int maxLength, SectorRecordHeader* matched, bool* found);
  // The listing's walk over a track's records: hands each header to
  // take(index, header) until maxRecords are taken or a count ends the walk;
  // returns the records taken.
  template <typename Take>
  int WalkTrack(int track, int maxRecords, Take take);

  std::int64_t memoryLimit;
  bool open = false;
  ImageBytes bytes;  // the image, when Open read it whole
  // The bytes every walk reads: those above, or the caller's.
  const unsigned char* memoryData = nullptr;
  std::int64_t memorySize = 0;
  // The lookups' last walk, shared by the lookups that start where it did.
  std::unique_ptr<WalkIndex> walks;
  int openError = 0;
  bool openFailedInRead = false;
  bool moreDisks = false;
  int currentDisk = -1;
  int diskCount = 0;
  int firstSector = 1;
  int lastSector = 16;
  int diskOffsets[kMaxDisks] = {};
  int diskSize = 0;
  int diskOffset = 0;
  int trackOffsets[kMaxTracks] = {};
  int mediaType = -1;
  int writeProtect = -1;
  char diskName[kNameLength + 1] = {};
  unsigned char nameField[kNameFieldLength] = {};
  unsigned char reservedField[kReservedLength] = {};
};

#endif  // D88_D88_IMAGE_H_
