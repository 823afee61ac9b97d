#ifndef INFO_BYTE_VIEWS_H_
#define INFO_BYTE_VIEWS_H_

// d88info --dump WHAT and --find TEXT: the bytes of sectors, tracks and cut
// files as hexdumps, and the places of a text, in place of the report.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bytes/find.h"
#include "bytes/text_sets.h"
#include "chosenfiles/chosen_files.h"
#include "gamedisk/game_table.h"

class D88Image;

// One --dump WHAT: [DISK:]TRACK:R (all records with that R, in walk order),
// [DISK:]TRACK (every record of the track), either with * for every track or
// every R, or [DISK:]NAME, a file of the run's table as its cut row reads it,
// or else a file of a disk's own file system by its host name.
// A missing DISK is --disk's (for a NAME, else the only disk of the file's
// kind), else disk 0. A NAME is known only once the table is read, so the
// text is parsed first (ParseDumpTarget), then resolved (ResolveDumpTarget).
struct DumpTarget {
  std::string given;
  int disk = -1;                    // -1: not given
  int track = -1;                   // -1: every track
  int r = -1;                       // -1: every record
  bool records = false;             // the text reads as [DISK:]TRACK[:R]
  std::string name;                 // the text's NAME, if it may be one
  const DiskFile* file = nullptr;   // once resolved: a file instead of records
  const DiskFiles* files = nullptr;  // the kind of disk that holds `file`
  int nameDisk = -1;                // DISK given with NAME, -1: not given
  // For a NAME the table does not know, once resolved against the image: the
  // disk's own file system that holds a file of that host name (`disk` that
  // disk; `file` and `files` point into it).
  std::shared_ptr<const FilesOfDisk> fileSystem;
};

// The target `text` may name, or false with *problem set.
bool ParseDumpTarget(const char* text, DumpTarget* target, std::string* problem);

// Resolves a parsed target against `table`: a NAME of one of its files first
// (as the game's names always went first), else the records. False with
// *problem set, naming the table's files, when it is neither.
bool ResolveDumpTarget(const FileTable& table, DumpTarget* target, std::string* problem);

// Whether a target that ResolveDumpTarget refused may still name a file of
// a disk's file system: a NAME that is not all digits.
bool MayNameFileSystemFile(const DumpTarget& target);

// Resolves a target whose NAME the table does not know (ResolveDumpTarget
// returned false) against the open image: a file of that host name in the
// own N88-BASIC file system of DISK, else of --disk's disk (`disk`, -1: not
// given), else of the image's one disk whose file system holds one. False
// when none does (*problem left as ResolveDumpTarget set it) or several do.
bool ResolveFileSystemName(D88Image& image, const FileTable& table, int disk, DumpTarget* target,
                           std::string* problem);

// The most places a run of --find lists; past them it counts the rest, says
// how many it found, and ends with status 1.
constexpr std::size_t kMostListedPlaces = 100000;

struct FindText {
  std::string given;
  std::vector<SearchForm> forms;
};

struct ByteViewOptions {
  std::vector<DumpTarget> dumps;
  std::vector<FindText> finds;
  TextSet set = TextSet::kPc88;
  int disk = -1;  // --disk N, -1 when not given
  bool json = false;
  // The table whose files --find names its places with; null: the game's.
  const FileTable* table = nullptr;
};

// Writes the dumps, then the finds, as text or as one JSON document (ASCII
// only), in pieces through write(text); false when a write failed.
// *complete: false when a dump named something the image does not hold
// (each such one says so in its place).
bool ByteViews(D88Image& image, const char* path, const ByteViewOptions& options,
               const std::function<bool(const std::string&)>& write, bool* complete);

#endif  // INFO_BYTE_VIEWS_H_
