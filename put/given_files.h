#ifndef PUT_GIVEN_FILES_H_
#define PUT_GIVEN_FILES_H_

// The files a put reads: whichever of the disk's files' names stand in a
// directory.

#include <cstdint>
#include <string>
#include <vector>

#include "diskfiles/put.h"

enum class GivenProblem {
  kNone,
  kNoDirectory,   // the directory does not exist
  kNotDirectory,  // the name given as the directory is something else
  kCannotRead,    // a file that stands there cannot be read: failedPath, error
  kMisnamed,      // the table's name is missing, a name like it is there
  kOneFileForTwo,  // two names, in other case, find one file: failedPath, samePath
};

struct GivenFiles {
  std::vector<GivenFile> files;         // in table order
  std::vector<std::int64_t> sizes;      // each file's size, for the messages
  std::vector<std::string> shownPaths;  // each file's path as messages show it
  GivenProblem problem = GivenProblem::kNone;
  std::string failedPath;  // for kCannotRead
  int error = 0;           // for kCannotRead: the system's reason
  std::string samePath;    // for kOneFileForTwo: the path found first
  std::string misnamed;    // for kMisnamed: the name that stands there
  const DiskFile* misnamedRow = nullptr;  // and the row it would be
};

// Reads every file of the disk that stands in `directory`; what else stands
// there is left alone. A file is read up to one byte past its row's size:
// more could never fit. Names are matched exactly (on a system whose names
// ignore case, as the system matches them); a missing name that stands
// there in another case, with an extension or a copy's number ("PROG2.bin",
// "PROG2 (1)") is a problem, since the user meant that file, unless it is
// itself one of the disk's.
GivenFiles ReadGivenFiles(const char* directory, const DiskFiles& files);

#endif  // PUT_GIVEN_FILES_H_
