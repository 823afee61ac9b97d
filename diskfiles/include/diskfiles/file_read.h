#ifndef DISKFILES_FILE_READ_H_
#define DISKFILES_FILE_READ_H_

// The read of one file of a disk along its sectors, as d88cut makes it.
// Every tool that says what a file holds, or puts a file where it is read
// from, takes the file through this one read: the bytes it gives, the
// sectors and records they come from, and where and why the read stops.

#include <cstdint>
#include <vector>

#include "d88/sector_record_header.h"
#include "diskfiles/disk_files.h"
#include "diskfiles/sector_address.h"

class D88Image;

// Why a read stopped at a sector that it could not read whole.
enum class StopCause {
  kNone,           // it did not stop
  kTrackPastSize,  // the file's sector lies on a track past the disk's size field
  kNoRecord,       // no record of the track (or no track) carries the sector's ID
  kShortRecord,    // the first record that carries it holds fewer bytes than asked
};

struct ReadStop {
  StopCause cause = StopCause::kNone;
  SectorAddress at{};  // the sector that stopped the read
  // The data bytes, up to those asked, that the first record carrying the
  // sector's ID holds, and the file offset of its data; -1 when no record
  // carries it.
  int held = -1;
  std::int64_t dataOffset = -1;
  int asked = 0;  // the bytes asked of the sector
};

// Why the sector at `at`, with size code `sizeCode`, of the selected disk
// does not deliver `length` bytes, for a sector that did not.
ReadStop WhyReadStops(D88Image& image, const SectorAddress& at, int sizeCode, int length);

// How the read takes one of a file's sectors.
enum class SectorState {
  kRead,     // delivered whole: one of the sectors the file holds
  kShort,    // the stop: the record that carries its ID holds fewer bytes
  kMissing,  // the stop: no record carries its ID, or its track is absent
  kUnread,   // after the stop
};

// One file as d88cut reads it from the selected disk, with its sector range
// and size code.
struct FileRead {
  const DiskFile* row = nullptr;  // the file read
  // The bytes of the file the read gives: its size on a whole disk, fewer
  // where the read stops short, 0 when it gives none (the first sector
  // could not be read whole).
  int length = 0;
  // Those bytes (left empty by a read into the caller's buffer); a caller
  // done with them may drop them.
  std::vector<unsigned char> bytes;
  int sectorsAsked = 0;  // the file's sectors
  // The sectors those bytes come from: sectors 0 to sectorsRead - 1 of the
  // file, each read whole, one after another along its sectors.
  int sectorsRead = 0;
  // The record each of those sectors was read from, in read order.
  std::vector<SectorRecordHeader> matched;
  // Where and why the read stopped, at sector sectorsRead, when it stopped
  // before the row's end.
  ReadStop stop;

  bool stops() const { return stop.cause != StopCause::kNone; }
  // The file's k-th sector, and how the read takes it.
  SectorAddress Sector(int k) const { return row->Sector(k); }
  SectorState StateOf(int k) const;
  // The bytes of sector k (from 0) that are the file's: `length` of them
  // from the file's byte `from` lie at `at` in the sector's data.
  struct Share {
    int from;
    int at;
    int length;
  };
  Share ShareOf(int k) const;
};

// Reads the file into `buffer` (at least offset + size bytes), whose start
// then holds the bytes the read gives; `bytes` stays empty, for a caller
// that keeps the bytes in a buffer of its own or needs none of them.
FileRead ReadDiskFile(D88Image& image, const DiskFile& file, unsigned char* buffer);
// The same read into `bytes`.
FileRead ReadDiskFile(D88Image& image, const DiskFile& file);

#endif  // DISKFILES_FILE_READ_H_
