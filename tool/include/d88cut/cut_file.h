#ifndef D88CUT_CUT_FILE_H_
#define D88CUT_CUT_FILE_H_

// Cutting Disk A's files out of the selected disk of an image into the current
// directory, through the tool's data buffer of `bufferSize` bytes.

#include "diskfiles/disk_files.h"

class D88Image;

enum class CutOutcome {
  kNotFound,     // the first sector could not be read whole: nothing written
  kWritten,      // the whole file was written
  kShort,        // written, but only with the bytes read before a gap
  kWriteFailed,  // the output could not be put in place
};

// Reads one file of Disk A into `buffer` with the row's own read
// (diskfiles/file_read.h) and writes the bytes read to a file of the row's
// name, printing the cutting line first, then warning when the read came up
// short and when the image marks any of the file's sectors as not read
// cleanly. kNotFound, and nothing read, for a row larger than the buffer.
CutOutcome CutRow(D88Image& image, unsigned char* buffer, int bufferSize,
                  const DiskFile& row);

// Cuts every file of `files`; false when any output could not be written.
bool CutAllFiles(D88Image& image, const DiskFiles& files, unsigned char* buffer,
                 int bufferSize);

#endif  // D88CUT_CUT_FILE_H_
