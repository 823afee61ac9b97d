#ifndef PATCHFILE_FILE_PATCH_H_
#define PATCHFILE_FILE_PATCH_H_

// A patch of Disk A's five files: for each file that changed, its size, its
// digests before and after, and the runs of bytes that changed. It knows the
// files alone, so it fits every dump whose files are the same, whatever the
// headers, the other disks or the tracks outside the files hold.

#include <cstdint>
#include <string>
#include <vector>

#include "diskfiles/file_read.h"
#include "diskfiles/disk_files.h"

// The one format number this patch model writes and reads.
constexpr int kPatchFormat = 1;

struct FileDigests {
  std::string crc32;  // lower-case hex, as zlib's crc32
  std::string sha1;

  bool operator==(const FileDigests& other) const {
    return crc32 == other.crc32 && sha1 == other.sha1;
  }
  bool operator!=(const FileDigests& other) const { return !(*this == other); }
};

// Bytes that replace the file's own from `offset` on.
struct ChangedRun {
  int offset = 0;
  std::vector<unsigned char> bytes;
};

struct FilePatch {
  const DiskFile* row = nullptr;  // the file, one of the disk's files
  int size = 0;                   // the file's bytes, the same before and after
  FileDigests before;
  FileDigests after;
  std::vector<ChangedRun> runs;  // in offset order, apart, within the size

  int BytesChanged() const;
};

// The file system a patch's files are of, by the document's "file_system".
constexpr const char* kN88FileSystem = "N88-BASIC";

struct Patch {
  std::string game;  // the table's game, for a patch made by a table given; else empty
  // kN88FileSystem for the files of a disk's own file system, by their host
  // names; empty for a table's files.
  std::string fileSystem;
  std::vector<FilePatch> files;  // in the disk's order, one per file at most
};

// The digests of each of `files`, hashed at once.
std::vector<FileDigests> DigestsOf(const std::vector<const std::vector<unsigned char>*>& files);

// The runs of bytes where `edited` differs from `original`, of the same size.
std::vector<ChangedRun> ChangedRuns(const std::vector<unsigned char>& original,
                                    const std::vector<unsigned char>& edited);

// `bytes` with the runs written over them; every run lies within them.
std::vector<unsigned char> WithRuns(std::vector<unsigned char> bytes,
                                    const std::vector<ChangedRun>& runs);

// The patch from the five rows read from an original Disk A to those read
// from an edited one (both in table order, each read whole): one file patch
// per file whose bytes differ.
Patch MakePatch(const std::vector<FileRead>& original, const std::vector<FileRead>& edited);

// How a file patch meets the file a Disk A holds.
enum class FileFit {
  kFits,            // the file is the one the patch was made from
  kCutShort,        // d88cut cuts the file short there
  kOtherSize,       // the file has another size than the patch's
  kWrongBase,       // neither the "before" nor the "after" file
  kAlreadyPatched,  // the file already holds the patched bytes
  kRunsDisagree,    // the runs do not give the bytes the "after" digests name
};

struct FileApply {
  const FilePatch* patch = nullptr;
  const FileRead* cut = nullptr;  // the file as the disk holds it
  FileFit fit = FileFit::kFits;
  FileDigests found;                   // of the file on the disk (when whole and of the size)
  std::vector<unsigned char> patched;  // for kFits: the new bytes
};

// Meets each file patch with its row read from a Disk A (`cuts`, in table
// order): one FileApply per file patch, in the patch's order.
std::vector<FileApply> MeetFiles(const Patch& patch, const std::vector<FileRead>& cuts);

#endif  // PATCHFILE_FILE_PATCH_H_
