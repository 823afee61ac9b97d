/*
 * A table row is read into the caller's buffer, and whatever was read replaces the file of that
 * name. Each row reuses the buffer, so its bytes must be written out before the next read.
 * Standard output is flushed before any warning, which keeps the cutting line ahead of it.
 */
#include "d88cut/cut_file.h"

#include <string>

#include "console.h"
#include "d88cut/messages.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/sector_marks.h"
#include "output/output_file.h"

CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const CutEntry& row) {
  if (row.size < 0 || row.size > bufferSize) return CutOutcome::kNotFound;
  const CutRowRead read = ReadCutRow(image, row, buffer);
  if (read.length == 0) return CutOutcome::kNotFound;

  PrintOut(kCuttingFormat, row.name);
  // Only the bytes read are this file's: the rest of the buffer holds a cut
  // sector or what an earlier read left there.
  std::string reason;
  if (!ReplaceFile(row.name, buffer, static_cast<std::size_t>(read.length), &reason)) {
    FlushOut();
    PrintErr(kCannotWriteFormat, row.name, reason.c_str());
    return CutOutcome::kWriteFailed;
  }
  // With 8960 of 12288 bytes read, the file keeps those 8960 and the outcome is kShort.
  const bool cutShort = read.length < row.size;
  const std::string marks = DescribeMarkedSectors(read);
  if (cutShort || !marks.empty()) FlushOut();
  if (cutShort) PrintErr(kShortCutFormat, row.name, read.length, row.size);
  if (!marks.empty()) PrintErr(kMarkedSectorsFormat, row.name, marks.c_str());
  return cutShort ? CutOutcome::kShort : CutOutcome::kWritten;
}

bool CutAllFiles(D88Image& image, unsigned char* buffer, int bufferSize) {
  bool allWritten = true;
  // A row of size 0 ends the table.
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    // Missing and short files leave the result true, and a failed write does not stop later rows.
    if (CutRow(image, buffer, bufferSize, *row) == CutOutcome::kWriteFailed) {
      allWritten = false;
    }
  }
  return allWritten;
}
