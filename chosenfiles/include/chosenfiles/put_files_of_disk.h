#ifndef CHOSENFILES_PUT_FILES_OF_DISK_H_
#define CHOSENFILES_PUT_FILES_OF_DISK_H_

// Putting edited files back into a disk whose files were taken as every
// tool takes them (chosen_files.h): the put (diskfiles/put.h) checks a
// table's disk by its recognising sector, a disk's own file system by the
// file system itself.

#include <vector>

#include "chosenfiles/chosen_files.h"
#include "d88/image_bytes.h"
#include "diskfiles/put.h"

class D88Image;

// PutFiles of `given` into disk `disk`, whose files `files` holds. On a
// file system, a file that cannot go back in place (N88WhyNotPutBack) is
// refused with the fault's words (kFileSystemFault), and the new image must
// read its directory and FAT as the old one did (kFileSystemChanged
// otherwise).
PutResult PutFilesOfDisk(D88Image& image, int disk, const FilesOfDisk& files,
                         const std::vector<GivenFile>& given, ImageBytes* result);

#endif  // CHOSENFILES_PUT_FILES_OF_DISK_H_
