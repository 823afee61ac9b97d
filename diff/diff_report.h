#ifndef DIFF_DIFF_REPORT_H_
#define DIFF_DIFF_REPORT_H_

// What d88diff finds comparing two images, gathered per pair of disks and
// then written out as text or as JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "gamedisk/cut_table.h"
#include "gamedisk/recognition.h"
#include "gamedisk/sector_address.h"
#include "report.h"
#include "track_listing.h"

// The two images are sides 0 and 1; texts call them image 1 and image 2.
constexpr int kSides = 2;

struct ImageSide {
  std::string path;  // as given on the command line
  std::int64_t bytes = 0;
  int diskCount = 0;
  bool moreDisks = false;
  std::vector<std::string> notes;  // on the file as a whole, as d88info's
};

// The header fields compared, as the reader and d88info show them.
struct DiskHeader {
  bool read = false;
  std::int64_t offset = 0;  // where the header stands in the file
  std::string name;
  int mediaType = 0;
  int writeProtect = 0;
  int size = 0;
};

// One record as one image holds it.
struct RecordSide {
  RecordInfo record;
  int held = 0;  // data bytes the file holds, up to the data length
};

enum class Presence { kBoth, kFirstOnly, kSecondOnly };

// A record, matched by its ID and its occurrence among the records of its
// track carrying that ID, that is in one image only or differs.
struct SectorDiff {
  int track = 0;
  int c = 0, h = 0, r = 0, n = 0;
  int occurrence = 1;     // 1 for the first record with the ID in walk order
  bool repeated = false;  // the ID occurs more than once in either image
  Presence presence = Presence::kBoth;
  RecordSide side[kSides];
  // Over the bytes both hold: how many differ, and the first that does (-1:
  // none).
  int bytesDiffering = 0;
  int firstOffset = -1;

  bool LengthDiffers() const {
    return side[0].record.dataLength != side[1].record.dataLength ||
           side[0].held != side[1].held;
  }
  bool StatusDiffers() const { return side[0].record.status != side[1].record.status; }
  bool DeletedDiffers() const { return side[0].record.deleted != side[1].record.deleted; }
};

// A track present in one image only.
struct TrackOnly {
  int track = 0;
  int side = 0;
  std::size_t records = 0;
};

// One of the five files, as d88cut would cut it from either disk.
struct FileDiff {
  const CutEntry* row = nullptr;
  CutRowReport cut[kSides];  // the read of the row on each side
  // Over the bytes both write.
  int bytesDiffering = 0;
  int firstOffset = -1;
  std::vector<SectorAddress> sectors;  // those holding a differing byte

  bool Same() const {
    return bytesDiffering == 0 && cut[0].read.length == cut[1].read.length;
  }
};

struct SectorCounts {
  std::int64_t compared = 0;   // records in both images
  std::int64_t differing = 0;  // of those, records that differ
  std::int64_t oneOnly = 0;    // records in one image only

  void Add(const SectorCounts& other) {
    compared += other.compared;
    differing += other.differing;
    oneOnly += other.oneOnly;
  }
};

struct PairReport {
  int index = 0;
  DiskHeader header[kSides];
  bool nameDiffers = false;
  bool mediaDiffers = false;
  bool protectDiffers = false;
  bool sizeDiffers = false;
  std::vector<TrackOnly> tracksOnly;
  std::vector<SectorDiff> sectors;  // by track, then by ID and occurrence
  DiskKind kind[kSides] = {DiskKind::kUnknown, DiskKind::kUnknown};
  std::string recognition[kSides];  // "Disk A", "Disk B" or "no"
  std::vector<FileDiff> files;      // when both are Disk A
  SectorCounts counts;

  bool HeaderDiffers() const {
    return nameDiffers || mediaDiffers || protectDiffers || sizeDiffers ||
           header[0].read != header[1].read;
  }
  bool BodyDiffers() const {
    return !tracksOnly.empty() || counts.differing > 0 || counts.oneOnly > 0;
  }
  bool Same(bool ignoreHeader) const {
    return !BodyDiffers() && (ignoreHeader || !HeaderDiffers());
  }
};

// The images as a whole, beside the pairs that are written one at a time.
struct RunTotals {
  int pairs = 0;
  int pairsDiffering = 0;
  SectorCounts counts;
};

#endif  // DIFF_DIFF_REPORT_H_
