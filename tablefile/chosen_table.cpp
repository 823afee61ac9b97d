/*
 * Points table() at the built-in table or the file's; a failed Load leaves it unchanged.
 */
#include "tablefile/chosen_table.h"

#include "gamedisk/game_table.h"
#include "tablefile/table_file.h"

bool ChosenTable::Load(const char* path, std::string* problem) {
  if (path == nullptr) {
    table_ = &GameTable();
    return true;
  }
  if (!ReadTableFile(path, &read_, problem)) return false;
  table_ = &read_;
  return true;
}
