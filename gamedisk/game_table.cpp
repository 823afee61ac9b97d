/*
 * Converts the constant rows of game_rows into the FileTable form the disk and file lookups take.
 * The disks keep their order, on which GameDiskA and IdentifyDisk rely: index 0 is Disk A, index 1
 * Disk B.
 */
#include "gamedisk/game_table.h"

#include "gamedisk/game_rows.h"
#include "gamedisk/recognition.h"

namespace {

// Disk A and Disk B are told apart by the one identification sector.
static_assert(game_rows::kDiskCount == 2, "the game's table names Disk A and Disk B");
// IdentifyDisk judges one sector buffer against both disks, so a row that names another sector
// must stop the build.
static_assert(game_rows::kDisks[0].track == kIdSector.track &&
                  game_rows::kDisks[0].sector == kIdSector.r &&
                  game_rows::kDisks[0].n == kIdSizeCode &&
                  game_rows::kDisks[1].track == kIdSector.track &&
                  game_rows::kDisks[1].sector == kIdSector.r &&
                  game_rows::kDisks[1].n == kIdSizeCode,
              "both disks are recognised by the identification sector");

DiskFiles FromRows(const game_rows::Disk& rows) {
  DiskFiles disk;
  disk.name = rows.name;
  disk.layout = SectorLayout{rows.first, rows.last, rows.n};
  disk.recognisable = true;
  // The lowest bit of the logical track is the head: track 67 gives cylinder 33, head 1.
  disk.match.at = SectorAddress{rows.track, rows.track >> 1, rows.track & 1, rows.sector};
  disk.match.sizeCode = rows.n;
  disk.match.offset = rows.offset;
  disk.match.bytes.assign(rows.bytes, rows.bytes + rows.length);
  for (int i = 0; i < rows.rowCount; ++i) {
    const game_rows::Row& row = rows.rows[i];
    disk.files.push_back(
        FileFrom(row.name, row.track, row.sector, row.size, disk.layout, row.offset));
    // FileFrom is not given the digest, so it is set on the entry just added.
    disk.files.back().sha1 = row.sha1;
  }
  return disk;
}

FileTable MakeGameTable() {
  FileTable table;
  table.game = game_rows::kGame;
  for (const game_rows::Disk& disk : game_rows::kDisks) table.disks.push_back(FromRows(disk));
  return table;
}

}  // namespace

const FileTable& GameTable() {
  // Built on the first call and kept until exit, so references into it stay valid.
  static const FileTable table = MakeGameTable();
  return table;
}

const DiskFiles& GameDiskA() { return GameTable().disks[0]; }
