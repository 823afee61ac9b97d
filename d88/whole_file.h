#ifndef D88_WHOLE_FILE_H_
#define D88_WHOLE_FILE_H_

// Reads a file whole into memory, from a regular file or from anything that
// can only be read from start to end (a pipe, a FIFO, a terminal).

#include <cstdint>

#include "d88/image_bytes.h"

enum class WholeFile {
  kRead,        // the bytes are in memory
  kTooLarge,    // more than the limit; nothing kept
  kCannotOpen,  // *error tells why
  kCannotRead,  // opened, but a read failed; *error tells why, nothing kept
};

// Reads the file at `path` into `bytes` when it holds at most `limit` bytes.
// A regular file whose size is above the limit is not read at all; anything
// else is read up to the limit and one byte beyond, which shows that it is
// too large: a pipe is read no further. Reads that deliver fewer bytes than
// asked (a pipe, a read cut short by a signal) go on; a read that fails keeps
// nothing, so a failing disk never passes for a shorter file.
WholeFile ReadWholeFile(const char* path, std::int64_t limit,
                        ImageBytes* bytes, int* error);

#endif  // D88_WHOLE_FILE_H_
