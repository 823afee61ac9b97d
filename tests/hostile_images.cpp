#include "tests/hostile_images.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace d88test {

namespace {

// Tracks read by the identification and the five cut rows.
bool TrackIsRead(int track) {
  return track <= 6 || (track >= 42 && track <= 44) ||
         (track >= 67 && track <= 78);
}

constexpr std::uint8_t kNeverMatches = 0xFF;  // no lookup asks for N 255
constexpr std::uint16_t kCountNeverReached = 0xFFFF;
constexpr std::size_t kWalkDataLength = 16;

SectorRecord UnmatchedRecord(std::uint16_t count, Bytes data) {
  SectorRecord s;
  s.c = s.h = s.r = s.n = kNeverMatches;
  s.count = count;
  s.data = std::move(data);
  return s;
}

// Moves every present entry of a disk header's track table by `delta` bytes;
// absent ones (0) stay absent.
void ShiftTrackTable(Bytes& header, std::int64_t delta) {
  for (std::size_t t = 0; t < kTrackTableEntries; ++t) {
    const std::size_t at = kTrackTableOffset + 4 * t;
    const std::int64_t offset = header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                static_cast<std::int64_t>(header[at + 3]) << 24;
    if (offset != 0) PutLE32(header, at, static_cast<std::uint32_t>(offset + delta));
  }
}

// A header without tracks, named BACK, whose size leads `size` bytes on from
// it (back, when negative).
Bytes BackHeader(std::int64_t size) {
  Disk back;
  back.name = {'B', 'A', 'C', 'K'};
  back.sizeOverride = static_cast<std::int32_t>(size);
  return BuildDisk(back);
}

// A Disk A whose every track starts at one run of `fillers` records laid out
// before all of its sectors. Track 0 is laid out first, right after the
// header: its records start with the run. A sector of track t stands at a
// position of 16 t and more past the run, which its own count (16) never ends.
Disk ZigzagDiskA(int fillers, std::size_t fillerData) {
  Disk a = MakeDiskA(1);
  std::vector<SectorRecord>& first = a.tracks.at(0).records;
  first.insert(first.begin(), static_cast<std::size_t>(fillers),
               UnmatchedRecord(kCountNeverReached, Bytes(fillerData, 0)));
  for (const auto& track : a.tracks) a.trackOffsetOverride[track.first] = kHeaderSize;
  return a;
}

}  // namespace

Disk MakeCompactDiskA(int seed) {
  Disk disk = MakeDiskA(seed);
  for (auto it = disk.tracks.begin(); it != disk.tracks.end();) {
    it = TrackIsRead(it->first) ? std::next(it) : disk.tracks.erase(it);
  }
  return disk;
}

Disk MakeOverlappingDiskA(int track, int r) {
  Disk disk = MakeDiskA(1);
  Bytes header(kRecordHeaderSize, 0);
  header[kRecordC] = 21;
  header[kRecordH] = 1;
  header[kRecordR] = 1;
  header[kRecordN] = 1;
  PutLE16(header, kRecordCount, 1);
  PutLE16(header, kRecordDataLength, kSectorSize);
  Patch(FindRecord(disk, track, r)->data, 0, header);
  constexpr int kRecord = kRecordHeaderSize + kSectorSize;  // every track holds 16
  disk.trackOffsetOverride[43] =
      kHeaderSize + track * kSectorsPerSide * kRecord + (r - 1) * kRecord + kRecordHeaderSize;
  return disk;
}

Disk MakeTinyDisk(int seed, const Bytes& start) {
  Disk disk;
  const std::string name = "TINY" + std::to_string(seed);
  disk.name.assign(name.begin(), name.end());
  SectorRecord s;
  s.r = 3;
  s.data = SectorPattern(seed, 0, 3, kSectorSize);
  Patch(s.data, 0, start);
  disk.tracks[0].records.push_back(s);
  return disk;
}

Bytes MakeCyclingImage(const Disk& first) {
  Bytes image = BuildDisk(first);
  Disk back;
  back.sizeOverride = -static_cast<std::int32_t>(image.size());
  const Bytes header = BuildDisk(back);
  image.insert(image.end(), header.begin(), header.end());
  return image;
}

Bytes MakeLongWalkImage(std::size_t runBytes) {
  constexpr int kDisks = 64;
  Disk shared;
  shared.sizeOverride = kHeaderSize + kRecordHeaderSize;
  shared.trackOffsetOverride[0] = kHeaderSize;
  const Bytes header = BuildDisk(shared);

  // Disk k's walk starts at carrier k + 1, so carrier m is met at positions
  // 0 to m - 1 and record j of the run at j to j + 63: a count of 65535 on
  // the carriers and the run's first record, 1 on the rest, is never i + 1.
  Disk image = shared;
  Track& track = image.tracks[0];
  for (int m = 1; m < kDisks; ++m) {
    track.records.push_back(UnmatchedRecord(kCountNeverReached, header));
  }
  const std::size_t records = runBytes / (kRecordHeaderSize + kWalkDataLength);
  for (std::size_t j = 0; j < records; ++j) {
    track.records.push_back(UnmatchedRecord(j == 0 ? kCountNeverReached : 1,
                                            Bytes(kWalkDataLength, 0)));
  }
  return BuildDisk(image);
}

Bytes MakeZigzagImage(int fillers, std::size_t fillerData) {
  return MakeCyclingImage(ZigzagDiskA(fillers, fillerData));
}

Bytes MakeManyHeadersImage(int headers, int fillers) {
  const Bytes alone = BuildDisk(ZigzagDiskA(fillers, 0));
  const Bytes records(alone.begin() + kHeaderSize, alone.end());
  const auto count = static_cast<std::uint32_t>(headers);
  const std::uint32_t recordsStart = count * kHeaderSize;
  const auto recordsEnd = static_cast<std::uint32_t>(recordsStart + records.size());
  Bytes image;
  for (std::uint32_t i = 0; i < count; ++i) {
    Bytes header(alone.begin(), alone.begin() + kHeaderSize);
    const std::string name = "DISK" + std::to_string(i);
    Patch(header, kDiskNameOffset, Bytes(name.begin(), name.end()));
    // Every track of the zigzag starts at the records, right after its one
    // header; here they start after all the headers, wherever this one is.
    const std::uint32_t own = i * kHeaderSize;
    ShiftTrackTable(header, std::int64_t{recordsStart} - own - kHeaderSize);
    // To back header i, which leads to header i + 1.
    PutLE32(header, kDiskSizeOffset, recordsEnd);
    image.insert(image.end(), header.begin(), header.end());
  }
  image.insert(image.end(), records.begin(), records.end());
  for (std::uint32_t i = 0; i < count; ++i) {
    // The last one's size leads to the end of the file, where the directory
    // stops.
    const Bytes header = BackHeader(i + 1 < count ? std::int64_t{kHeaderSize} - recordsEnd
                                                  : std::int64_t{kHeaderSize});
    image.insert(image.end(), header.begin(), header.end());
  }
  return image;
}

Bytes MakeSharedTracksImage(const Disk& disk) {
  const Bytes alone = BuildDisk(disk);
  const Bytes records(alone.begin() + kHeaderSize, alone.end());
  const auto recordsEnd = static_cast<std::uint32_t>(2 * kHeaderSize + records.size());
  Bytes first(alone.begin(), alone.begin() + kHeaderSize);
  Bytes second = first;
  Patch(first, kDiskNameOffset, {'F', 'I', 'R', 'S', 'T', 0});
  Patch(second, kDiskNameOffset, {'S', 'E', 'C', 'O', 'N', 'D'});
  second[kWriteProtectOffset] = 0x10;
  PutLE32(first, kDiskSizeOffset, recordsEnd);  // to the third header
  // To the end of the file: the directory stops there.
  PutLE32(second, kDiskSizeOffset, recordsEnd);
  ShiftTrackTable(first, kHeaderSize);  // past the second header
  Bytes image = first;
  // The third header leads back to the second.
  for (const Bytes& part : {second, records, BackHeader(std::int64_t{kHeaderSize} - recordsEnd)}) {
    image.insert(image.end(), part.begin(), part.end());
  }
  return image;
}

}  // namespace d88test
