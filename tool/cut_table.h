#ifndef TOOL_CUT_TABLE_H_
#define TOOL_CUT_TABLE_H_

// Where Disk A keeps its five files: each starts at a sector of 256 bytes
// (size code 1), 16 sectors to a track side, and runs on across sides.

// The layout every row is read with.
constexpr int kCutSizeCode = 1;    // 128 << 1 = 256-byte sectors
constexpr int kCutFirstSector = 1;  // sector numbers on a track side
constexpr int kCutLastSector = 16;

struct CutEntry {
  char name[260];  // output path, no directory part
  int track;       // logical track = 2 x cylinder + head
  int sector;      // sector number R of the first sector
  int size;        // bytes; 0 ends the table
};

// Rows in cut order, ended by a row of size 0.
extern const CutEntry kCutTable[];

#endif  // TOOL_CUT_TABLE_H_
