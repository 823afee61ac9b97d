#ifndef INFO_SECTOR_PROBE_H_
#define INFO_SECTOR_PROBE_H_

// Why a sector did not read whole: is there a record with its ID at all, and
// how much does the first one hold.

#include <string>

#include "gamedisk/sector_address.h"

class D88Image;

// The data bytes, up to `length`, that the first record of the track carrying
// the sector's ID (with size code `sizeCode`) delivers; -1 when no record
// carries it.
int SectorBytesHeld(D88Image& image, const SectorAddress& at, int sizeCode, int length);

// "track T starts past the disk's size field (S)" when the selected disk's
// table lists the track past its size field, which makes it absent to every
// read; empty otherwise.
std::string WhyTrackIsAbsent(const D88Image& image, int track);

#endif  // INFO_SECTOR_PROBE_H_
