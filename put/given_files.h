#ifndef PUT_GIVEN_FILES_H_
#define PUT_GIVEN_FILES_H_

// The files a put reads: whichever of the cut table's names stand in a
// directory.

#include <cstdint>
#include <string>
#include <vector>

#include "gamedisk/put.h"

struct GivenFiles {
  std::vector<GivenFile> files;         // in table order
  std::vector<std::int64_t> sizes;      // each file's size, for the messages
  std::vector<std::string> shownPaths;  // each file's path as messages show it
  // When a file that stands there cannot be read: its path and the reason.
  std::string failedPath;
  int error = 0;
};

// The path of the table's file `name` in `directory` (null: the current
// directory), as messages show it.
std::string FilePath(const char* directory, const char* name);

// Reads every file of the table that stands in `directory`. A file is read
// up to one byte past its row's size: more could never fit.
GivenFiles ReadGivenFiles(const char* directory);

#endif  // PUT_GIVEN_FILES_H_
