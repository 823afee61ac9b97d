#ifndef TESTS_SUPPORT_IMAGE_BUILDER_H_
#define TESTS_SUPPORT_IMAGE_BUILDER_H_

// Builds synthetic D88 images for the tests and the sample image: disks of
// tracks of sector records, every header field settable, plus raw overrides.
// Formatted disks give every sector distinct bytes so a misplaced read shows.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace d88test {

using Bytes = std::vector<std::uint8_t>;

struct SectorRecord {
  std::uint8_t c = 0;
  std::uint8_t h = 0;
  std::uint8_t r = 1;
  std::uint8_t n = 1;
  std::uint16_t count = 1;  // records in the track, as stored in this header
  std::uint8_t density = 0;
  std::uint8_t deleted = 0;
  std::uint8_t status = 0;
  Bytes data;
  // Stored data length; defaults to data.size().
  std::optional<std::uint16_t> dataLength;
};

struct Track {
  std::vector<SectorRecord> records;
  Bytes trailing;  // raw bytes after the last record
};

struct Disk {
  Bytes name;  // up to 17 bytes, NUL-padded in the header
  std::uint8_t writeProtect = 0;
  std::uint8_t mediaType = 0x00;
  std::map<int, Track> tracks;  // by logical track, laid out in key order
  // Track table entries to store instead of the computed ones.
  std::map<int, std::int32_t> trackOffsetOverride;
  // Size field to store instead of the disk's real length.
  std::optional<std::int32_t> sizeOverride;
  Bytes trailing;  // raw bytes after the tracks, counted in the size
};

constexpr int kHeaderSize = 0x2B0;
constexpr int kRecordHeaderSize = 16;

// Disk header fields, as offsets from the start of the disk header.
constexpr std::size_t kDiskNameOffset = 0x00;  // 17 bytes, NUL-padded
constexpr std::size_t kWriteProtectOffset = 0x1A;
constexpr std::size_t kMediaTypeOffset = 0x1B;
constexpr std::size_t kDiskSizeOffset = 0x1C;    // 32-bit
constexpr std::size_t kTrackTableOffset = 0x20;  // kTrackTableEntries of 32 bits
constexpr std::size_t kTrackTableEntries = 164;
constexpr std::size_t kDiskNameLength = 17;

// Sector record header fields, as offsets from the start of the record.
constexpr std::size_t kRecordC = 0;
constexpr std::size_t kRecordH = 1;
constexpr std::size_t kRecordR = 2;
constexpr std::size_t kRecordN = 3;
constexpr std::size_t kRecordCount = 4;  // 16-bit
constexpr std::size_t kRecordDensity = 6;
constexpr std::size_t kRecordDeleted = 7;
constexpr std::size_t kRecordStatus = 8;
constexpr std::size_t kRecordDataLength = 14;  // 16-bit
constexpr int kSectorsPerSide = 16;
constexpr int kSectorSize = 256;

void PutLE16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void PutLE32(Bytes& bytes, std::size_t offset, std::uint32_t value);
// Overwrites bytes at `offset`, growing the image if needed.
void Patch(Bytes& bytes, std::size_t offset, const Bytes& with);

// Encodes one disk: header, then its tracks in key order.
Bytes BuildDisk(const Disk& disk);
// Disks back to back.
Bytes BuildImage(const std::vector<Disk>& disks);

// Bytes unique to (seed, track, sector) at every position.
Bytes SectorPattern(int seed, int track, int r, std::size_t length);

// `tracks` logical tracks of 16 sectors, C = track / 2, H = track % 2,
// R 1 to 16, N 1, 256 bytes each, all with distinct data.
Disk MakeFormattedDisk(int seed, int tracks = 80);
// The same with sectors R `first` to `last` of size code `sizeCode` on every
// track side.
Disk MakeShapedDisk(int seed, int tracks, int first, int last, int sizeCode);
// A formatted disk whose identification sector starts with the Disk A
// signature, or with the Disk B banner.
Disk MakeDiskA(int seed = 1);
Disk MakeDiskB(int seed = 2);
const Bytes& DiskASignature();
const Bytes& DiskBBanner();

// Finds the first record of `track` with sector number r (any C, H, N).
SectorRecord* FindRecord(Disk& disk, int track, int r);
// Overwrites that record's data from `offset` on with `bytes`, which must
// fit in it.
void PutData(Disk& disk, int track, int r, std::size_t offset, const std::string& bytes);
// Removes that record and lowers the other records' counts to match.
void RemoveRecord(Disk& disk, int track, int r);
// Inserts right after that record a second one with its ID and header and
// data SectorPattern(seed, track, r, ...) of the same length, and raises the
// records' counts to match.
void DuplicateRecord(Disk& disk, int track, int r, int seed);
// The data of `sectors` sectors from (track, r), following the 16-sector
// sides across heads and cylinders as the tool reads them; stops at a gap.
Bytes ReadBack(const Disk& disk, int track, int r, int sectors);

// Paths are UTF-8 on Windows, as the tools keep them, and bytes elsewhere.
void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

}  // namespace d88test

#endif  // TESTS_SUPPORT_IMAGE_BUILDER_H_
