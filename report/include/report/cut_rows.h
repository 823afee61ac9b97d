#ifndef REPORT_CUT_ROWS_H_
#define REPORT_CUT_ROWS_H_

// How much of each cut table row d88cut can read from a Disk A, in the
// report tools' words.

#include <cstddef>
#include <string>
#include <vector>

#include "diskfiles/file_read.h"
#include "diskfiles/sector_address.h"
#include "report/track_listing.h"

class D88Image;

// Records of a track given in full (in the JSON document, on the map); the
// rest are counted.
constexpr std::size_t kListedInFull = 64;

// One of a cut row's sectors, how the cut takes it, and the record that
// holds it.
struct CutSector {
  SectorAddress at;
  SectorState state = SectorState::kRead;
  // Its record's place among the first kListedInFull records of its track;
  // -1 when it is none of them.
  int record = -1;
};

// A cut row as d88cut reads it, and what the report tools say of it.
struct CutRowReport {
  FileRead read;         // the bytes written
  std::string stopReason;  // when the read stops: "not found", "holds N of M bytes"
  std::vector<std::string> duplicates;  // "track 43 R 6 x2"
  std::size_t duplicateCount = 0;
  int marked = 0;          // marked sectors among those written
  std::string markedText;  // d88cut's words, empty when none is marked
  std::vector<CutSector> places;  // every sector, with withPlaces only
};

// Every file of `files`, read exactly as d88cut reads it: the sectors
// that read on without a gap from the row's start, where and why the read
// stops, the bytes d88cut then writes (kept for hashing), the marked sectors
// among them, and IDs in the row held by more than one record (from the
// disk's listings, by logical track). With `withPlaces`, also where each
// sector of a row lies among its track's first records (CutRowReport::places).
std::vector<CutRowReport> ReadCutRows(D88Image& image, const DiskFiles& files,
                                      const Listings& listings, bool withPlaces = false);

// Why a row's read stops, as the listing words it: "not found", "holds 128
// of 256 bytes", or why the track is absent. Empty for a read that does not
// stop.
std::string StopReason(const D88Image& image, const ReadStop& stop);

// Where and why a row's read stops, as the listing words it: "stops at
// track 68 R 3 (C 34 H 0): not found". Only for a row that stops.
std::string StopText(const CutRowReport& report);

// What a row's read gives, `stopReason` being StopReason's words for it:
// "12288 bytes", or for a read that stops "nothing (stops at ...)" or
// "4096 of 12288 bytes (stops at track 68 R 3 (C 34 H 0): not found)".
std::string WrittenText(const FileRead& read, const std::string& stopReason);

#endif  // REPORT_CUT_ROWS_H_
