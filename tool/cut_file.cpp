/*
 * Copies a disk's files out one at a time: CutAllFiles hands each row to CutRow, which reads it
 * into the shared buffer and writes it out before the next row reuses that buffer.
 */
#include "d88cut/cut_file.h"

#include <string>

#include "console.h"
#include "d88cut/messages.h"
#include "diskfiles/file_read.h"
#include "diskfiles/sector_marks.h"
#include "output/output_file.h"

CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const DiskFile& row) {
  // Subtracting the offset, by then known to be non-negative, avoids the overflow offset + size
  // could hit: offset 0x100 in a 0x50000 buffer leaves room for 0x4FF00 bytes.
  if (row.size < 0 || row.offset < 0 || row.size > bufferSize - row.offset) {
    return CutOutcome::kNotFound;
  }
  const FileRead read = ReadDiskFile(image, row, buffer);
  if (read.length == 0) return CutOutcome::kNotFound;

  PrintOut(kCuttingFormat, row.name.c_str());
  // Only the bytes read are this file's: the rest of the buffer holds a cut
  // sector or what an earlier read left there.
  std::string reason;
  if (!ReplaceFile(row.name.c_str(), buffer, static_cast<std::size_t>(read.length), &reason)) {
    FlushOut();
    PrintErr(kCannotWriteFormat, row.name.c_str(), reason.c_str());
    return CutOutcome::kWriteFailed;
  }
  const bool cutShort = read.length < row.size;
  const std::string marks = DescribeMarkedSectors(read);
  // Flushed first so that the cutting line comes out ahead of its warnings on standard error.
  if (cutShort || !marks.empty()) FlushOut();
  if (cutShort) PrintErr(kShortCutFormat, row.name.c_str(), read.length, row.size);
  if (!marks.empty()) PrintErr(kMarkedSectorsFormat, row.name.c_str(), marks.c_str());
  return cutShort ? CutOutcome::kShort : CutOutcome::kWritten;
}

bool CutAllFiles(D88Image& image, const DiskFiles& files, unsigned char* buffer,
                 int bufferSize) {
  bool allWritten = true;
  for (const DiskFile& file : files.files) {
    // Missing and short files leave the result true; a failed write does not stop the later rows.
    if (CutRow(image, buffer, bufferSize, file) == CutOutcome::kWriteFailed) {
      allWritten = false;
    }
  }
  return allWritten;
}
