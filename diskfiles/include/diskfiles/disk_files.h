#ifndef DISKFILES_DISK_FILES_H_
#define DISKFILES_DISK_FILES_H_

// The files of a disk as a value: what recognises the disk, the sector range
// and size code its sectors are read with, and each file as a name, a size,
// where it starts in its first sector and its sectors in order. Whatever made
// the value (a game's table, a file system), every tool reads and puts files
// along it.

#include <string>
#include <vector>

#include "diskfiles/sector_address.h"

// The sectors of a track side a file's sectors are stepped through: R
// `first` to `last`, each of size code `sizeCode` (128 << sizeCode bytes).
struct SectorLayout {
  int first = 1;
  int last = 16;
  int sizeCode = 1;

  int SectorBytes() const { return 128 << sizeCode; }
};

// `count` consecutive sectors from `start` on, moving on as the sequential
// read does (D88Image::NextSector): after the side's last sector, the first
// sector of the next logical track.
struct SectorRun {
  SectorAddress start{};
  int count = 0;
};

// One file of a disk. Its bytes are the `size` bytes that follow `offset`
// bytes into its first sector, read on along `runs`.
struct DiskFile {
  std::string name;  // one plain file name
  int size = 0;      // bytes
  int offset = 0;    // into the first sector
  SectorLayout layout;
  // Its sectors in order: a file of a table is one run, one of a file system
  // a run per stretch of consecutive sectors.
  std::vector<SectorRun> runs;
  std::string sha1;  // the good dump's SHA-1 in hex; empty when not known

  // The sectors that hold offset + size bytes, as `runs` gives them.
  int SectorCount() const;
  // The k-th sector (k from 0) along `runs`.
  SectorAddress Sector(int k) const;
  SectorAddress Start() const { return Sector(0); }
};

// One run from `start` on that holds `offset` + `size` bytes, the form of a
// file that begins at a sector and reads on across sides.
DiskFile FileFrom(std::string name, int track, int sector, int size, const SectorLayout& layout,
                  int offset = 0);

// What recognises a disk: its sector `at` (size code `sizeCode`) holds
// `bytes` from `offset` on.
struct DiskMatch {
  SectorAddress at{};
  int sizeCode = 1;
  int offset = 0;
  std::vector<unsigned char> bytes;

  int SectorBytes() const { return 128 << sizeCode; }
};

// Whether a sector read as `match.at`, of which `delivered` bytes came whole,
// holds the bytes: only the whole sector counts, so that bytes an earlier
// read left in `sector` never recognise a disk.
bool SectorMatches(const DiskMatch& match, const unsigned char* sector, int delivered);

// The files of one kind of disk, and what recognises it.
struct DiskFiles {
  std::string name;  // "Disk A", shown in messages
  bool recognisable = false;  // whether `match` recognises it
  DiskMatch match;
  SectorLayout layout;  // the range `match` is read with
  std::vector<DiskFile> files;  // in their order

  // The file named `name`, exactly, or nullptr.
  const DiskFile* Named(const std::string& name) const;
  // "PROG1, PROG2, NORMAL, SASURAI, POCO", in their order.
  std::string Names() const;
  // The bytes a read of any of the files needs at once (offset + size).
  int LargestRead() const;
};

// The disks a table knows, first match first.
struct FileTable {
  std::string game;  // what the table is for
  std::vector<DiskFiles> disks;
};

#endif  // DISKFILES_DISK_FILES_H_
