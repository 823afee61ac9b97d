#include "tests/support/hostile_images.h"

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

Bytes MakeTrackInHeaderDiskA(std::size_t recordAt) {
  Disk disk = MakeDiskA(1);
  disk.name = {'H'};
  RemoveRecord(disk, 0, 2);
  // The 15 records left and the one in the header make the track.
  for (SectorRecord& s : disk.tracks[0].records) s.count = 16;
  disk.trackOffsetOverride[0] = static_cast<std::int32_t>(recordAt);
  Bytes image = BuildDisk(disk);
  Bytes record(kRecordHeaderSize, 0);
  record[kRecordR] = 2;
  record[kRecordN] = 1;
  PutLE16(record, kRecordCount, 16);
  PutLE16(record, kRecordDataLength,
          static_cast<std::uint16_t>(kHeaderSize - recordAt - kRecordHeaderSize));
  Patch(image, recordAt, record);
  return image;
}

Bytes MakeHeaderInDataImage(int track, int r, std::size_t into) {
  Bytes image = BuildDisk(MakeDiskA(1));
  constexpr std::size_t kRecord = kRecordHeaderSize + kSectorSize;  // every track holds 16
  const std::size_t inner = kHeaderSize +
                            static_cast<std::size_t>(track * kSectorsPerSide + r - 1) * kRecord +
                            kRecordHeaderSize + into;
  const std::string name = "INSIDE";
  Patch(image, inner, Bytes(kTrackTableOffset, 0));
  Patch(image, inner, Bytes(name.begin(), name.end()));
  PutLE32(image, inner + kDiskSizeOffset, static_cast<std::uint32_t>(image.size() - inner));
  PutLE32(image, kDiskSizeOffset, static_cast<std::uint32_t>(inner));
  return image;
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

Bytes MakeMergingWalksImage(int fillers, std::size_t fillerData) {
  constexpr int kDisks = 64;
  constexpr int kLeap = 16;  // blocks a jump record leaps over
  constexpr std::uint32_t kTracks = kTrackTableEntries;
  const Bytes alone = BuildDisk(ZigzagDiskA(fillers, fillerData));
  const Bytes records(alone.begin() + kHeaderSize, alone.end());
  // A block: its disk header, a start record per track, a jump record.
  constexpr std::uint32_t kStarts = kHeaderSize;
  constexpr std::uint32_t kJump = kStarts + kTracks * kRecordHeaderSize;
  constexpr std::uint32_t kBlock = kJump + kRecordHeaderSize;
  constexpr std::uint32_t kRun = kDisks * kBlock;
  Bytes image;
  for (std::uint32_t k = 0; k < kDisks; ++k) {
    const std::uint32_t block = k * kBlock;
    Bytes header(alone.begin(), alone.begin() + kHeaderSize);
    const std::string name = "MERGE" + std::to_string(k);
    Patch(header, kDiskNameOffset, Bytes(name.begin(), name.end()));
    // The last disk holds the run and the sectors.
    const std::uint32_t end =
        k + 1 < kDisks ? block + kBlock : kRun + static_cast<std::uint32_t>(records.size());
    PutLE32(header, kDiskSizeOffset, end - block);
    for (std::uint32_t t = 0; t < kTracks; ++t) {
      PutLE32(header, kTrackTableOffset + 4 * t, kStarts + t * kRecordHeaderSize);
    }
    image.insert(image.end(), header.begin(), header.end());
    // Start record t's data holds the later start records: it leads to the
    // jump record.
    for (std::uint32_t t = 0; t < kTracks; ++t) {
      Bytes start(kRecordHeaderSize, kNeverMatches);
      PutLE16(start, kRecordCount, kCountNeverReached);
      PutLE16(start, kRecordDataLength,
              static_cast<std::uint16_t>((kTracks - 1 - t) * kRecordHeaderSize));
      image.insert(image.end(), start.begin(), start.end());
    }
    const std::uint32_t jumpAt = block + kJump;
    const std::uint32_t to = k + kLeap < kDisks ? jumpAt + kLeap * kBlock : kRun;
    Bytes jump(kRecordHeaderSize, kNeverMatches);
    PutLE16(jump, kRecordCount, kCountNeverReached);
    PutLE16(jump, kRecordDataLength, static_cast<std::uint16_t>(to - jumpAt - kRecordHeaderSize));
    image.insert(image.end(), jump.begin(), jump.end());
  }
  image.insert(image.end(), records.begin(), records.end());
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
