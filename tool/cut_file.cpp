#include "tool/cut_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "tool/cut_table.h"
#include "tool/globals.h"
#include "tool/messages.h"
#include "tool/output_file.h"

CutOutcome CutFileWithOutcome(const char* name, int track, int c, int h, int r,
                              int n, int offset, int size) {
  if (offset < 0 || size < 0 ||
      static_cast<std::int64_t>(offset) + size > kDataBufferSize) {
    return CutOutcome::kNotFound;
  }
  const int wanted = offset + size;
  const int got = g_image.ReadSectors(track, c, h, r, n, g_buffer, wanted);
  if (got == 0) return CutOutcome::kNotFound;

  std::printf(kCuttingFormat, name);
  // Only counted bytes are this file's: the rest of the buffer holds a cut
  // sector or what an earlier read left there.
  int length = got - offset;
  if (length < 0) length = 0;
  if (length > size) length = size;

  std::string reason;
  if (!ReplaceFile(name, g_buffer + offset, static_cast<std::size_t>(length),
                   &reason)) {
    std::fflush(stdout);
    std::fprintf(stderr, "d88cut: %s: cannot write: %s\n", name,
                 reason.c_str());
    return CutOutcome::kWriteFailed;
  }
  if (got < wanted) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "d88cut: %s: warning: only %d of %d bytes could be read\n",
                 name, length, size);
    return CutOutcome::kShort;
  }
  return CutOutcome::kWritten;
}

bool CutFile(const char* name, int track, int c, int h, int r, int n,
             int offset, int size) {
  const CutOutcome outcome =
      CutFileWithOutcome(name, track, c, h, r, n, offset, size);
  return outcome == CutOutcome::kWritten || outcome == CutOutcome::kShort;
}

bool CutAllFiles() {
  bool allWritten = true;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    // Cylinder and head follow from the logical track.
    const CutOutcome outcome = CutFileWithOutcome(
        row->name, row->track, row->track >> 1, row->track & 1, row->sector,
        kCutSizeCode, 0, row->size);
    if (outcome == CutOutcome::kWriteFailed) allWritten = false;
  }
  return allWritten;
}
