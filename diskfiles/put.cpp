#include "diskfiles/put.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "d88/d88_image.h"
#include "d88/track_view.h"
#include "diskfiles/file_read.h"
#include "diskfiles/recognise.h"
#include "diskfiles/sector_marks.h"

namespace {

const std::vector<unsigned char>* GivenFor(const std::vector<GivenFile>& files,
                                           const DiskFile* row) {
  for (const GivenFile& file : files) {
    if (file.row == row) return &file.bytes;
  }
  return nullptr;
}

// Whether the file's bytes keep the disk recognised: where one of the file's
// sectors is the sector that recognises the disk, the new bytes that land on
// the recognising bytes must be those bytes. Otherwise sets the file's bytes
// that must hold them.
bool KeepsMatch(const DiskFiles& layout, const FileRead& cut,
                const std::vector<unsigned char>& bytes, int* from, int* to) {
  const DiskMatch& match = layout.match;
  if (!layout.recognisable || match.sizeCode != cut.row->layout.sizeCode) return true;
  for (int k = 0; k < cut.sectorsRead; ++k) {
    const SectorAddress at = cut.Sector(k);
    if (at.track != match.at.track || at.c != match.at.c || at.h != match.at.h ||
        at.r != match.at.r) {
      continue;
    }
    const FileRead::Share share = cut.ShareOf(k);
    // The file's byte that lands on the sector's byte `match.offset`.
    const int first = share.from - share.at + match.offset;
    const int last = first + static_cast<int>(match.bytes.size()) - 1;
    for (std::size_t i = 0; i < match.bytes.size(); ++i) {
      const int p = first + static_cast<int>(i);
      // Bytes outside the file stay as they are, and the disk was recognised.
      if (p < share.from || p >= share.from + share.length) continue;
      if (bytes[static_cast<std::size_t>(p)] != match.bytes[i]) {
        *from = std::max(first, share.from);
        *to = std::min(last, share.from + share.length - 1);
        return false;
      }
    }
  }
  return true;
}

// The first disk of the directory whose header `write` would land on, or -1:
// a crafted track table can start a track inside a header, so that a file's
// sector holds header fields, track offsets or another disk's header.
int DiskHeaderUnder(const D88Image& image, const SectorWrite& write, bool* onTrackTable) {
  const std::int64_t from = write.imageOffset;
  const std::int64_t to = from + write.length;
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    const std::int64_t header = image.GetListedDiskOffset(disk);
    if (from < header + D88Image::kHeaderSize && to > header) {
      *onTrackTable = from >= header + D88Image::kTrackTableOffset;
      return disk;
    }
  }
  return -1;
}

// A record header that a track's walk reaches, where it stands.
struct WalkedHeader {
  std::int64_t offset;
  int disk;
  SectorAddress at;
};

// The tracks of `image` walked as a put checks them, disk by disk, each
// start once; false, having walked at most kPutCheckedRecords
// records, when they hold more. Selects disks; the caller selects its own
// again.
template <typename Take>
bool WalkTracks(D88Image& image, Take take) {
  std::int64_t left = kPutCheckedRecords;
  // Tracks that start alike hold the same records: walked once.
  std::set<std::int64_t> starts;
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    if (!image.SelectDisk(disk)) continue;
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      const std::int64_t start = image.GetTrackStart(track);
      if (start < 0 || !starts.insert(start).second) continue;
      const TrackView view =
          ViewTrack(image, track, static_cast<int>(std::min<std::int64_t>(left, D88Image::kMaxWalkRecords)));
      if (view.end == TrackEnd::kCut) return false;
      left -= static_cast<std::int64_t>(view.records.size());
      if (!take(disk, track, view)) return true;
    }
  }
  return true;
}

// Every record header of every disk of `image`, as the tracks' walks list
// them, by offset; false past kPutCheckedRecords.
bool WalkedHeaders(D88Image& image, std::vector<WalkedHeader>* headers) {
  const bool walked = WalkTracks(image, [&](int disk, int track, const TrackView& view) {
    for (const TrackRecord& record : view.records) {
      const SectorRecordHeader& h = record.header;
      headers->push_back({record.headerOffset, disk, {track, h.c, h.h, h.r}});
    }
    return true;
  });
  std::sort(headers->begin(), headers->end(),
            [](const WalkedHeader& a, const WalkedHeader& b) { return a.offset < b.offset; });
  return walked;
}

// The first walked header that `write` would land on, or null.
const WalkedHeader* RecordHeaderUnder(const std::vector<WalkedHeader>& headers,
                                      const SectorWrite& write) {
  const std::int64_t from = write.imageOffset;
  const std::int64_t to = from + write.length;
  // Headers starting before `from` reach into it only from within 16 bytes.
  auto it = std::lower_bound(headers.begin(), headers.end(), from - D88Image::kRecordHeaderSize + 1,
                             [](const WalkedHeader& h, std::int64_t at) { return h.offset < at; });
  for (; it != headers.end() && it->offset < to; ++it) {
    if (it->offset + D88Image::kRecordHeaderSize > from) return &*it;
  }
  return nullptr;
}

// The first track of the two images, disk by disk, whose walk lists other
// record headers (other places or other bytes); false when all agree.
bool RecordsDiffer(D88Image& old, D88Image& made, int* disk, int* track) {
  bool differ = false;
  WalkTracks(old, [&](int d, int t, const TrackView& a) {
    made.SelectDisk(d);
    const TrackView b = ViewTrack(made, t);
    bool same = a.start == b.start && a.end == b.end && a.records.size() == b.records.size();
    for (std::size_t k = 0; same && k < a.records.size(); ++k) {
      const TrackRecord& x = a.records[k];
      const TrackRecord& y = b.records[k];
      same = x.headerOffset == y.headerOffset && x.held == y.held &&
             std::memcmp(x.data - D88Image::kRecordHeaderSize, y.data - D88Image::kRecordHeaderSize,
                         D88Image::kRecordHeaderSize) == 0;
    }
    if (!same) {
      differ = true;
      *disk = d;
      *track = t;
    }
    return same;
  });
  return differ;
}

// Whether `made` holds the bytes of `old` everywhere outside `writes`.
bool SameOutside(const unsigned char* old, const unsigned char* made, std::int64_t size,
                 std::vector<SectorWrite> writes) {
  std::sort(writes.begin(), writes.end(), [](const SectorWrite& a, const SectorWrite& b) {
    return a.imageOffset < b.imageOffset;
  });
  std::int64_t at = 0;
  for (const SectorWrite& write : writes) {
    if (write.imageOffset > at &&
        std::memcmp(old + at, made + at, static_cast<std::size_t>(write.imageOffset - at)) != 0) {
      return false;
    }
    at = std::max(at, write.imageOffset + write.length);
  }
  return at >= size || std::memcmp(old + at, made + at, static_cast<std::size_t>(size - at)) == 0;
}

PutResult Refuse(PutRefusal refusal, const DiskFile* row, ImageBytes* result) {
  result->Release();
  PutResult refused;
  refused.refusal = refusal;
  refused.row = row;
  return refused;
}

}  // namespace

std::vector<SectorWrite> PlanWrites(const FileRead& cut) {
  std::vector<SectorWrite> writes;
  for (int k = 0; k < cut.sectorsRead; ++k) {
    const FileRead::Share share = cut.ShareOf(k);
    if (share.length == 0) continue;
    writes.push_back({cut.matched[static_cast<std::size_t>(k)].dataOffset + share.at, share.from,
                      share.length});
  }
  return writes;
}

namespace {

// Whether the selected disk is the disk `layout` was made of.
bool IsTheDisk(D88Image& image, const DiskFiles& layout, const FileSystemCheck* fileSystem) {
  return fileSystem != nullptr ? fileSystem->Holds(image) : Recognises(image, layout);
}

PutResult PutInto(D88Image& image, int disk, const DiskFiles& layout,
                  const std::vector<GivenFile>& files, ImageBytes* result,
                  const FileSystemCheck* fileSystem) {
  result->Release();
  const unsigned char* old = nullptr;
  std::int64_t size = 0;
  if (!image.GetImageBytes(&old, &size)) return Refuse(PutRefusal::kNoImage, nullptr, result);
  if (!image.SelectDisk(disk)) return Refuse(PutRefusal::kNoSuchDisk, nullptr, result);
  if (!IsTheDisk(image, layout, fileSystem)) {
    return Refuse(PutRefusal::kNotDiskA, nullptr, result);
  }

  std::vector<WalkedHeader> headers;
  if (!WalkedHeaders(image, &headers)) {
    return Refuse(PutRefusal::kTooManyRecords, nullptr, result);
  }
  image.SelectDisk(disk);
  std::vector<FileRead> before;
  for (const DiskFile& file : layout.files) before.push_back(ReadDiskFile(image, file));
  for (const FileRead& cut : before) {
    const std::vector<unsigned char>* given = GivenFor(files, cut.row);
    if (given == nullptr) continue;
    // A broken chain's sectors are not the file's: never written over.
    const std::string why = fileSystem != nullptr ? fileSystem->WhyNotPutBack(*cut.row) : "";
    if (!why.empty()) {
      PutResult refused = Refuse(PutRefusal::kFileSystemFault, cut.row, result);
      refused.why = why;
      return refused;
    }
    // A file of no bytes (a file system's may be one) reads whole as none.
    const bool nothingRead = cut.length == 0 && cut.row->size > 0;
    if (nothingRead || given->size() != static_cast<std::size_t>(cut.length)) {
      PutResult refused = Refuse(PutRefusal::kWrongSize, cut.row, result);
      refused.givenSize = static_cast<std::int64_t>(given->size());
      refused.fits = cut.length;
      return refused;
    }
    int from = 0;
    int to = 0;
    if (!KeepsMatch(layout, cut, *given, &from, &to)) {
      PutResult refused = Refuse(PutRefusal::kNoSignature, cut.row, result);
      refused.matchFrom = from;
      refused.matchTo = to;
      return refused;
    }
    const std::vector<SectorWrite> writes = PlanWrites(cut);
    for (std::size_t k = 0; k < writes.size(); ++k) {
      bool onTrackTable = false;
      const int headerDisk = DiskHeaderUnder(image, writes[k], &onTrackTable);
      if (headerDisk < 0) continue;
      PutResult refused = Refuse(PutRefusal::kOnDiskHeader, cut.row, result);
      refused.sector = cut.Sector(static_cast<int>(k));
      refused.headerDisk = headerDisk;
      refused.onTrackTable = onTrackTable;
      return refused;
    }
    // A track that starts inside a sector's data, crafted or not: writing
    // the sector would rewrite that record's header, even with its bytes.
    for (std::size_t k = 0; k < writes.size(); ++k) {
      const WalkedHeader* under = RecordHeaderUnder(headers, writes[k]);
      if (under == nullptr) continue;
      PutResult refused = Refuse(PutRefusal::kOnRecordHeader, cut.row, result);
      refused.sector = cut.Sector(static_cast<int>(k));
      refused.record = under->at;
      refused.recordDisk = under->disk;
      return refused;
    }
  }

  // The new image: the old one's bytes, each given file's sectors replaced.
  if (!result->Reserve(size)) return Refuse(PutRefusal::kNoMemory, nullptr, result);
  if (size > 0) std::memcpy(result->end(), old, static_cast<std::size_t>(size));
  result->Grow(size);
  unsigned char* const made = result->data();
  PutResult put;
  std::vector<SectorWrite> written;
  for (const FileRead& cut : before) {
    const std::vector<unsigned char>* given = GivenFor(files, cut.row);
    if (given == nullptr) continue;
    FileChange change;
    change.row = cut.row;
    change.length = cut.length;
    change.sectors = cut.sectorsRead;
    for (const SectorWrite& write : PlanWrites(cut)) {
      // Every byte was delivered by the read, so it lies within the image.
      if (write.imageOffset < 0 || write.imageOffset > size - write.length) {
        return Refuse(PutRefusal::kNotReadBack, cut.row, result);
      }
      const unsigned char* from = given->data() + write.fileOffset;
      const unsigned char* was = cut.bytes.data() + write.fileOffset;
      int differ = 0;
      for (int i = 0; i < write.length; ++i) differ += from[i] != was[i];
      change.bytesChanged += differ;
      change.sectorsChanged += differ > 0;
      std::memcpy(made + write.imageOffset, from,
                  static_cast<std::size_t>(write.length));
      written.push_back(write);
    }
    change.marks = DescribeMarkedSectors(cut);
    put.changes.push_back(change);
  }

  if (!SameOutside(old, made, size, written)) {
    return Refuse(PutRefusal::kOutsideChanged, nullptr, result);
  }
  // Read back as d88cut would read it: one record's data may hold another
  // record's header, so a write can move what a later lookup finds.
  D88Image check;
  check.OpenBytes(made, result->size());
  if (!check.SelectDisk(disk)) return Refuse(PutRefusal::kLostDiskA, nullptr, result);
  if (fileSystem == nullptr && !Recognises(check, layout)) {
    return Refuse(PutRefusal::kLostDiskA, nullptr, result);
  }
  // Its directory and FAT are no file's sectors, yet a crafted image's
  // records may share bytes with them.
  if (fileSystem != nullptr && !fileSystem->Holds(check)) {
    return Refuse(PutRefusal::kFileSystemChanged, nullptr, result);
  }
  int changedDisk = -1;
  int changedTrack = -1;
  if (RecordsDiffer(image, check, &changedDisk, &changedTrack)) {
    PutResult refused = Refuse(PutRefusal::kRecordsChanged, nullptr, result);
    refused.recordDisk = changedDisk;
    refused.record.track = changedTrack;
    return refused;
  }
  image.SelectDisk(disk);
  check.SelectDisk(disk);
  for (const FileRead& cut : before) {
    const FileRead after = ReadDiskFile(check, *cut.row);
    const std::vector<unsigned char>* given = GivenFor(files, cut.row);
    if (given != nullptr && after.bytes != *given) {
      return Refuse(PutRefusal::kNotReadBack, cut.row, result);
    }
    if (given == nullptr && after.bytes != cut.bytes) {
      return Refuse(PutRefusal::kOtherChanged, cut.row, result);
    }
  }
  return put;
}

}  // namespace

PutResult PutFiles(D88Image& image, int disk, const DiskFiles& layout,
                   const std::vector<GivenFile>& files, ImageBytes* result,
                   const FileSystemCheck* fileSystem) {
  PutResult put = PutInto(image, disk, layout, files, result, fileSystem);
  put.diskName = layout.name;
  return put;
}
