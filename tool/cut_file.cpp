#include "d88cut/cut_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console.h"
#include "d88/d88_image.h"
#include "d88cut/messages.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/sector_marks.h"
#include "output/output_file.h"

namespace {

// Writes a read that counted `got` of offset + size bytes: nothing when it
// counted none, else the cutting line and the counted bytes of the file, then
// the warnings: cut short, and `marks` (what the image marks in the file's
// sectors; empty for nothing).
CutOutcome WriteCut(const unsigned char* buffer, const char* name, int got,
                    int offset, int size, const std::string& marks) {
  if (got == 0) return CutOutcome::kNotFound;

  PrintOut(kCuttingFormat, name);
  // Only counted bytes are this file's: the rest of the buffer holds a cut
  // sector or what an earlier read left there.
  int length = got - offset;
  if (length < 0) length = 0;
  if (length > size) length = size;

  std::string reason;
  if (!ReplaceFile(name, buffer + offset, static_cast<std::size_t>(length),
                   &reason)) {
    FlushOut();
    PrintErr(kCannotWriteFormat, name, reason.c_str());
    return CutOutcome::kWriteFailed;
  }
  const bool cutShort = got < offset + size;
  if (cutShort || !marks.empty()) FlushOut();
  if (cutShort) PrintErr(kShortCutFormat, name, length, size);
  if (!marks.empty()) PrintErr(kMarkedSectorsFormat, name, marks.c_str());
  return cutShort ? CutOutcome::kShort : CutOutcome::kWritten;
}

bool FitsBuffer(int offset, int size, int bufferSize) {
  return offset >= 0 && size >= 0 &&
         static_cast<std::int64_t>(offset) + size <= bufferSize;
}

}  // namespace

CutOutcome CutFileWithOutcome(D88Image& image, unsigned char* buffer,
                              int bufferSize, const char* name, int track,
                              int c, int h, int r, int n, int offset,
                              int size) {
  if (!FitsBuffer(offset, size, bufferSize)) return CutOutcome::kNotFound;
  const int got = image.ReadSectors(track, c, h, r, n, buffer, offset + size);
  return WriteCut(buffer, name, got, offset, size, std::string());
}

bool CutFile(D88Image& image, unsigned char* buffer, int bufferSize,
             const char* name, int track, int c, int h, int r, int n,
             int offset, int size) {
  const CutOutcome outcome = CutFileWithOutcome(
      image, buffer, bufferSize, name, track, c, h, r, n, offset, size);
  return outcome == CutOutcome::kWritten || outcome == CutOutcome::kShort;
}

CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const CutEntry& row) {
  if (!FitsBuffer(0, row.size, bufferSize)) return CutOutcome::kNotFound;
  std::vector<SectorRecordHeader> matched;
  const int got = ReadCutRow(image, row, buffer, &matched);
  // Only the sectors whose bytes the file holds: a lookup that delivered too
  // little ended the read, and its header is not the file's.
  const std::string marks =
      DescribeMarkedSectors(row, matched, SectorsDelivered(got));
  return WriteCut(buffer, row.name, got, 0, row.size, marks);
}

bool CutAllFiles(D88Image& image, unsigned char* buffer, int bufferSize) {
  bool allWritten = true;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    if (CutRow(image, buffer, bufferSize, *row) == CutOutcome::kWriteFailed) {
      allWritten = false;
    }
  }
  return allWritten;
}
