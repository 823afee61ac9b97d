#ifndef INFO_REPORT_H_
#define INFO_REPORT_H_

// Everything d88info finds in an image, gathered once and then written out
// as text or as JSON.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "d88/sector_record_header.h"
#include "digest/digests.h"
#include "diskfiles/file_read.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"
#include "diskfiles/sector_address.h"
#include "report/byte_view.h"
#include "report/cut_rows.h"
#include "report/track_listing.h"

// Bytes of the image and their digests.
struct HashedBytes {
  std::int64_t bytes = 0;  // hashed
  bool clipped = false;    // the file ended before all of them
  HashJob job;             // the runs, and the digests once hashed
};

// A cut row as the report tools read it, and its digests.
struct HashedCutRow : CutRowReport {
  HashedBytes hashed;  // of read.bytes
};

struct TrackReport {
  int track = 0;
  std::int64_t offset = 0;  // file offset of its first record
  std::vector<RecordInfo> firstRecords;   // at most kListedInFull
  std::size_t recordCount = 0;
  WalkEnd end = WalkEnd::kCount;
  std::string columns;  // the listing's columns: C/H, sectors, R, N
  std::vector<std::string> notes;
};

// A present track as the map draws it: its first records.
struct MapTrack {
  int track = 0;
  std::size_t recordCount = 0;      // listed, as -t counts them
  std::vector<RecordInfo> records;  // the first kListedInFull
};

// Marked records of a disk by what they say, in order of first appearance.
struct MarkCount {
  std::string meaning;
  int records = 0;
};

struct DiskReport {
  int index = 0;
  int sameAs = -1;  // an earlier disk at the same offset, which this one is
  // An earlier disk whose tracks all start where this one's do: everything
  // found by walking them (payload, marks, recognition, cut rows, tracks) is
  // that disk's, digests included, and is not hashed again.
  int bodyOf = -1;
  bool headerRead = false;
  std::int64_t offset = 0;
  int size = 0;
  std::string name;                     // as the reader keeps it
  std::vector<unsigned char> nameField;  // the header's 17 name bytes
  int mediaType = 0;
  int writeProtect = 0;
  std::vector<std::uint32_t> trackTable;  // the header's track offsets, raw
  std::vector<std::string> notes;
  int tracksPresent = 0;
  DiskKind kind = DiskKind::kUnknown;
  std::string recognition;  // "Disk A", "Disk B" or "no (why)"
  std::string whyNot;       // the reason alone, for an unknown disk
  const DiskFiles* files = nullptr;  // what the table recognises it as; null: nothing
  // The disk's own N88-BASIC file system, for a disk that holds one and that
  // no table's disk recognises; null otherwise. Read once, and shared by the
  // report's copies (a disk listed again, one with an earlier disk's tracks).
  std::shared_ptr<const FilesOfDisk> fileSystem;

  HashedBytes stored;  // the disk as stored, from its offset, size bytes
  std::int64_t storedWanted = 0;
  HashedBytes payload;  // the data of every record of its tracks
  int payloadRecords = 0;
  int markedRecords = 0;
  std::vector<MarkCount> marks;

  std::vector<HashedCutRow> cutRows;  // for a Disk A

  int usualN = -1;        // -1: no track present
  int usualDensity = -1;
  std::vector<TrackReport> tracks;  // present ones, with -t
  std::vector<MapTrack> map;        // present ones, with --map
};

struct ImageReport {
  std::string path;  // as given on the command line
  const FileTable* table = nullptr;  // the table its disks are recognised by
  bool withTracks = false;
  bool withMap = false;  // each disk's map, and the texts shown with it
  std::int64_t fileSize = 0;
  std::vector<std::string> notes;  // on the file as a whole
  int diskCount = 0;
  bool moreDisks = false;
  std::vector<DiskReport> disks;
};

#endif  // INFO_REPORT_H_
