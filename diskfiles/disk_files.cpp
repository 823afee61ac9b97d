/*
 * Works out where a disk file's bytes lie: a file is a list of sector runs, and a sector's number
 * within the file becomes an address by walking those runs and stepping on from the start of the
 * right one. Sector counts are rounded up to whole sectors. Nothing here reads the disk; the
 * recognising check compares bytes its caller has already read.
 */
#include "diskfiles/disk_files.h"

#include <algorithm>
#include <cstring>

#include "d88/d88_image.h"

namespace {

// The sector `k` steps on from `at` in `layout`'s range, by the reader's own
// rule; worked out at once for a start inside the range, which is every
// table's, stepped one by one otherwise.
SectorAddress StepOn(SectorAddress at, int k, const SectorLayout& layout) {
  const int perSide = layout.last - layout.first + 1;
  if (perSide > 0 && at.r >= layout.first && at.r <= layout.last && (at.h == 0 || at.h == 1)) {
    // With R 1 to 16, 20 steps from track 68 C 34 H 0 R 3 give place 22: one side on, so track 69
    // C 34 H 1 R 7.
    const int place = at.r - layout.first + k;
    const int sides = place / perSide;
    const int heads = at.h + sides;
    return SectorAddress{at.track + sides, at.c + (heads >> 1), heads & 1,
                         layout.first + place % perSide};
  }
  for (int i = 0; i < k; ++i) {
    D88Image::NextSector(layout.first, layout.last, at.track, at.c, at.h, at.r);
  }
  return at;
}

}  // namespace

int DiskFile::SectorCount() const {
  int count = 0;
  for (const SectorRun& run : runs) count += std::max(run.count, 0);
  return count;
}

SectorAddress DiskFile::Sector(int k) const {
  for (const SectorRun& run : runs) {
    if (k < run.count) return StepOn(run.start, k, layout);
    k -= std::max(run.count, 0);
  }
  // Past the last run: on from the last run's end, as a read would ask next.
  if (runs.empty()) return SectorAddress{0, 0, 0, layout.first};
  const SectorRun& last = runs.back();
  // The loop has taken every run off k, so the last run's count goes back on to step from its
  // start.
  return StepOn(last.start, std::max(last.count, 0) + k, layout);
}

DiskFile FileFrom(std::string name, int track, int sector, int size, const SectorLayout& layout,
                  int offset) {
  DiskFile file;
  file.name = std::move(name);
  file.size = size;
  file.offset = offset;
  file.layout = layout;
  const long long bytes = static_cast<long long>(std::max(offset, 0)) + std::max(size, 0);
  // Rounds up: offset 16 and size 500 in 256-byte sectors take 3.
  const int count = static_cast<int>((bytes + layout.SectorBytes() - 1) / layout.SectorBytes());
  file.runs.push_back({SectorAddress{track, track >> 1, track & 1, sector}, count});
  return file;
}

bool SectorMatches(const DiskMatch& match, const unsigned char* sector, int delivered) {
  if (delivered != match.SectorBytes() || match.offset < 0 ||
      match.bytes.size() > static_cast<std::size_t>(delivered - match.offset)) {
    return false;
  }
  return std::memcmp(sector + match.offset, match.bytes.data(), match.bytes.size()) == 0;
}

// The first of equal names wins; the pointer lasts only while `files` is unchanged.
const DiskFile* DiskFiles::Named(const std::string& wanted) const {
  for (const DiskFile& file : files) {
    if (file.name == wanted) return &file;
  }
  return nullptr;
}

std::string DiskFiles::Names() const {
  std::string names;
  for (const DiskFile& file : files) names += (names.empty() ? "" : ", ") + file.name;
  return names;
}

int DiskFiles::LargestRead() const {
  int largest = 0;
  for (const DiskFile& file : files) largest = std::max(largest, file.offset + file.size);
  return largest;
}
