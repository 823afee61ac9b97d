/*
 * Lays out D88 disk images in memory from plain structs and edits those structs for tests. The
 * disk makers fill a Disk with records of predictable data, the record editors change it in place,
 * and BuildDisk turns it into bytes. Track offsets and the disk size are computed only then, so
 * edits to the records belong before it. ReadBack works on the structs, not on the built bytes.
 */
#include "tests/support/image_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace d88test {

void PutLE16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  Patch(bytes, offset,
        {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

void PutLE32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  Patch(bytes, offset,
        {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
         static_cast<std::uint8_t>(value >> 16),
         static_cast<std::uint8_t>(value >> 24)});
}

void Patch(Bytes& bytes, std::size_t offset, const Bytes& with) {
  // Only grows, never shrinks. A patch that starts past the end leaves zeros in the gap: 4 bytes
  // at offset 10 of an 8-byte vector give 14 bytes, 8 and 9 being zero.
  if (bytes.size() < offset + with.size()) bytes.resize(offset + with.size());
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(offset));
}

namespace {

Bytes EncodeRecord(const SectorRecord& s) {
  Bytes out(kRecordHeaderSize, 0);
  out[kRecordC] = s.c;
  out[kRecordH] = s.h;
  out[kRecordR] = s.r;
  out[kRecordN] = s.n;
  PutLE16(out, kRecordCount, s.count);
  out[kRecordDensity] = s.density;
  out[kRecordDeleted] = s.deleted;
  out[kRecordStatus] = s.status;
  // A set dataLength changes only this field: all of s.data still follows, so the stored length
  // can disagree with the bytes present. The default is cut to 16 bits, so 65,536 bytes would be
  // stored as length 0.
  PutLE16(out, kRecordDataLength,
          s.dataLength ? *s.dataLength : static_cast<std::uint16_t>(s.data.size()));
  out.insert(out.end(), s.data.begin(), s.data.end());
  return out;
}

}  // namespace

Bytes BuildDisk(const Disk& disk) {
  Bytes out(kHeaderSize, 0);
  if (disk.name.size() > kDiskNameLength) throw std::invalid_argument("disk name too long");
  std::copy(disk.name.begin(), disk.name.end(), out.begin() + kDiskNameOffset);
  out[kWriteProtectOffset] = disk.writeProtect;
  out[kMediaTypeOffset] = disk.mediaType;
  // Each offset is the output's length before its track is appended: the first track lands at 688,
  // and after 16 records of 16 + 256 bytes the next at 5040. Tracks missing from the map keep
  // offset 0. Keys must be 0 to 163, as entry 164 would fall on byte 688, outside the table.
  for (const auto& [index, track] : disk.tracks) {
    PutLE32(out, kTrackTableOffset + 4 * static_cast<std::size_t>(index),
            static_cast<std::uint32_t>(out.size()));
    for (const SectorRecord& s : track.records) {
      const Bytes record = EncodeRecord(s);
      out.insert(out.end(), record.begin(), record.end());
    }
    out.insert(out.end(), track.trailing.begin(), track.trailing.end());
  }
  out.insert(out.end(), disk.trailing.begin(), disk.trailing.end());
  // Applied after the layout so that they replace computed entries; they can also give an offset
  // to a track that isn't in the map.
  for (const auto& [index, offset] : disk.trackOffsetOverride) {
    PutLE32(out, kTrackTableOffset + 4 * static_cast<std::size_t>(index),
            static_cast<std::uint32_t>(offset));
  }
  PutLE32(out, kDiskSizeOffset,
          static_cast<std::uint32_t>(disk.sizeOverride
                                         ? *disk.sizeOverride
                                         : static_cast<std::int32_t>(out.size())));
  return out;
}

// Track offsets count from each disk's own header, so disks join unchanged. A sizeOverride doesn't
// move the next disk, which starts where the real bytes end.
Bytes BuildImage(const std::vector<Disk>& disks) {
  Bytes out;
  for (const Disk& d : disks) {
    const Bytes one = BuildDisk(d);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

Bytes SectorPattern(int seed, int track, int r, std::size_t length) {
  Bytes out(length);
  std::uint64_t x = (static_cast<std::uint64_t>(seed) << 40) ^
                    (static_cast<std::uint64_t>(track) << 20) ^
                    static_cast<std::uint64_t>(r);
  for (std::size_t i = 0; i < length; ++i) {
    if (i % 8 == 0) {
      // splitmix64 step: every 8 bytes of every sector differ.
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      // The mixed word is also the state for the next step, so each block depends on those before
      // it, and a shorter length gives a prefix of a longer one.
      x = z ^ (z >> 31);
    }
    out[i] = static_cast<std::uint8_t>(x >> (8 * (i % 8)));
  }
  return out;
}

Disk MakeFormattedDisk(int seed, int tracks) {
  return MakeShapedDisk(seed, tracks, 1, kSectorsPerSide, 1);
}

Disk MakeShapedDisk(int seed, int tracks, int first, int last, int sizeCode) {
  Disk disk;
  const std::string name = "SYNTH" + std::to_string(seed);
  disk.name.assign(name.begin(), name.end());
  for (int t = 0; t < tracks; ++t) {
    Track& track = disk.tracks[t];
    for (int r = first; r <= last; ++r) {
      SectorRecord s;
      s.c = static_cast<std::uint8_t>(t / 2);
      s.h = static_cast<std::uint8_t>(t % 2);
      s.r = static_cast<std::uint8_t>(r);
      s.n = static_cast<std::uint8_t>(sizeCode);
      s.count = static_cast<std::uint16_t>(last - first + 1);
      s.data = SectorPattern(seed, t, r, static_cast<std::size_t>(128) << sizeCode);
      track.records.push_back(s);
    }
  }
  return disk;
}

const Bytes& DiskASignature() {
  static const Bytes kSignature = {0x3E, 0x03, 0xD3, 0xE6};
  return kSignature;
}

const Bytes& DiskBBanner() {
  static const Bytes kBanner = [] {
    const std::string ascii = "*** [VERDANT LANTERNS] PC-8801 ";
    Bytes b(ascii.begin(), ascii.end());
    const Bytes kana = {0xca, 0x20, 0xba, 0xc9, 0x20, 0xc3, 0xde, 0xa8, 0xbd, 0xb8,
                        0xc3, 0xde, 0xca, 0x20, 0xb7, 0xc4, 0xde, 0xb3, 0x20, 0xc3,
                        0xde, 0xb7, 0xcf, 0xbe, 0xdd, 0xa1, 0x20, 0x20, 0xb1, 0xbc,
                        0xb6, 0xd7, 0xbd, 0xde, 0xa1, 0x20, 0x2a, 0x2a, 0x2a, 0x2a};
    b.insert(b.end(), kana.begin(), kana.end());
    return b;
  }();
  return kBanner;
}

Disk MakeDiskA(int seed) {
  Disk disk = MakeFormattedDisk(seed);
  // The formatted disk has R 1 to 16 on track 0, so the lookup finds a record. Data after the
  // signature keeps its pattern.
  Patch(FindRecord(disk, 0, 3)->data, 0, DiskASignature());
  return disk;
}

Disk MakeDiskB(int seed) {
  Disk disk = MakeFormattedDisk(seed);
  Patch(FindRecord(disk, 0, 3)->data, 0, DiskBBanner());
  return disk;
}

// The pointer leads into the track's vector, so adding or removing records there can invalidate
// it. With duplicates it is the first in stored order.
SectorRecord* FindRecord(Disk& disk, int track, int r) {
  auto it = disk.tracks.find(track);
  if (it == disk.tracks.end()) return nullptr;
  for (SectorRecord& s : it->second.records) {
    if (s.r == r) return &s;
  }
  return nullptr;
}

void RemoveRecord(Disk& disk, int track, int r) {
  auto& records = disk.tracks.at(track).records;
  // Drops each record with this R, duplicates included. A missing track throws from at(), while an
  // R that isn't there removes nothing but still resets the counts.
  records.erase(std::remove_if(records.begin(), records.end(),
                               [r](const SectorRecord& s) { return s.r == r; }),
                records.end());
  for (SectorRecord& s : records) s.count = static_cast<std::uint16_t>(records.size());
}

void PutData(Disk& disk, int track, int r, std::size_t offset, const std::string& bytes) {
  Bytes& data = FindRecord(disk, track, r)->data;
  if (offset + bytes.size() > data.size()) throw std::runtime_error("PutData: past the data");
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
}

void DuplicateRecord(Disk& disk, int track, int r, int seed) {
  auto& records = disk.tracks.at(track).records;
  const auto first = std::find_if(records.begin(), records.end(),
                                  [r](const SectorRecord& s) { return s.r == r; });
  // Copied by value since the insert may move the vector's records. The copy goes after the
  // original, so FindRecord still returns the original.
  SectorRecord copy = *first;
  copy.data = SectorPattern(seed, track, r, copy.data.size());
  records.insert(first + 1, copy);
  for (SectorRecord& s : records) s.count = static_cast<std::uint16_t>(records.size());
}

Bytes ReadBack(const Disk& disk, int track, int r, int sectors) {
  Bytes out;
  for (int i = 0; i < sectors; ++i) {
    const SectorRecord* found = nullptr;
    auto it = disk.tracks.find(track);
    if (it != disk.tracks.end()) {
      for (const SectorRecord& s : it->second.records) {
        if (s.r == r && s.c == track / 2 && s.h == track % 2 && s.n == 1) {
          found = &s;
          break;
        }
      }
    }
    // A missing or short sector ends the read, so a result under sectors x 256 bytes tells the
    // caller of a gap.
    if (found == nullptr || found->data.size() < kSectorSize) break;
    out.insert(out.end(), found->data.begin(), found->data.begin() + kSectorSize);
    // After R 16 the run goes on at R 1 of the next logical track: two sectors from track 1, R 16
    // are C 0, H 1, R 16 and C 1, H 0, R 1.
    if (r == kSectorsPerSide) {
      ++track;
      r = 1;
    } else {
      ++r;
    }
  }
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
  // Closing flushes first, so one check covers a failed open, write or flush.
  f.close();
  if (!f) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream f(std::filesystem::u8path(path), std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace d88test
