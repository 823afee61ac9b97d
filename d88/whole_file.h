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
};

// Reads the file at `path` into `bytes` when it holds at most `limit` bytes.
// A regular file whose size is above the limit is not read at all; anything
// else is read up to the limit and one byte beyond, which shows that it is
// too large: a pipe is read no further. A read error ends the bytes, as the
// end of the file would.
WholeFile ReadWholeFile(const char* path, std::int64_t limit,
                        ImageBytes* bytes, int* error);

#endif  // D88_WHOLE_FILE_H_
