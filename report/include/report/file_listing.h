#ifndef REPORT_FILE_LISTING_H_
#define REPORT_FILE_LISTING_H_

// A disk's files as the listings line them up, in text and in JSON: each
// file's name, size, where it starts and its sectors, whatever gave the file
// (a table, a file system).

#include <cstddef>
#include <string>

#include "diskfiles/disk_files.h"
#include "report/json_bytes.h"

// "no files", "1 file", "3 files".
std::string FileCountText(std::size_t count);

// Names stand in a column as wide as the longest shown, and at least this.
constexpr int kLeastNameWidth = 8;

// The width `name` takes in the column.
int ShownNameWidth(const std::string& name);

// "A.BIN        4608 bytes from track 4 R 9 (C 2 H 0), 18 sectors: WORDS",
// the name padded to `nameWidth`; no indent, no newline.
std::string FileLineText(const DiskFile& file, int sectors, int nameWidth,
                         const std::string& words);

// The same facts as keys: name, size, track, c, h, sector, sectors.
Json FileLineJson(const DiskFile& file, int sectors);

#endif  // REPORT_FILE_LISTING_H_
