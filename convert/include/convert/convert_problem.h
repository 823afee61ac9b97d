#ifndef CONVERT_CONVERT_PROBLEM_H_
#define CONVERT_CONVERT_PROBLEM_H_

// Why a disk cannot be written in a format: what is wrong and where, as
// values; the program words them.

#include <cstdint>

enum class ConvertFault {
  kNone,
  // Any output: the track as the image holds it cannot be taken whole.
  kTrackUnended,   // no record count ends the track before the end of the file
  kTrackLimit,     // no record count ends it within D88Image::kMaxWalkRecords
  kDataCut,        // the file ends inside the record's data
  kTooLarge,       // the output would exceed `value` bytes
  // A raw image: the disk is not the regular shape of its geometry.
  kMedia,          // the disk's media byte (`value`) is not the geometry's
  kTrackAbsent,    // a track of the geometry is missing
  kTrackBeyond,    // a track past the geometry is present
  kSectorMissing,  // R is not on the track
  kSectorTwice,    // R is on the track more than once
  kSectorOutside,  // R is outside 1 to the geometry's sectors
  kIdPlace,        // the record's C or H is not its track's
  kSizeCode,       // N (`value`) is not the geometry's
  kDataLength,     // data length (`value`) is not the sector's
  kStatus,         // status (`value`) is not 0
  kDeleted,        // deleted byte (`value`) is not 0
  kDensity,        // density (`value`) differs from the first record's
  // HFE.
  kTrackFull,      // the records need `value` bytes, more than `limit`
  kDoubleStep,     // --double-step on a disk of `value` cylinders
};

struct ConvertProblem {
  ConvertFault fault = ConvertFault::kNone;
  int track = -1;  // logical track, 2 x C + H; -1 when none is named
  // The record's ID as it stands, or for kSectorMissing the place it should
  // be; r is -1 when no record is named.
  int c = -1, h = -1, r = -1;
  std::int64_t value = 0;
  std::int64_t limit = 0;
};

#endif  // CONVERT_CONVERT_PROBLEM_H_
