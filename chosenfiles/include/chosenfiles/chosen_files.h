#ifndef CHOSENFILES_CHOSEN_FILES_H_
#define CHOSENFILES_CHOSEN_FILES_H_

// The files of a disk that a tool works on: those of the table's disk that
// recognises it, else those of the disk's own N88-BASIC file system, never
// guessed. Every tool takes them from here, so that they agree on a disk.

#include <string>

#include "diskfiles/disk_files.h"
#include "n88/file_system.h"

class D88Image;

// One disk's files. `files` points into the table or into this value, which
// is therefore neither copied nor moved.
struct FilesOfDisk {
  FilesOfDisk() = default;
  FilesOfDisk(const FilesOfDisk&) = delete;
  FilesOfDisk& operator=(const FilesOfDisk&) = delete;

  const DiskFiles* files = nullptr;  // null: the disk has no files known
  const DiskFiles* recognised = nullptr;  // the table's disk, with or without files
  N88FileSystem fs;      // read when no table's disk recognises it
  DiskFiles fsFiles;     // the file system's files, when present

  bool OfFileSystem() const { return files != nullptr && files == &fsFiles; }
  // The file system's entry of `file`, one of `files`; null for a table's.
  const N88File* EntryOf(const DiskFile& file) const;
};

// The selected disk's files into *out (which must be fresh).
void TakeFilesOfSelectedDisk(D88Image& image, const FileTable& table, FilesOfDisk* out);

// The disk chosen and its files.
struct ChosenFiles : FilesOfDisk {
  int disk = -1;         // -1: none, and `problem` says why
  std::string problem;
};

// The table's choice (ChooseDisk); where it finds no disk with files, the
// one disk named by `requested` (-1: none), or else the image's one disk,
// that holds an N88-BASIC file system. Leaves the chosen disk selected.
void ChooseFiles(D88Image& image, const FileTable& table, int requested, ChosenFiles* chosen);

#endif  // CHOSENFILES_CHOSEN_FILES_H_
