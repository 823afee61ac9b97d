#ifndef GAMEDISK_CUT_READ_H_
#define GAMEDISK_CUT_READ_H_

// The read of one cut table row, as d88cut makes it. Every tool that says
// what d88cut cuts, or puts a file where d88cut cuts it from, takes the row
// through this one read: the bytes written, the sectors and records they come
// from, and where and why the read stops.

#include <cstdint>
#include <vector>

#include "d88/sector_record_header.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/sector_address.h"

class D88Image;

// The row's first sector: cylinder and head follow from the logical track.
SectorAddress CutRowStart(const CutEntry& row);

// The address of the row's k-th sector (k from 0), moving on as the
// sequential read does: after the side's last sector, the first sector of the
// next logical track, head 0 then head 1, then the next cylinder.
SectorAddress CutRowSector(const CutEntry& row, int k);

// Why a read stopped at a sector that it could not read whole.
enum class StopCause {
  kNone,           // it did not stop
  kTrackPastSize,  // the table lists the sector's track past the disk's size field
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
};

// Why the sector at `at`, with size code `sizeCode`, of the selected disk
// does not deliver `length` bytes, for a sector that did not.
ReadStop WhyReadStops(D88Image& image, const SectorAddress& at, int sizeCode, int length);

// How the cut takes one of a row's sectors.
enum class SectorState {
  kRead,     // delivered whole: one of the sectors the file holds
  kShort,    // the stop: the record that carries its ID holds fewer bytes
  kMissing,  // the stop: no record carries its ID, or its track is absent
  kUnread,   // after the stop
};

// One cut table row as d88cut reads it from the selected disk, with the cut
// table's sector range and size code.
struct CutRowRead {
  const CutEntry* row = nullptr;
  // The bytes d88cut writes for the row: its size on a whole disk, fewer
  // where the read stops short, 0 when it writes no file for the row (the
  // first sector could not be read whole).
  int length = 0;
  std::vector<unsigned char> bytes;  // those bytes; a caller done with them may drop them
  int sectorsAsked = 0;  // the row's sectors
  // The sectors those bytes come from: sectors 0 to sectorsRead - 1 of the
  // row, each read whole, one after another from the row's start.
  int sectorsRead = 0;
  // The record each of those sectors was read from, in read order.
  std::vector<SectorRecordHeader> matched;
  // Where and why the read stopped, at sector sectorsRead, when it stopped
  // before the row's end.
  ReadStop stop;

  bool stops() const { return stop.cause != StopCause::kNone; }
  // The row's k-th sector (CutRowSector), and how the cut takes it.
  SectorAddress Sector(int k) const { return CutRowSector(*row, k); }
  SectorState StateOf(int k) const;
};

// Reads the row into `buffer` (at least row.size bytes), whose start then
// holds the bytes written, as `bytes` does.
CutRowRead ReadCutRow(D88Image& image, const CutEntry& row, unsigned char* buffer);
// The same read into `bytes` alone.
CutRowRead ReadCutRow(D88Image& image, const CutEntry& row);

#endif  // GAMEDISK_CUT_READ_H_
