// d88diff against a small comparer of its own, written from the rules of its
// man page, over a few hundred generated pairs of images: the second image a
// copy of the first with records changed, dropped, added or reordered,
// header fields changed, disks added or dropped, walks that merge. The
// verdict, the exit status and every count must agree, and the JSON with the
// text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/d88diff/diff_e2e_support.h"
#include "tests/e2e/d88diff/diff_json_check.h"
#include "tests/support/hostile_images.h"

namespace d88test {
namespace {

// ---- The comparer, from the man page -------------------------------------

constexpr int kDisks = 64;
// The track table fills the rest of the header: 0x20 + 164 * 4 = 688, which is kHeader.
constexpr int kTracks = 164;
constexpr int kWalkLimit = 65536;
constexpr std::int64_t kHeader = 688;
constexpr std::int64_t kRecordHeader = 16;

// Low byte first: 0x34 0x12 gives 0x1234. There is no bounds check, so callers make sure the whole
// header lies in the image.
std::int64_t Le16(const Bytes& b, std::int64_t at) {
  return b[static_cast<std::size_t>(at)] | b[static_cast<std::size_t>(at) + 1] << 8;
}

// Builds the value from the highest byte down, then reads it as signed: four 0xFF bytes give -1.
// ReadImage needs the sign to turn down negative entries and offsets.
std::int64_t Le32Signed(const Bytes& b, std::int64_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | b[static_cast<std::size_t>(at + i)];
  return static_cast<std::int32_t>(u);
}

// One listed record. length is what the header states, held is how many of those bytes the file
// really has, and dataAt is an offset into the whole image.
struct Record {
  std::uint32_t id;
  int count, density, deleted, status, length;
  std::int64_t dataAt;
  std::int64_t held;
};

struct ModelDisk {
  std::int64_t offset;
  std::string name;  // up to the first NUL, 16 bytes at most
  Bytes header;      // bytes 0x00 to 0x19: the name field and the reserved bytes
  int media, protect;
  std::int64_t size;
  std::int64_t entries[kTracks];  // the track table as stored
  std::int64_t starts[kTracks];   // -1: absent
};

struct ModelImage {
  // Points at the caller's bytes without owning them, so they must outlive the model.
  const Bytes* bytes;
  std::vector<ModelDisk> disks;
  bool more = false;
};

ModelImage ReadImage(const Bytes& bytes) {
  ModelImage image;
  image.bytes = &bytes;
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t offset = 0;
  const auto whole = [&](std::int64_t at) { return at >= 0 && at + kHeader <= size; };
  while (static_cast<int>(image.disks.size()) < kDisks && whole(offset)) {
    ModelDisk disk;
    disk.offset = offset;
    for (int i = 0; i < 16 && bytes[static_cast<std::size_t>(offset + i)] != 0; ++i) {
      disk.name += static_cast<char>(bytes[static_cast<std::size_t>(offset + i)]);
    }
    disk.header.assign(bytes.begin() + offset, bytes.begin() + offset + 0x1A);
    disk.protect = bytes[static_cast<std::size_t>(offset + 0x1A)];
    disk.media = bytes[static_cast<std::size_t>(offset + 0x1B)];
    disk.size = Le32Signed(bytes, offset + 0x1C);
    for (int t = 0; t < kTracks; ++t) {
      const std::int64_t entry = Le32Signed(bytes, offset + 0x20 + 4 * t);
      disk.entries[t] = entry;
      disk.starts[t] = entry > 0 && entry <= disk.size ? offset + entry : -1;
    }
    image.disks.push_back(disk);
    offset += disk.size;
  }
  image.more = static_cast<int>(image.disks.size()) == kDisks && whole(offset);
  return image;
}

// A start may lie within the disk's stated size and still be past the end of a shortened file.
bool Present(const ModelImage& image, std::int64_t start) {
  return start >= 0 && start + kRecordHeader <= static_cast<std::int64_t>(image.bytes->size());
}

// Packs the four ID bytes with the first one highest, the layout SectorId builds, so a lookup
// compares a single integer.
std::uint32_t IdAt(const Bytes& b, std::int64_t at) {
  const auto* p = &b[static_cast<std::size_t>(at)];
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The listing: from the first record to the one whose count is its position,
// the last whole header, or the 65,536th record.
std::vector<Record> List(const ModelImage& image, std::int64_t start) {
  std::vector<Record> records;
  if (!Present(image, start)) return records;
  const Bytes& b = *image.bytes;
  const auto size = static_cast<std::int64_t>(b.size());
  std::int64_t at = start;
  for (int i = 0; i < kWalkLimit && at + kRecordHeader <= size; ++i) {
    Record r;
    r.id = IdAt(b, at);
    r.count = static_cast<int>(Le16(b, at + 4));
    r.density = b[static_cast<std::size_t>(at + 6)];
    r.deleted = b[static_cast<std::size_t>(at + 7)];
    r.status = b[static_cast<std::size_t>(at + 8)];
    r.length = static_cast<int>(Le16(b, at + 14));
    r.dataAt = at + kRecordHeader;
    // A stated 256 with 100 bytes left in the file gives 100.
    r.held = std::max<std::int64_t>(0, std::min<std::int64_t>(r.length, size - r.dataAt));
    records.push_back(r);
    // Counts are matched to positions from 1, so a count of 8 ends the walk only at the eighth
    // record. A count of 0 ends nothing here, unlike in Lookup.
    if (r.count == i + 1) break;
    // Even a record without data moves on by its 16-byte header, so the walk cannot stand still.
    at = r.dataAt + r.length;
  }
  // Reaching the limit fails the test: the generated images are meant to stay below it.
  EXPECT_LT(records.size(), static_cast<std::size_t>(kWalkLimit)) << "the model has no limit rule";
  return records;
}

// A lookup, as d88cut's reads make them: a count of 0 stops it before the ID
// is compared, the record whose count is its position is the last it looks
// at. The bytes it delivers of at most `want`; -1 when no record is found.
std::int64_t Lookup(const ModelImage& image, std::int64_t start, std::uint32_t id, int want,
                    std::int64_t* dataAt) {
  if (!Present(image, start)) return -1;
  const Bytes& b = *image.bytes;
  const auto size = static_cast<std::int64_t>(b.size());
  std::int64_t at = start;
  for (int i = 0; i < kWalkLimit && at + kRecordHeader <= size; ++i) {
    const std::int64_t count = Le16(b, at + 4);
    if (count == 0) return -1;
    const std::int64_t length = Le16(b, at + 14);
    if (IdAt(b, at) == id) {
      *dataAt = at + kRecordHeader;
      // The smallest of three bounds: a 512-byte record with 256 wanted and 300 left in the file
      // gives 256.
      return std::max<std::int64_t>(0, std::min<std::int64_t>({length, want, size - *dataAt}));
    }
    // Tested after the ID, so the closing record can itself be found.
    if (count == i + 1) return -1;
    at += kRecordHeader + length;
  }
  return -1;
}

// Track 67 gives C 33, H 1, with N fixed at 1; track 0 with R 3 gives 0x00000301.
std::uint32_t SectorId(int track, int r) {
  return std::uint32_t(track / 2) << 24 | std::uint32_t(track % 2) << 16 | std::uint32_t(r) << 8 |
         1;
}

// 'A', 'B' or '-', from track 0's R 3: all 256 bytes must be read.
char Recognise(const ModelImage& image, const ModelDisk& disk) {
  std::int64_t at = 0;
  if (Lookup(image, disk.starts[0], SectorId(0, 3), 256, &at) != 256) return '-';
  const unsigned char* data = &(*image.bytes)[static_cast<std::size_t>(at)];
  if (std::memcmp(data, DiskASignature().data(), DiskASignature().size()) == 0) return 'A';
  if (std::memcmp(data, DiskBBanner().data(), DiskBBanner().size()) == 0) return 'B';
  return '-';
}

// The five files of Disk A: first sector and size; a read goes on sector by
// sector (R 1 to 16, then the next track) as long as each reads whole.
struct Row {
  int track, r, size;
};
// Sizes are whole multiples of 256. The first row's 0x3700 is 55 sectors: 15 on track 0 from R 2,
// 16 each on tracks 1 and 2, and 8 on track 3, which ends just before the third row's start.
constexpr Row kRows[] = {{0, 2, 0x3700}, {67, 5, 0x3000}, {3, 9, 0x3000}, {42, 1, 0x3000},
                         {70, 5, 0x8800}};

// A sector that cannot be read whole ends the file, and what was read so far is returned. Two
// files that break off at the same place with equal bytes therefore still compare equal.
Bytes Cut(const ModelImage& image, const ModelDisk& disk, const Row& row) {
  Bytes out;
  int track = row.track;
  int r = row.r;
  while (static_cast<int>(out.size()) < row.size) {
    std::int64_t at = 0;
    // The track bound must be tested first, since starts is indexed right after it.
    if (track >= kTracks || Lookup(image, disk.starts[track], SectorId(track, r), 256, &at) != 256) {
      break;
    }
    const auto* data = &(*image.bytes)[static_cast<std::size_t>(at)];
    out.insert(out.end(), data, data + 256);
    if (r == 16) {
      ++track;
      r = 1;
    } else {
      ++r;
    }
  }
  return out;
}

struct PairVerdict {
  bool differs = false;
  bool headerDiffers = false;
  long long compared = 0, differing = 0, oneOnly = 0;
};

bool SameData(const ModelImage& a, const Record& x, const ModelImage& b, const Record& y) {
  // Compares only the bytes both sides hold; ComparePair checks held and length by itself. The
  // test for 0 also avoids indexing at dataAt when a header ends exactly at the end of the file.
  const std::int64_t both = std::min(x.held, y.held);
  return both == 0 || std::memcmp(&(*a.bytes)[static_cast<std::size_t>(x.dataAt)],
                                  &(*b.bytes)[static_cast<std::size_t>(y.dataAt)],
                                  static_cast<std::size_t>(both)) == 0;
}

PairVerdict ComparePair(const ModelImage (&images)[2], int index, bool ignoreHeader) {
  const ModelDisk& d1 = images[0].disks[static_cast<std::size_t>(index)];
  const ModelDisk& d2 = images[1].disks[static_cast<std::size_t>(index)];
  PairVerdict v;
  // Every header byte before the track table: name field and reserved bytes.
  v.headerDiffers = d1.header != d2.header || d1.media != d2.media || d1.protect != d2.protect ||
                    d1.size != d2.size;
  bool bodyDiffers = false;
  for (int t = 0; t < kTracks; ++t) {
    const std::vector<Record> one = List(images[0], d1.starts[t]);
    const std::vector<Record> two = List(images[1], d2.starts[t]);
    // Where neither holds the track, its entry is no place of storage.
    if (one.empty() && two.empty() && d1.entries[t] != d2.entries[t]) bodyDiffers = true;
    if (one.empty() != two.empty()) {
      bodyDiffers = true;
      v.oneOnly += static_cast<long long>(one.size() + two.size());
      continue;
    }
    // Records by ID, in walk order.
    std::map<std::uint32_t, std::vector<const Record*>> byId[2];
    for (const Record& r : one) byId[0][r.id].push_back(&r);
    for (const Record& r : two) byId[1][r.id].push_back(&r);
    std::map<std::uint32_t, int> ids;
    for (const auto& side : byId) {
      for (const auto& [id, records] : side) {
        ids[id] = std::max(ids[id], static_cast<int>(records.size()));
      }
    }
    for (const auto& [id, most] : ids) {
      for (int k = 0; k < most; ++k) {
        const auto& a = byId[0][id];
        const auto& b = byId[1][id];
        if (k >= static_cast<int>(a.size()) || k >= static_cast<int>(b.size())) {
          ++v.oneOnly;
          continue;
        }
        const Record& x = *a[static_cast<std::size_t>(k)];
        const Record& y = *b[static_cast<std::size_t>(k)];
        ++v.compared;
        const bool countsDiffer =
            x.count != y.count && !(x.count == static_cast<int>(one.size()) &&
                                    y.count == static_cast<int>(two.size()));
        if (!SameData(images[0], x, images[1], y) || x.length != y.length || x.held != y.held ||
            x.status != y.status || x.deleted != y.deleted || x.density != y.density ||
            countsDiffer) {
          ++v.differing;
        }
      }
    }
  }
  bodyDiffers = bodyDiffers || v.oneOnly > 0 || v.differing > 0;
  const char kinds[2] = {Recognise(images[0], d1), Recognise(images[1], d2)};
  bodyDiffers = bodyDiffers || kinds[0] != kinds[1];
  if (kinds[0] == 'A' && kinds[1] == 'A') {
    for (const Row& row : kRows) bodyDiffers = bodyDiffers || Cut(images[0], d1, row) != Cut(images[1], d2, row);
  }
  v.differs = bodyDiffers || (!ignoreHeader && v.headerDiffers);
  return v;
}

// The bytes of an image in no field, in file order, before the end of the
// disks and after it: outside every disk header (688 bytes) and every
// listed record; and bytes 9 to 13 of the record headers, which are no
// field either, in the order of the walks (a track start walked once).
struct Unheld {
  Bytes inside, after, reserved;
};

Unheld UnheldBytes(const ModelImage& image) {
  const Bytes& b = *image.bytes;
  const auto size = static_cast<std::int64_t>(b.size());
  std::vector<bool> held(b.size(), false);
  const auto hold = [&](std::int64_t from, std::int64_t to) {
    for (std::int64_t at = std::max<std::int64_t>(0, from); at < std::min(to, size); ++at) {
      held[static_cast<std::size_t>(at)] = true;
    }
  };
  std::int64_t end = 0;
  Unheld unheld;
  std::set<std::int64_t> walked;
  for (const ModelDisk& disk : image.disks) {
    hold(disk.offset, disk.offset + kHeader);
    end = std::max(end, std::min(size, std::max(disk.offset + kHeader, disk.offset + disk.size)));
    for (int t = 0; t < kTracks; ++t) {
      if (!walked.insert(disk.starts[t]).second) continue;
      for (const Record& r : List(image, disk.starts[t])) {
        const std::int64_t at = r.dataAt - kRecordHeader;
        hold(at, r.dataAt + r.held);
        unheld.reserved.insert(unheld.reserved.end(), b.begin() + at + 9, b.begin() + at + 14);
      }
    }
  }
  for (std::int64_t at = 0; at < size; ++at) {
    if (!held[static_cast<std::size_t>(at)]) {
      (at < end ? unheld.inside : unheld.after).push_back(b[static_cast<std::size_t>(at)]);
    }
  }
  return unheld;
}

// Whether the images differ in a byte no pair compares: the whole files
// when neither holds a disk, else the bytes in no field.
bool UnheldDiffer(const ModelImage (&images)[2]) {
  if (images[0].disks.empty() && images[1].disks.empty()) {
    return *images[0].bytes != *images[1].bytes;
  }
  if (images[0].disks.empty() || images[1].disks.empty()) return false;
  const Unheld a = UnheldBytes(images[0]);
  const Unheld b = UnheldBytes(images[1]);
  return a.inside != b.inside || a.after != b.after || a.reserved != b.reserved;
}

// ---- The generated pairs -------------------------------------------------

using Rng = std::mt19937;

// Both ends are included. Each call draws from the shared generator, so adding or moving one
// changes what later draws of the same seed give.
int Pick(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
// 0 is never true and 100 is always true, as the draw runs from 1 to 100.
bool Chance(Rng& rng, int percent) { return Pick(rng, 1, 100) <= percent; }

void RecountTrack(Track& track) {
  for (SectorRecord& r : track.records) r.count = static_cast<std::uint16_t>(track.records.size());
}

// A disk of a few short tracks whose records share IDs now and then, with
// marks, densities and counts of every kind.
Disk SmallDisk(Rng& rng, int seed) {
  Disk disk;
  const std::string name = "GEN" + std::to_string(seed);
  disk.name.assign(name.begin(), name.end());
  const int tracks = Pick(rng, 0, 4);
  for (int i = 0; i < tracks; ++i) {
    // The same slot may be drawn twice; the new records then join those already there, so the disk
    // can have fewer tracks than drawn.
    Track& track = disk.tracks[Pick(rng, 0, 7)];
    const int records = Pick(rng, 1, 8);
    for (int k = 0; k < records; ++k) {
      SectorRecord r;
      r.c = static_cast<std::uint8_t>(Pick(rng, 0, 1));
      r.h = static_cast<std::uint8_t>(Pick(rng, 0, 1));
      r.r = static_cast<std::uint8_t>(Pick(rng, 1, 5));
      r.n = static_cast<std::uint8_t>(Pick(rng, 0, 2));
      // Data is 0, 64, 128 or 192 bytes long, drawn apart from n, so the two need not agree.
      r.data = SectorPattern(seed, i, k, static_cast<std::size_t>(Pick(rng, 0, 3) * 64));
      if (Chance(rng, 10)) r.status = 0xB0;
      if (Chance(rng, 10)) r.deleted = 0x10;
      if (Chance(rng, 10)) r.density = 0x40;
      track.records.push_back(r);
    }
    RecountTrack(track);
    // Has to come after the recount, which would overwrite it. A count of 1 ends the walk at the
    // first record, and 0 stops lookups there.
    if (Chance(rng, 10)) track.records[0].count = static_cast<std::uint16_t>(Pick(rng, 0, 9));
  }
  return disk;
}

Disk BaseDisk(Rng& rng, int seed) {
  // Cases 0 and 1 come up one time in six each; the other four draws give a small random disk.
  switch (Pick(rng, 0, 5)) {
    case 0:
      return MakeCompactDiskA(seed);
    case 1:
      return MakeTinyDisk(seed, Chance(rng, 50) ? DiskASignature() : DiskBBanner());
    default:
      return SmallDisk(rng, seed);
  }
}

// Picks a track first and then a record in it, so records of short tracks are likelier. Empty
// tracks are skipped, and null comes back when none has records. The pointer holds only until that
// track's records are added to or removed.
SectorRecord* AnyRecord(Rng& rng, Disk& disk, Track** in = nullptr) {
  std::vector<Track*> tracks;
  for (auto& [index, track] : disk.tracks) {
    if (!track.records.empty()) tracks.push_back(&track);
  }
  if (tracks.empty()) return nullptr;
  Track* track = tracks[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(tracks.size()) - 1))];
  if (in != nullptr) *in = track;
  return &track->records[static_cast<std::size_t>(
      Pick(rng, 0, static_cast<int>(track->records.size()) - 1))];
}

// Leads track `track` into the middle of another track's records, as the
// image lays them out: the two walks merge.
void MergeTrack(Rng& rng, Disk& disk) {
  std::vector<std::int32_t> places;
  // Adds up record sizes from the end of the header to get offsets within the disk, which relies
  // on the image holding the records back to back in this order.
  std::int32_t at = kHeaderSize;
  for (const auto& [index, track] : disk.tracks) {
    for (const SectorRecord& r : track.records) {
      places.push_back(at);
      at += static_cast<std::int32_t>(kRecordHeaderSize + r.data.size());
    }
  }
  if (places.empty()) return;
  // Slots 0 to 9 reach beyond the 0 to 7 that SmallDisk uses, so this may redirect an existing
  // track or add one.
  disk.trackOffsetOverride[Pick(rng, 0, 9)] =
      places[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(places.size()) - 1))];
}

// Makes one change to the list in place. A change may turn out to be nothing, as when the disk has
// no records or a drawn value equals the old one.
void Mutate(Rng& rng, std::vector<Disk>& disks, int seed) {
  if (disks.empty() || Chance(rng, 8)) {
    disks.push_back(BaseDisk(rng, seed + 1000));
    return;
  }
  Disk& disk = disks[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(disks.size()) - 1))];
  Track* track = nullptr;
  // record and track are both set or both null, so each case may test whichever it uses.
  SectorRecord* record = AnyRecord(rng, disk, &track);
  switch (Pick(rng, 0, 13)) {
    case 0:
      if (record != nullptr && !record->data.empty()) {
        record->data[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(record->data.size()) - 1))] ^= 0x20;
      }
      break;
    case 1:
      if (record != nullptr) record->status = record->status == 0 ? 0xB0 : 0;
      break;
    case 2:
      if (record != nullptr) record->deleted ^= 0x10;
      break;
    case 3:
      if (record != nullptr) record->density ^= 0x40;
      break;
    case 4:
      if (record != nullptr) record->count = static_cast<std::uint16_t>(Pick(rng, 0, 9));
      break;
    case 5:
      if (record != nullptr) record->n = static_cast<std::uint8_t>(record->n + 1);
      break;
    case 6:
      if (track != nullptr) {
        // Turns the pointer into an index for the erase; record must not be used after this.
        track->records.erase(track->records.begin() + (record - track->records.data()));
        // Without the recount, five records left of six still say 6, so the walk does not end at
        // the fifth and reads on into the bytes that follow.
        if (Chance(rng, 70)) RecountTrack(*track);
      }
      break;
    case 7:
      if (track != nullptr) {
        // Copied out before the insert, which may move the vector's storage and leave record
        // dangling.
        SectorRecord copy = *record;
        copy.data = SectorPattern(seed, 77, Pick(rng, 0, 99), copy.data.size());
        if (Chance(rng, 50)) copy.r = static_cast<std::uint8_t>(Pick(rng, 1, 16));
        track->records.insert(track->records.begin() + Pick(rng, 0, static_cast<int>(track->records.size())), copy);
        if (Chance(rng, 70)) RecountTrack(*track);
      }
      break;
    case 8:
      if (track != nullptr) std::shuffle(track->records.begin(), track->records.end(), rng);
      break;
    case 9:
      if (record != nullptr) record->data.resize(record->data.size() / 2);
      break;
    case 10:
      disk.name.push_back('X');
      // Names grow to 17 characters, one more than the model reads, before they are cut back to 3.
      if (disk.name.size() > 17) disk.name.resize(3);
      break;
    case 11:
      if (Chance(rng, 50)) {
        disk.writeProtect ^= 0x10;
      } else {
        disk.mediaType ^= 0x20;
      }
      break;
    case 12:
      MergeTrack(rng, disk);
      break;
    case 13:
      // May empty the list; a further change then adds a disk, and otherwise the image is built
      // from no disks.
      disks.pop_back();
      break;
  }
}

struct GeneratedPair {
  Bytes one;
  Bytes two;
  bool ignoreHeader = false;
};

GeneratedPair Generate(int seed) {
  Rng rng(static_cast<Rng::result_type>(seed));
  std::vector<Disk> disks;
  const int count = Pick(rng, 1, 3);
  for (int i = 0; i < count; ++i) disks.push_back(BaseDisk(rng, seed * 10 + i));
  if (Chance(rng, 20)) MergeTrack(rng, disks.front());
  GeneratedPair pair;
  pair.one = BuildImage(disks);
  // Now and then the second image is the first, or holds the same records
  // elsewhere.
  const int changes = Chance(rng, 10) ? 0 : Pick(rng, 1, 3);
  for (int i = 0; i < changes; ++i) Mutate(rng, disks, seed * 10 + i);
  pair.two = BuildImage(disks);
  if (Chance(rng, 10) && pair.two.size() > 64) pair.two.resize(pair.two.size() - static_cast<std::size_t>(Pick(rng, 1, 40)));
  // Bytes the pairs' fields do not show: the name field after its text, a
  // reserved byte, the entry of a track absent in both, bytes after the last
  // disk, a record header's reserved byte; or image 1 without its last
  // track, whose entry leads to its end.
  if (Chance(rng, 25) && pair.two.size() >= static_cast<std::size_t>(kHeader)) {
    switch (Pick(rng, 0, 5)) {
      case 0:
        pair.two[16] ^= 0x41;
        break;
      case 1:
        pair.two[static_cast<std::size_t>(Pick(rng, 0x11, 0x19))] ^= 0x08;
        break;
      case 2:
        PutLE32(pair.two, 0x20 + 4 * 163, 0x7FFFFFF0u - static_cast<std::uint32_t>(Pick(rng, 0, 9)));
        break;
      case 3:
        for (int i = Pick(rng, 1, 8); i > 0; --i) pair.two.push_back(static_cast<std::uint8_t>(Pick(rng, 0, 255)));
        break;
      case 5:
        // Byte 9 to 13 of the first disk's first record, where its first
        // track starts right after the header.
        pair.two[static_cast<std::size_t>(kHeader + Pick(rng, 9, 13))] ^= 0x04;
        break;
      case 4: {
        const Disk& last = disks.back();
        std::size_t length = last.trailing.size();
        if (!last.tracks.empty()) {
          for (const SectorRecord& r : last.tracks.rbegin()->second.records) length += kRecordHeaderSize + r.data.size();
          length += last.tracks.rbegin()->second.trailing.size();
        }
        if (last.trailing.empty() && length > 0 && length < pair.two.size()) {
          pair.one.assign(pair.two.begin(), pair.two.end() - static_cast<std::ptrdiff_t>(length));
        }
        break;
      }
    }
  }
  if (Chance(rng, 50)) std::swap(pair.one, pair.two);
  pair.ignoreHeader = Chance(rng, 25);
  return pair;
}

// ---- d88diff's text, read back -------------------------------------------

struct TextPair {
  std::string verdict;
  // -1 means no counts were shown; the test sets the same value for pairs in identical images.
  long long compared = -1, differing = -1, oneOnly = -1;
};

std::vector<TextPair> ReadPairs(const std::string& text) {
  std::vector<TextPair> pairs;
  std::size_t at = 0;
  while ((at = text.find("\ndisk ", at)) != std::string::npos) {
    const std::size_t colon = text.find(": ", at);
    const std::size_t end = text.find('\n', colon);
    const std::string verdict = text.substr(colon + 2, end - colon - 2);
    // Stays on the newline itself, since the next search needs it in front of "disk".
    at = end;
    // A disk in one image only has no verdict or counts and does not belong among the pairs.
    if (verdict.rfind("only in image", 0) == 0) continue;
    TextPair pair;
    pair.verdict = verdict;
    // The search is not bounded by the next disk, so it relies on each pair printing its own
    // sectors line.
    const std::size_t sectors = text.find("  sectors:    ", at);
    if (sectors != std::string::npos) {
      // On "not counted" the first number fails to match and all three values keep their -1.
      std::sscanf(text.c_str() + sectors, "  sectors:    %lld compared, %lld differing, %lld in",
                  &pair.compared, &pair.differing, &pair.oneOnly);
    }
    pairs.push_back(pair);
  }
  return pairs;
}

TEST(DiffModel, AgreesWithTheManPageOnGeneratedPairs) {
  constexpr int kPairs = 300;
  int agreed = 0;
  int differing = 0;
  int identicalPairs = 0;
  for (int seed = 1; seed <= kPairs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GeneratedPair pair = Generate(seed);
    const ModelImage images[2] = {ReadImage(pair.one), ReadImage(pair.two)};
    const int pairs = static_cast<int>(std::min(images[0].disks.size(), images[1].disks.size()));
    std::vector<PairVerdict> verdicts;
    long long totals[3] = {0, 0, 0};
    int pairsDiffering = 0;
    for (int i = 0; i < pairs; ++i) {
      verdicts.push_back(ComparePair(images, i, pair.ignoreHeader));
      totals[0] += verdicts.back().compared;
      totals[1] += verdicts.back().differing;
      totals[2] += verdicts.back().oneOnly;
      pairsDiffering += verdicts.back().differs;
    }
    const int disksOnly =
        static_cast<int>(images[0].disks.size() + images[1].disks.size()) - 2 * pairs;
    // Images of the same bytes are the same without a walk: nothing counted.
    const bool identical = pair.one == pair.two;
    if (identical) {
      for (PairVerdict& v : verdicts) v.compared = v.differing = v.oneOnly = -1;
      totals[0] = totals[1] = totals[2] = 0;
    }
    const bool same = pairsDiffering == 0 && disksOnly == 0 && images[0].more == images[1].more &&
                      (identical || !UnheldDiffer(images));
    bool headerDiffers = false;
    for (const PairVerdict& v : verdicts) headerDiffers = headerDiffers || v.headerDiffers;

    TempDir dir;
    std::vector<std::string> options;
    if (pair.ignoreHeader) options.push_back("--ignore-header");
    const RunResult r = RunDiff(dir, pair.one, pair.two, options);
    EXPECT_EQ(r.status, same ? 0 : 1) << r.out;
    EXPECT_EQ(r.err, "");
    // The same, and not the same bytes: the bytes that differ are places.
    EXPECT_EQ(r.out.find("\nstored differently: the same records at other places in the file\n") !=
                  std::string::npos,
              same && !identical && !headerDiffers)
        << r.out;
    const std::vector<TextPair> shown = ReadPairs(r.out);
    ASSERT_EQ(shown.size(), verdicts.size()) << r.out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE("disk " + std::to_string(i));
      const PairVerdict& v = verdicts[i];
      const std::string want = v.differs                       ? "differs"
                               : v.headerDiffers ? "same but for the header (--ignore-header)"
                                                 : "same";
      EXPECT_EQ(shown[i].verdict, want) << r.out;
      EXPECT_EQ(shown[i].compared, v.compared) << r.out;
      EXPECT_EQ(shown[i].differing, v.differing) << r.out;
      EXPECT_EQ(shown[i].oneOnly, v.oneOnly) << r.out;
    }
    char summary[256];
    std::snprintf(summary, sizeof summary, "\nsummary:    %d disk pair%s, %d differing", pairs,
                  pairs == 1 ? "" : "s", pairsDiffering);
    std::string line = summary;
    if (disksOnly > 0) {
      line += ", " + std::to_string(disksOnly) + (disksOnly == 1 ? " disk" : " disks") +
              " in one image only";
    }
    std::snprintf(summary, sizeof summary,
                  "; sectors %lld compared, %lld differing, %lld in one image only", totals[0],
                  totals[1], totals[2]);
    line += summary;
    if (identical) {
      line += " (" + std::to_string(pairs) + (pairs == 1 ? " disk pair" : " disk pairs") +
              " the same bytes, not counted)";
    }
    std::snprintf(summary, sizeof summary, "\n");
    EXPECT_NE(r.out.find(line + summary), std::string::npos) << line << summary << "\nin:\n" << r.out;
    options.push_back("--json");
    ExpectJsonMatchesText(RunDiff(dir, pair.one, pair.two, options), r);
    agreed += !::testing::Test::HasFailure();
    differing += !same;
    identicalPairs += identical;
  }
  EXPECT_EQ(agreed, kPairs);
  // The pairs cover both answers.
  EXPECT_GT(differing, kPairs / 3);
  EXPECT_LT(differing, kPairs - kPairs / 10);
  std::printf("model: %d pairs, %d agreed, %d differing, %d of the same bytes\n", kPairs, agreed,
              differing, identicalPairs);
}

}  // namespace
}  // namespace d88test
