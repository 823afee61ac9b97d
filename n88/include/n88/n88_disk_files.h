#ifndef N88_DISK_FILES_H_
#define N88_DISK_FILES_H_

// The file system's files as the files of a disk (diskfiles/), so that the
// tools read them, and put them back, along the same value as a table's.

#include "diskfiles/disk_files.h"
#include "n88/file_system.h"

// The files of `fs` in directory order, each named by its host name, its
// size its sectors' bytes, its sectors as runs of consecutive sectors of one
// track. Whether a file may be written is its N88File's `whole`: a chain
// that is not whole can still name sectors that all read.
DiskFiles N88DiskFiles(const N88FileSystem& fs);

#endif  // N88_DISK_FILES_H_
