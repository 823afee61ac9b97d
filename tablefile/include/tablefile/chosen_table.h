#ifndef TABLEFILE_CHOSEN_TABLE_H_
#define TABLEFILE_CHOSEN_TABLE_H_

// The table a tool works with: the file given with --table, checked whole
// before the image is read, or without one the game's own.

#include <string>

#include "diskfiles/disk_files.h"

class ChosenTable {
 public:
  // Reads the table at `path`, or takes the game's for null. False, with
  // the refusal ("FILE:LINE:COLUMN: REASON") in `problem`, for a bad table.
  bool Load(const char* path, std::string* problem);

  const FileTable& table() const { return *table_; }

 private:
  FileTable read_;
  const FileTable* table_ = nullptr;
};

#endif  // TABLEFILE_CHOSEN_TABLE_H_
