#ifndef GAMEDISK_DISK_CHOICE_H_
#define GAMEDISK_DISK_CHOICE_H_

// The disk a tool that writes an image works on: the one named with
// --disk N, or the image's one Disk A.

#include <string>

class D88Image;

struct DiskChoice {
  int disk = -1;        // -1: none, and `problem` says why
  std::string problem;  // "disk 2 is not a Disk A", "no Disk A in the image", ...
};

// Chooses disk `requested` (from 0, in directory order), which must be a
// Disk A, or with `requested` -1 the image's only Disk A. Leaves a disk
// selected.
DiskChoice ChooseDiskA(D88Image& image, int requested);

#endif  // GAMEDISK_DISK_CHOICE_H_
