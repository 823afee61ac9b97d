#ifndef DIFF_OUTSIDE_BYTES_H_
#define DIFF_OUTSIDE_BYTES_H_

// The bytes of two images that no field of their disks holds, compared: so
// that "the same" accounts for every byte of both files, not only for the
// headers and records the pairs compare.

#include <cstdint>
#include <string>
#include <vector>

#include "compared_image.h"
#include "diff_report.h"

// Records walked per image before its bytes outside them are given up as
// not compared: far more than 64 real disks hold (164 tracks of a few
// dozen), few enough to keep their places in memory.
constexpr std::int64_t kOutsideRecords = std::int64_t{1} << 20;

// Where two runs of bytes, one per image, differ.
struct OutsideDiff {
  enum class Where {
    kNotD88,          // neither file holds a disk: the whole files
    kOutsideFields,   // before the end of the last disk, in no disk header or record
    kRecordReserved,  // bytes 9 to 13 of the record headers, in the order of the walks
    kAfterLastDisk,   // after the end of the last disk (its offset and size)
  };
  Where where = Where::kNotD88;
  std::int64_t bytes[2] = {0, 0};
  std::int64_t firstDiffering = -1;  // within them; -1: the shorter starts the longer
};

struct WholeFile {
  bool identical = false;  // the files are the same bytes
  // The bytes outside the fields were compared; false past kOutsideRecords
  // records.
  bool complete = true;
  std::vector<OutsideDiff> differences;
  // Every byte that differs is a place of storage: the pairs are the same,
  // header fields and all, and so are the bytes outside the fields.
  bool storedDifferently = false;
};

// Compares the bytes of the two images that no disk header (its fields and
// track table) and no record (its header and data) of a listed disk holds,
// in file order, before the end of the last disk and after it; and the
// bytes 9 to 13 of the record headers, which are no field, track by track
// as the walks reach them; or the whole files when neither holds a disk.
// `unlistedDisks`: either image holds disks past the 64th that are not
// those listed again; their bytes are left to the run's words for them.
// Selects disks of both images.
WholeFile CompareOutsideBytes(ComparedImage* images, bool identical, bool unlistedDisks);

// One line of a difference: "after the last disk: 4 bytes in image 2 only".
std::string OutsideDiffText(const OutsideDiff& diff);
// Its name in JSON.
const char* OutsideDiffName(OutsideDiff::Where where);

#endif  // DIFF_OUTSIDE_BYTES_H_
