#ifndef DIFF_DIFF_REPORT_H_
#define DIFF_DIFF_REPORT_H_

// What d88diff finds comparing two images, gathered per pair of disks and
// then written out as text or as JSON.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"
#include "diskfiles/sector_address.h"
#include "report/cut_rows.h"
#include "report/header_fields.h"
#include "report/track_listing.h"

// The two images are sides 0 and 1; texts call them image 1 and image 2.
constexpr int kSides = 2;

// A track with more differing records than this gives them as one line per
// kind (only in image 1, only in image 2, differing) with their count and
// range; real tracks hold a few dozen records at most.
constexpr std::int64_t kRecordLinesPerTrack = 32;

struct ImageSide {
  std::string path;  // as given on the command line
  std::int64_t bytes = 0;
  int diskCount = 0;
  bool moreDisks = false;
  std::vector<std::string> notes;  // on the file as a whole, as d88info's
};

// The header fields compared, as the reader and d88info show them.
using DiskHeader = HeaderFields;

// A track table entry of a track that neither image holds: the stored
// offsets differ, though no record stands at either.
struct TableEntryDiff {
  int track = 0;
  std::int64_t entry[2] = {0, 0};
};

// One record as one image holds it.
struct RecordSide {
  RecordInfo record;
  int held = 0;  // data bytes the file holds, up to the data length
};

enum class Presence { kBoth, kFirstOnly, kSecondOnly };

// A record's ID on its track and which record with that ID it is.
struct RecordId {
  int c = 0, h = 0, r = 0, n = 0;
  int occurrence = 1;     // 1 for the first record with the ID in walk order
  bool repeated = false;  // the ID occurs more than once in either image
};

// A record, matched by its ID and its occurrence among the records of its
// track carrying that ID, that is in one image only or differs.
struct SectorDiff {
  int track = 0;
  RecordId id;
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
  bool DensityDiffers() const { return side[0].record.density != side[1].record.density; }
  // The record count fields say other things: they differ, and not merely
  // because each gives its own track's number of records, which the records
  // in one image only already show.
  bool countDiffers = false;
  bool CountDiffers() const { return countDiffers; }
  bool Differs() const {
    return presence != Presence::kBoth || bytesDiffering > 0 || LengthDiffers() ||
           StatusDiffers() || DeletedDiffers() || DensityDiffers() || CountDiffers();
  }
};

// Records of one kind on a track too crowded to list them one by one: how
// many, the first and last of them in the track's order (by ID, then
// occurrence), and for records in both images what differs in how many.
struct RecordRun {
  int track = 0;
  Presence presence = Presence::kBoth;
  std::int64_t records = 0;
  RecordId first;
  RecordId last;
  std::int64_t data = 0, length = 0, status = 0, deleted = 0, density = 0, count = 0;
};

// A track present in one image only.
struct TrackOnly {
  int track = 0;
  int side = 0;
  std::int64_t records = 0;  // -1: not listed, past d88diff's budget
};

// Why a track was not compared in full.
enum class Shortfall {
  kNone,
  // The run's listing budget or data budget was spent before its turn.
  kBudget,
  // No count ends its walk within the reader's 65,536 records in one image
  // at least, and what follows the walk's end differs between the images.
  kWalkLimit,
};

struct TrackShortfall {
  int track = 0;
  Shortfall why = Shortfall::kNone;
};

// One of the five files, as d88cut would cut it from either disk; or one
// file of two disks' N88-BASIC file systems, the same host name in both.
struct FileDiff {
  const DiskFile* row = nullptr;  // image 1's; image 2's for a file only there
  CutRowReport cut[kSides];  // the read of the row on each side
  // A file system's file may be on one disk only; it is then read on that
  // side alone.
  Presence presence = Presence::kBoth;
  // Why a file system's chain is not whole, on either side (empty: whole).
  // Such a file is not compared: its bytes are not known to be the file's.
  std::string notWhole[kSides];
  // Over the bytes both write.
  int bytesDiffering = 0;
  int firstOffset = -1;
  std::vector<SectorAddress> sectors;  // those holding a differing byte (image 1's)

  bool Compared() const {
    return presence == Presence::kBoth && notWhole[0].empty() && notWhole[1].empty();
  }
  // A difference found; a file not compared is neither the same nor this.
  bool Differs() const {
    return presence != Presence::kBoth ||
           (Compared() && (bytesDiffering > 0 || cut[0].read.length != cut[1].read.length));
  }
  bool Same() const { return Compared() && !Differs(); }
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
  int index = 0;  // image 1's disk
  int other = 0;  // image 2's disk paired with it: the same index but with --pair
  DiskHeader header[kSides];
  bool nameDiffers = false;  // any byte of the name field
  bool reservedDiffers = false;
  bool mediaDiffers = false;
  bool protectDiffers = false;
  bool sizeDiffers = false;
  // The disks hold the same bytes wherever their tracks' walks go, so they
  // were not compared record by record.
  bool byteIdentical = false;
  // Byte-identical, but the run's budget ran out before its records were
  // all counted: `counts` says nothing.
  bool uncounted = false;
  // An earlier pair whose tracks start where this pair's do in both images:
  // every finding of the walks (tracks, records, recognition, files) is that
  // pair's, and the track lines are not repeated. -1: none.
  int bodyOf = -1;
  std::vector<TrackOnly> tracksOnly;
  std::vector<TableEntryDiff> tableEntries;  // by track
  std::vector<SectorDiff> sectors;  // by track, then by ID and occurrence
  std::vector<RecordRun> runs;      // by track, in order of their first record
  std::vector<TrackShortfall> shortfalls;  // by track
  DiskKind kind[kSides] = {DiskKind::kUnknown, DiskKind::kUnknown};
  // What the table recognises each disk as; null: nothing.
  const DiskFiles* recognised[kSides] = {nullptr, nullptr};
  std::string recognition[kSides];  // "Disk A", "Disk B" or "neither"
  // Each disk's own file system, when no table's disk recognises it; the
  // files' rows point into it, so the report keeps it.
  std::shared_ptr<const FilesOfDisk> fileSystem[kSides];
  // When both are Disk A (or both the same table's disk), or both hold a
  // file system: then image 1's files in directory order, and after them
  // those only in image 2.
  std::vector<FileDiff> files;
  bool OfFileSystems() const { return fileSystem[0] != nullptr && fileSystem[1] != nullptr; }
  SectorCounts counts;

  bool HeaderDiffers() const {
    return nameDiffers || reservedDiffers || mediaDiffers || protectDiffers || sizeDiffers ||
           header[0].read != header[1].read;
  }
  bool FilesDiffer() const {
    for (const FileDiff& file : files) {
      if (file.Differs()) return true;
    }
    return false;
  }
  bool BodyDiffers() const {
    return !tracksOnly.empty() || !tableEntries.empty() || counts.differing > 0 ||
           counts.oneOnly > 0 || recognised[0] != recognised[1] || FilesDiffer();
  }
  bool Differs(bool ignoreHeader) const {
    return BodyDiffers() || header[0].read != header[1].read ||
           (!ignoreHeader && HeaderDiffers());
  }
  bool Complete() const { return shortfalls.empty(); }
  bool Same(bool ignoreHeader) const { return !Differs(ignoreHeader) && Complete(); }
};

// Disks after the 64th, which the reader does not list.
enum class DisksPast64 {
  kNeither,
  kFirstOnly,   // image 1 has more, image 2 does not: the images differ
  kSecondOnly,
  kSame,        // both: the pairs already compared again, or the same bytes
  kBoth,        // both have more, not compared
};

// The answer of a run: exit status 0, 1 or 2.
enum class Outcome {
  kSame,       // both compared in full and found the same
  kDiffer,
  kNotInFull,  // no difference found, but not everything compared
};

// The images as a whole, beside the pairs that are written one at a time.
struct RunTotals {
  int pairs = 0;
  int pairsDiffering = 0;
  int pairsShort = 0;  // differing in nothing compared, but not compared in full
  int pairsUncounted = 0;
  bool complete = true;  // every pair compared in full, and the disks after the 64th
  SectorCounts counts;
};

#endif  // DIFF_DIFF_REPORT_H_
