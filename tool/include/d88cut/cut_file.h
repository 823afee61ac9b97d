#ifndef D88CUT_CUT_FILE_H_
#define D88CUT_CUT_FILE_H_

// Cutting Disk A's files out of the selected disk of an image into the current
// directory, through a data buffer of `bufferSize` bytes.

#include "gamedisk/cut_table.h"

class D88Image;

enum class CutOutcome {
  kNotFound,     // the first sector could not be read whole: nothing written
  kWritten,      // the whole file was written
  kShort,        // written, but only with the bytes read before a gap
  kWriteFailed,  // the output could not be put in place
};

// Reads offset + size bytes from the sector address into `buffer` and writes
// the `size` bytes at buffer + offset to `name`, printing the cutting line
// first and a warning when the read came up short. Says nothing of marked
// sectors; the cut pass cuts with CutRow, which does.
CutOutcome CutFileWithOutcome(D88Image& image, unsigned char* buffer,
                              int bufferSize, const char* name, int track,
                              int c, int h, int r, int n, int offset,
                              int size);

// True when a file was written (whole or short).
bool CutFile(D88Image& image, unsigned char* buffer, int bufferSize,
             const char* name, int track, int c, int h, int r, int n,
             int offset, int size);

// Cuts one row of the cut table with the row's own read, warning also when
// the image marks any of the file's sectors as not read cleanly.
CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const CutEntry& row);

// Cuts every row of the cut table; false when any output could not be written.
bool CutAllFiles(D88Image& image, unsigned char* buffer, int bufferSize);

#endif  // D88CUT_CUT_FILE_H_
