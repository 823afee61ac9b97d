/*
 * Walks the cut table up to its size 0 row, either matching one exact name or joining them all.
 */
#include "gamedisk/cut_table.h"

const CutEntry* CutRowNamed(const std::string& name) {
  for (const CutEntry* row = kCutTable; row->size > 0; ++row) {
    if (name == row->name) return row;
  }
  return nullptr;
}

std::string CutTableNames() {
  std::string names;
  for (const CutEntry* row = kCutTable; row->size > 0; ++row) {
    names += (names.empty() ? "" : ", ") + std::string(row->name);
  }
  return names;
}
