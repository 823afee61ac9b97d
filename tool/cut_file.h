#ifndef TOOL_CUT_FILE_H_
#define TOOL_CUT_FILE_H_

// Cutting Disk A's files out of the selected disk of g_image into the current
// directory, through g_buffer.

enum class CutOutcome {
  kNotFound,     // the first sector could not be read whole: nothing written
  kWritten,      // the whole file was written
  kShort,        // written, but only with the bytes read before a gap
  kWriteFailed,  // the output could not be put in place
};

// Reads offset + size bytes from the sector address into g_buffer and writes
// the `size` bytes at g_buffer + offset to `name`, printing the cutting line
// first and a warning when the read came up short.
CutOutcome CutFileWithOutcome(const char* name, int track, int c, int h, int r,
                              int n, int offset, int size);

// True when a file was written (whole or short).
bool CutFile(const char* name, int track, int c, int h, int r, int n,
             int offset, int size);

// Cuts every row of the cut table; false when any output could not be written.
bool CutAllFiles();

#endif  // TOOL_CUT_FILE_H_
