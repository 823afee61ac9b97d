#ifndef CONVERT_HFE_WRITER_H_
#define CONVERT_HFE_WRITER_H_

// An HFE image (version 1) of a disk, as floppy emulators take it: a
// 512-byte header, the track list in block 1, and each track as 512-byte
// blocks of 256 bytes of side 0 then 256 of side 1, its flux cells least
// significant bit first, laid out as a drive writes the records. Two sides
// always; ISO IBM MFM at 250 kbit/s and 300 rpm, or for 2HD media 500 kbit/s
// and 360 rpm.

#include <vector>

#include "convert/convert_problem.h"
#include "convert/disk_view.h"
#include "d88/sector_record_header.h"

struct HfeOptions {
  // Writes each cylinder of a disk of at most kMaxDoubleStepCylinders
  // cylinders twice, on tracks 2C and 2C + 1, for firmware that refuses a
  // 40-track file.
  bool doubleStep = false;
};

constexpr int kMaxDoubleStepCylinders = 42;

// The records whose marks HFE has no form for (a status other than normal,
// deleted data, ID or data CRC error and no data mark, a deleted byte other
// than 0x10): written as read cleanly, and counted here.
struct UnkeptMarks {
  int count = 0;
  int track = -1;  // the first one's logical track
  SectorRecordHeader first{};
};

// The shape an HFE image of a disk takes.
struct HfeShape {
  int tracks;     // as the header counts them
  int cylinders;  // of the disk
  int bitRate;    // kbit/s
  int rpm;
  int sideBytes;  // bytes of cells per track side
};

HfeShape ShapeOfHfe(const DiskView& view, const HfeOptions& options);

// Appends the HFE image of `view` to `out`; false with the first track that
// cannot be written in `problem`.
bool WriteHfe(const DiskView& view, const HfeOptions& options, std::vector<unsigned char>* out,
              ConvertProblem* problem, UnkeptMarks* unkept);

#endif  // CONVERT_HFE_WRITER_H_
