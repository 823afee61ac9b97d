#ifndef DISKFILES_DISK_CHOICE_H_
#define DISKFILES_DISK_CHOICE_H_

// The disk a tool works on: the one named with --disk N, or the image's one
// disk recognised as a disk of the table with files (the game's Disk A).

#include <string>

#include "diskfiles/disk_files.h"

class D88Image;

struct DiskChoice {
  int disk = -1;        // -1: none, and `problem` says why
  const DiskFiles* files = nullptr;  // what the chosen disk was recognised as
  std::string problem;  // "disk 2 is not a Disk A", "no Disk A in the image", ...
  int found = 0;        // the image's disks recognised as a disk with files
};

// What a disk with files of `table` is called in the choice's words: the
// name of its one disk with files, else "disk with files".
std::string DiskWithFilesWord(const FileTable& table);

// The table's first disk with files, or nullptr.
const DiskFiles* FirstDiskWithFiles(const FileTable& table);

// Chooses disk `requested` (from 0, in directory order), which must be
// recognised as a disk of `table` with files, or with `requested` -1 the
// image's only such disk. Leaves a disk selected.
DiskChoice ChooseDisk(D88Image& image, const FileTable& table, int requested);

#endif  // DISKFILES_DISK_CHOICE_H_
