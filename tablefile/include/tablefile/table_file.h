#ifndef TABLEFILE_TABLE_FILE_H_
#define TABLEFILE_TABLE_FILE_H_

// A table file (format 1, TOML; d88table(5)): the files of a game's disks,
// checked whole before anything uses it. A refusal names the file, the line
// and the column: "game.toml:12:10: sector 17 is outside 1-16".

#include <cstdint>
#include <string>

#include "diskfiles/disk_files.h"

// The one format this reader knows.
constexpr int kTableFormat = 1;
// The largest file a table's file may be, and the largest table file read.
constexpr int kLargestTableFile = 64 * 1024 * 1024;
constexpr std::int64_t kLargestTableText = 16 * 1024 * 1024;

// Reads the table in `text`, named `shown` in a refusal. False, with the
// one-line reason in `problem`, for anything format 1 does not allow.
bool ReadTableText(const std::string& text, const std::string& shown, FileTable* table,
                   std::string* problem);

// Reads the table file at `path` (a command-line path, UTF-8 on Windows).
bool ReadTableFile(const char* path, FileTable* table, std::string* problem);

#endif  // TABLEFILE_TABLE_FILE_H_
