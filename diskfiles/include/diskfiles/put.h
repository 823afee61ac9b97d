#ifndef DISKFILES_PUT_H_
#define DISKFILES_PUT_H_

// Putting edited files back into a disk: each file's bytes replace the data
// of exactly the sectors its read takes them from, found by that same read,
// in a copy of the image; every other byte stays. No sector is written where
// it lies on a disk header or track table of the image, or where its data
// holds the header of a record that a track's walk reaches. The new image is
// then read back as every file is read, and refused unless it is still
// recognised, gives the files back, holds the old bytes everywhere else and
// every track of every disk walks the same record headers. A disk whose
// files a file system of its own names, which no sector recognises, is put
// into with that file system's check in place of the recognising sector.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d88/image_bytes.h"
#include "diskfiles/disk_files.h"
#include "diskfiles/file_read.h"
#include "diskfiles/sector_address.h"

class D88Image;

// Where one sector's share of a file goes: `length` bytes from `fileOffset`
// of the file to the image's file offset `imageOffset`.
struct SectorWrite {
  std::int64_t imageOffset;
  int fileOffset;
  int length;
};

// The writes that put a file of cut.length bytes in place of the file's
// data, one per sector the file holds, at the records the read found.
std::vector<SectorWrite> PlanWrites(const FileRead& cut);

// A file to put: the file of the disk it replaces and its new bytes.
struct GivenFile {
  const DiskFile* row = nullptr;
  std::vector<unsigned char> bytes;
};

// Records of an image's tracks a put checks at most: every record header
// is kept clear of the sectors written and read back. Far more than 64 real
// disks hold; a crafted image of more is refused.
constexpr std::int64_t kPutCheckedRecords = std::int64_t{1} << 20;

// What a put did to one given file.
struct FileChange {
  const DiskFile* row = nullptr;
  int length = 0;  // the file's bytes
  int bytesChanged = 0;
  int sectorsChanged = 0;
  int sectors = 0;    // the sectors the file covers
  std::string marks;  // its marked sectors, in d88cut's words; empty for none
};

enum class PutRefusal {
  kNone,
  kNoImage,       // the reader holds no image
  kNoSuchDisk,    // the disk cannot be selected
  kNotDiskA,      // the disk is not recognised as the disk put into
  kFileSystemFault,  // a file system's fault keeps a file from its place: `why`
  kWrongSize,     // a file's size is not the file's length on the disk
  kNoSignature,   // a file's sector that recognises the disk would lack the bytes
  kOnDiskHeader,  // a file's sector lies on a disk header or its track table
  kOnRecordHeader,  // a file's sector holds another record's header
  kTooManyRecords,  // the tracks' walks hold more than kPutCheckedRecords records
  kLostDiskA,     // read back, the disk is no longer recognised
  kFileSystemChanged,  // read back, the disk's file system reads differently
  kNotReadBack,   // read back, a given file does not come back as given
  kOtherChanged,  // read back, a file not given reads differently
  kOutsideChanged,  // read back, a byte outside the sectors written differs
  kRecordsChanged,  // read back, a track's record headers differ
  kNoMemory,      // no memory for the new image
};

struct PutResult {
  PutRefusal refusal = PutRefusal::kNone;
  const DiskFile* row = nullptr;   // the file a refusal is about
  std::int64_t givenSize = 0;      // for kWrongSize: the file's size
  int fits = 0;                    // for kWrongSize: the size that fits
  // For kNoSignature: the file's bytes that must hold the recognising bytes.
  int matchFrom = 0;
  int matchTo = 0;
  std::string diskName;            // the disk put into, as its files name it
  std::string why;                 // for kFileSystemFault: the fault's words
  // For kOnDiskHeader: the file's sector, the disk (in directory order) whose
  // header it lies on, and whether on that header's track table alone.
  SectorAddress sector = {0, 0, 0, 0};
  int headerDisk = -1;
  bool onTrackTable = false;
  // For kOnRecordHeader: the record whose header the sector holds (its
  // track's walk reaches it) and the disk it is on; for kRecordsChanged, the
  // track (and disk) whose records differ.
  SectorAddress record = {0, 0, 0, 0};
  int recordDisk = -1;
  std::vector<FileChange> changes;  // when put: one per given file, in table order
};

// A disk's own file system, where it made `layout`: the put checks the disk
// by it, as it checks a table's disk by its recognising sector.
class FileSystemCheck {
 public:
  // Why `file`, one of the layout's, cannot be put back in its place: the
  // words of the fault that leaves it unknown (a chain not whole); empty
  // when it can.
  virtual std::string WhyNotPutBack(const DiskFile& file) const = 0;
  // Whether the disk selected in `image` holds the file system as it was
  // read, so that it names the same files in the same sectors.
  virtual bool Holds(D88Image& image) const = 0;

 protected:
  ~FileSystemCheck() = default;
};

// Puts `files` (at most one per file of `layout`) into disk `disk` of
// `image`, which must be recognised by `layout` (or, with `fileSystem`,
// hold that file system: then a file whose place a fault leaves unknown is
// refused, and the new image must hold it as read) and have an image open
// (kNoImage otherwise). On success `*result` holds the new image, as large
// as the old; on a refusal it is left empty. Memory runs out as a refusal
// too (kNoMemory).
PutResult PutFiles(D88Image& image, int disk, const DiskFiles& layout,
                   const std::vector<GivenFile>& files, ImageBytes* result,
                   const FileSystemCheck* fileSystem = nullptr);

// What the words of a refusal name.
struct PutNames {
  std::string image;   // IMAGE, as given
  std::string output;  // OUTPUT, as given
  std::string file;    // the file refused, as shown: its path (empty: its name)
  std::int64_t fileSize = 0;  // for kWrongSize: that file's size
  int disk = 0;               // the disk put into
  bool game = true;           // the game's table, whose files d88cut cuts
};

// A file put, as its line says it: "PROG2: 5 of 12288 bytes changed, in 3
// of 48 sectors".
std::string FileChangeText(const FileChange& change);

// Why the put was refused, the text of a line "PROGRAM: TEXT". Empty for
// kNone.
std::string PutRefusalText(const PutResult& put, const PutNames& names);

#endif  // DISKFILES_PUT_H_
