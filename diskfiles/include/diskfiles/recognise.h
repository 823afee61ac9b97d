#ifndef DISKFILES_RECOGNISE_H_
#define DISKFILES_RECOGNISE_H_

// Which kind of disk of a table the selected disk is: the first whose sector
// holds its bytes.

#include <vector>

#include "diskfiles/disk_files.h"

class D88Image;

// Reads the selected disk's sector that `disk` is recognised by into `buffer`
// (at least disk.match.SectorBytes() bytes), with the disk's sector range.
// Returns the bytes delivered as whole.
int ReadMatchSector(D88Image& image, const DiskFiles& disk, unsigned char* buffer);

// Whether the selected disk is recognised as `disk`.
bool Recognises(D88Image& image, const DiskFiles& disk);

// The first of the table's disks the selected disk is recognised as, or
// nullptr.
const DiskFiles* RecogniseSelectedDisk(D88Image& image, const FileTable& table);

// A disk of the image recognised as one of the table's disks with files.
struct FoundDisk {
  int index = -1;  // in directory order
  const DiskFiles* files = nullptr;
};

// The image's disks recognised as a disk of the table that has files, in
// directory order. Leaves the last disk selected.
std::vector<FoundDisk> FindDisksWithFiles(D88Image& image, const FileTable& table);

#endif  // DISKFILES_RECOGNISE_H_
