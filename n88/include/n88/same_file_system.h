#ifndef N88_SAME_FILE_SYSTEM_H_
#define N88_SAME_FILE_SYSTEM_H_

// Whether two reads of a file system found the same: the same FAT, the same
// files with the same chains and sectors, the same faults. A put checks by
// it that the new image's disk still names its files where the old one did.

#include "n88/file_system.h"

bool N88SameFileSystem(const N88FileSystem& a, const N88FileSystem& b);

#endif  // N88_SAME_FILE_SYSTEM_H_
