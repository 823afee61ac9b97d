#ifndef GAMEDISK_CUT_TABLE_H_
#define GAMEDISK_CUT_TABLE_H_

// Where Disk A keeps its five files: each starts at a sector of 256 bytes
// (size code 1), 16 sectors to a track side, and runs on across sides.

#include <string>

// The layout every row is read with.
constexpr int kCutSizeCode = 1;     // 128 << 1 = 256-byte sectors
constexpr int kCutSectorBytes = 128 << kCutSizeCode;
constexpr int kCutFirstSector = 1;  // sector numbers on a track side
constexpr int kCutLastSector = 16;

struct CutEntry {
  char name[260];  // output path, no directory part
  int track;       // logical track = 2 x cylinder + head
  int sector;      // sector number R of the first sector
  int size;        // bytes; 0 ends the table
};

// Rows in cut order, ended by a row of size 0.
inline constexpr CutEntry kCutTable[] = {
    {"PROG1", 0, 2, 0x3700},
    {"PROG2", 67, 5, 0x3000},
    {"NORMAL", 3, 9, 0x3000},
    {"SASURAI", 42, 1, 0x3000},
    {"POCO", 70, 5, 0x8800},
    {"", 0, 0, 0},
};

// The size of the table's largest row: a buffer of this many bytes holds any
// of them.
constexpr int LargestCutRowSize() {
  int largest = 0;
  for (const CutEntry& row : kCutTable) {
    if (row.size > largest) largest = row.size;
  }
  return largest;
}

// The row of the file named `name`, exactly as cut, or nullptr.
const CutEntry* CutRowNamed(const std::string& name);

// "PROG1, PROG2, NORMAL, SASURAI, POCO", in cut order.
std::string CutTableNames();

#endif  // GAMEDISK_CUT_TABLE_H_
