#ifndef D88_RECORD_PLACE_H_
#define D88_RECORD_PLACE_H_

// Where a sector record's parts stand in the file: its data right after its
// 16-byte header, the next record's header right after its data. Every walk
// over a track's records, cached listing or fresh view, steps by these.

#include <algorithm>
#include <cstdint>

#include "d88/sector_record_header.h"

// Where the data of the record whose header stands at `headerOffset` begin.
constexpr std::int64_t RecordDataOffset(std::int64_t headerOffset) {
  return headerOffset + SectorRecordHeader::kSize;
}

// Where the next record's header stands: after all `dataLength` bytes of
// this one's data, whatever the file holds.
constexpr std::int64_t NextRecordOffset(std::int64_t headerOffset, int dataLength) {
  return RecordDataOffset(headerOffset) + dataLength;
}

// How many of the `dataLength` bytes from `dataOffset` a file of `size`
// bytes holds: 0 to dataLength.
inline int HeldBytes(std::int64_t dataOffset, int dataLength, std::int64_t size) {
  return static_cast<int>(
      std::max<std::int64_t>(0, std::min<std::int64_t>(dataLength, size - dataOffset)));
}

#endif  // D88_RECORD_PLACE_H_
