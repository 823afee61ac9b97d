#ifndef BYTES_FIND_H_
#define BYTES_FIND_H_

// Where bytes occur on the disks of an image: in the data of every record of
// every track, and in the five files of each Disk A as d88cut cuts them, so
// that a match running across two of a file's sectors is found too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "d88/sector_record_header.h"
#include "diskfiles/disk_files.h"

class D88Image;

// One byte string a text is searched as, and the sets that give it.
struct SearchForm {
  std::string bytes;
  std::string how;  // "Shift_JIS", "8-bit set", "Shift_JIS and 8-bit set", "hex"
};

// The forms of a --find TEXT: "hex:" and pairs of hex digits give those bytes;
// other text, read as UTF-8, gives its bytes in Shift_JIS and in the 8-bit
// set, once when the two agree. False with *problem set when TEXT gives no
// bytes to search (empty, bad hex, a character neither set has).
bool ParseSearchText(const std::string& text, std::vector<SearchForm>* forms,
                     std::string* problem);

struct FoundPlace {
  std::size_t form = 0;  // which of the forms matched
  int disk = 0;
  int track = 0;
  // Its record's place in the track's walk, from 0; -1 when the search did
  // not list it (past the records listed of a crafted track).
  int record = -1;
  SectorRecordHeader header{};  // that record's; dataOffset its data's file offset
  int offset = 0;               // of the match in the record's data
  std::int64_t imageOffset = 0;  // of its first byte in the image file
  // The cut file the bytes lie in, or empty, and the match's offset in it;
  // `crosses` when they run on into the file's next sector.
  std::string file;
  int inFile = -1;
  bool crosses = false;
};

// What a search found beyond the places it handed on.
struct FindSummary {
  std::size_t found = 0;   // places found, those listed included
  std::size_t listed = 0;  // places handed on, at most the run's bound
  // Tracks (disk, track) whose walk the search left after kCappedListing
  // records, once the run had walked as many as TrackListingCache lists in
  // full: a crafted image's worth of them.
  std::vector<std::pair<int, int>> capped;
};

// Searches each disk of the image (only `onlyDisk` when it is 0 or more) for
// every form (in the files of a disk `table` recognises, each place named
// with its file), and hands the first `listMost` places to place(), as they are
// found, by disk, track, record, offset and form; the rest are only counted,
// so that what the search holds does not grow with what it finds. Leaves the
// last disk searched selected.
FindSummary FindInImage(D88Image& image, const FileTable& table,
                        const std::vector<SearchForm>& forms, int onlyDisk, std::size_t listMost,
                        const std::function<void(const FoundPlace&)>& place);

#endif  // BYTES_FIND_H_
