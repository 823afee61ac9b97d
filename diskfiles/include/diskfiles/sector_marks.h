#ifndef DISKFILES_SECTOR_MARKS_H_
#define DISKFILES_SECTOR_MARKS_H_

// What a sector record says of how the dumping drive read it, in the words
// both tools use. The image keeps per record the floppy BIOS result of the
// read (status) and a deleted-data mark; a file cut from marked sectors holds
// exactly the stored bytes, which may not be what the disk held.

#include <string>

#include "d88/sector_record_header.h"
#include "diskfiles/file_read.h"

// How many marked sectors a description names before "+K more".
constexpr int kMarkedSectorsShown = 4;

// A record is marked when its status or its deleted mark is not 0.
bool IsMarked(const SectorRecordHeader& record);

// The status as a word with its value, e.g. "data CRC error (0xB0)" or
// "normal (0x00)"; a value without a meaning is "status 0x37".
std::string StatusText(int status);

// Everything a record's marks say, e.g. "data CRC error (0xB0)", "deleted
// data", or "data CRC error (0xB0) and deleted data". A deleted mark other
// than 0x10 is "deleted mark 0x01". Empty for an unmarked record.
std::string MarkText(const SectorRecordHeader& record);

// The deleted mark alone: "not deleted (0x00)", "deleted data (0x10)", or
// "deleted mark 0x01" for a value without a meaning.
std::string DeletedMarkText(int deleted);

// "double density (MFM)", "single density (FM)", or "density 0x20".
std::string DensityText(int density);

// How many of the sectors a file's read holds are marked.
int CountMarkedSectors(const FileRead& read);

// The marked ones among the sectors a file's read holds: "2 of 48 sectors
// are marked in the image: track 68 R 3 (C 34 H 0) data CRC error (0xB0),
// track 68 R 4 (C 34 H 0) deleted data", the first kMarkedSectorsShown
// named, then "+K more". Empty when none is marked.
std::string DescribeMarkedSectors(const FileRead& read);

#endif  // DISKFILES_SECTOR_MARKS_H_
