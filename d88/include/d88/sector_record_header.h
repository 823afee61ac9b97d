#ifndef D88_SECTOR_RECORD_HEADER_H_
#define D88_SECTOR_RECORD_HEADER_H_

// The 16-byte header that starts every sector record of a track, and its
// decoding. The data, dataLength bytes of it, follows the header directly.

#include <cstdint>

#include "d88/le.h"

// A sector record's 16-byte header, decoded.
struct SectorRecordHeader {
  // Field offsets within the header.
  static constexpr int kCOffset = 0;
  static constexpr int kHOffset = 1;
  static constexpr int kROffset = 2;
  static constexpr int kNOffset = 3;           // size code: 128 << N bytes
  static constexpr int kCountOffset = 4;       // 16-bit: records in the track
  static constexpr int kDensityOffset = 6;
  static constexpr int kDeletedOffset = 7;
  static constexpr int kStatusOffset = 8;      // the drive's read result
  static constexpr int kDataLengthOffset = 14; // 16-bit: data bytes that follow
  static constexpr int kSize = 16;

  // Status byte values: the floppy BIOS result of the dumping drive's read.
  static constexpr int kStatusNormal = 0x00;
  static constexpr int kStatusDeletedData = 0x10;
  static constexpr int kStatusIdCrcError = 0xA0;
  static constexpr int kStatusDataCrcError = 0xB0;
  static constexpr int kStatusNoAddressMark = 0xE0;
  static constexpr int kStatusNoDataMark = 0xF0;
  // The deleted byte: 0x00 for normal data, this for deleted data.
  static constexpr int kDeletedMark = 0x10;
  // Density byte values.
  static constexpr int kDoubleDensity = 0x00;
  static constexpr int kSingleDensity = 0x40;

  int c, h, r, n;  // the sector's ID, each 0 to 255
  int count;       // 0 to 65535
  int density;     // 0 to 255, as are deleted and status
  int deleted;
  int status;
  int dataLength;  // 0 to 65535
  // File offset of the record's data, where a lookup found the record; -1
  // for a header decoded on its own.
  std::int64_t dataOffset;
};

// Decodes the kSize bytes at `bytes`.
inline SectorRecordHeader DecodeSectorRecordHeader(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  SectorRecordHeader header;
  header.c = b[SectorRecordHeader::kCOffset];
  header.h = b[SectorRecordHeader::kHOffset];
  header.r = b[SectorRecordHeader::kROffset];
  header.n = b[SectorRecordHeader::kNOffset];
  header.count = ReadLE16(b + SectorRecordHeader::kCountOffset);
  header.density = b[SectorRecordHeader::kDensityOffset];
  header.deleted = b[SectorRecordHeader::kDeletedOffset];
  header.status = b[SectorRecordHeader::kStatusOffset];
  header.dataLength = ReadLE16(b + SectorRecordHeader::kDataLengthOffset);
  header.dataOffset = -1;
  return header;
}

#endif  // D88_SECTOR_RECORD_HEADER_H_
