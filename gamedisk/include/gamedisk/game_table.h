#ifndef GAMEDISK_GAME_TABLE_H_
#define GAMEDISK_GAME_TABLE_H_

// The game's own table: Disk A, recognised by its signature, with its five
// files, and Disk B, recognised by its banner and holding none. Every tool
// takes it where no other table is given.

#include "diskfiles/disk_files.h"

// The game's table, one instance for the run.
const FileTable& GameTable();

// Its Disk A: the disk d88cut cuts, and its five files in cut order.
const DiskFiles& GameDiskA();

#endif  // GAMEDISK_GAME_TABLE_H_
