#ifndef D88CUT_CUT_FILE_H_
#define D88CUT_CUT_FILE_H_

// Cutting Disk A's files out of the selected disk of an image into the current
// directory, through the tool's data buffer of `bufferSize` bytes.

#include "gamedisk/cut_table.h"

class D88Image;

enum class CutOutcome {
  kNotFound,     // the first sector could not be read whole: nothing written
  kWritten,      // the whole file was written
  kShort,        // written, but only with the bytes read before a gap
  kWriteFailed,  // the output could not be put in place
};

// Reads one row of the cut table into `buffer` with the row's own read
// (gamedisk/cut_read.h) and writes the bytes read to a file of the row's
// name, printing the cutting line first, then warning when the read came up
// short and when the image marks any of the file's sectors as not read
// cleanly. kNotFound, and nothing read, for a row larger than the buffer.
CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const CutEntry& row);

// Cuts every row of the cut table; false when any output could not be written.
bool CutAllFiles(D88Image& image, unsigned char* buffer, int bufferSize);

#endif  // D88CUT_CUT_FILE_H_
