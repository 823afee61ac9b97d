#ifndef GAMEDISK_CUT_READ_H_
#define GAMEDISK_CUT_READ_H_

// The read of one cut table row, as d88cut makes it and d88info explains it.

#include <vector>

#include "d88/sector_record_header.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/sector_address.h"

class D88Image;

// The row's first sector: cylinder and head follow from the logical track.
SectorAddress CutRowStart(const CutEntry& row);

// The address of the row's k-th sector (k from 0), moving on as the
// sequential read does: after the side's last sector, the first sector of the
// next logical track, head 0 then head 1, then the next cylinder.
SectorAddress CutRowSector(const CutEntry& row, int k);

// Reads the row's `size` bytes from the selected disk into `buffer` (at least
// row.size bytes) with the cut table's sector range and size code; returns
// the bytes of whole sectors read, as ReadSectors counts them. `matched`, when
// given, receives the header of every record the read found, in read order.
int ReadCutRow(D88Image& image, const CutEntry& row, unsigned char* buffer,
               std::vector<SectorRecordHeader>* matched = nullptr);

// The row's sectors whose bytes a read of `bytesRead` bytes (as ReadCutRow
// counts them) delivers, a short last step included: the sectors a cut file
// holds.
int SectorsDelivered(int bytesRead);

#endif  // GAMEDISK_CUT_READ_H_
