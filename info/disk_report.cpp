#include "disk_report.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

#include "chosenfiles/chosen_files.h"
#include "d88/d88_image.h"
#include "d88/record_place.h"
#include "diskfiles/file_read.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"
#include "diskfiles/sector_marks.h"
#include "report/cut_rows.h"
#include "report/sector_probe.h"
#include "report/text.h"
#include "report/track_listing.h"
#include "report/words.h"
#include "track_report.h"

namespace {

// Every track of the selected disk, each from the run's cache. Tracks that
// start at one place share one listing, also past the cache's bound.
Listings ListTracks(D88Image& image, TrackListingCache* cache) {
  Listings listings(D88Image::kMaxTracks);
  std::map<std::int64_t, std::shared_ptr<const TrackListing>> byStart;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    auto& shared = byStart[image.GetTrackStart(track)];
    if (!shared) shared = cache->Get(image, track);
    listings[static_cast<std::size_t>(track)] = shared;
  }
  return listings;
}

// The most common value of a one-byte field over every listed record (the
// smaller on a tie), or -1 when no track is present.
int MostCommon(const Listings& listings, std::uint8_t RecordInfo::*field) {
  std::array<long, 256> records{};
  for (const auto& listing : listings) {
    for (const RecordInfo& record : listing->records) {
      ++records[record.*field];
    }
  }
  const auto most = std::max_element(records.begin(), records.end());
  return *most > 0 ? static_cast<int>(most - records.begin()) : -1;
}

// Why a disk is not recognised, for a disk whose identification sector was
// not delivered whole: asks for that sector on its own.
std::string WhyNoIdentificationSector(D88Image& image) {
  const SectorAddress& at = kIdSector;
  const ReadStop stop = WhyReadStops(image, at, kIdSizeCode, kIdSectorLength);
  switch (stop.cause) {
    case StopCause::kTrackPastSize:
      return WhyTrackIsAbsent(image, at.track);
    case StopCause::kNoRecord:
      return Format("track %d has no sector C %d H %d R %d N %d", at.track, at.c,
                    at.h, at.r, kIdSizeCode);
    case StopCause::kShortRecord:
    case StopCause::kNone:
      break;
  }
  return Format("track %d R %d holds %d of %d bytes", at.track, at.r, stop.held,
                kIdSectorLength);
}

// The files every tool takes for the selected disk; the file system's kept
// when it is theirs.
const DiskFiles* TakeFiles(D88Image& image, const FileTable& table, DiskReport* disk) {
  auto own = std::make_shared<FilesOfDisk>();
  TakeFilesOfSelectedDisk(image, table, own.get());
  const DiskFiles* recognised = own->recognised;
  disk->fileSystem.reset();
  if (own->OfFileSystem()) disk->fileSystem = std::move(own);
  return recognised;
}

void Recognise(D88Image& image, const FileTable& table, DiskReport* disk) {
  if (&table != &GameTable()) {
    // A table's disks go by their own names.
    disk->files = TakeFiles(image, table, disk);
    if (disk->files != nullptr) {
      disk->recognition = disk->files->name;
    } else {
      disk->whyNot = "no disk of the table is recognised";
      disk->recognition = "no (" + disk->whyNot + ")";
    }
    return;
  }
  unsigned char sector[kIdSectorLength];
  const int delivered = ReadIdentificationSector(image, sector);
  disk->kind = IdentifyDisk(sector, delivered);
  if (disk->kind != DiskKind::kUnknown) {
    disk->files = &table.disks[disk->kind == DiskKind::kDiskA ? 0 : 1];
  }
  if (const char* word = DiskKindWord(disk->kind)) {
    disk->recognition = word;
    return;
  }
  TakeFiles(image, table, disk);
  disk->whyNot = delivered != kIdSectorLength
                     ? WhyNoIdentificationSector(image)
                     : "track 0 R 3 starts with neither the Disk A signature "
                       "nor the Disk B banner";
  disk->recognition = "no (" + disk->whyNot + ")";
}

// A size below a header's own makes the next disk start inside this one.
void NoteSmallSize(DiskReport* disk) {
  if (disk->size >= D88Image::kHeaderSize) return;
  const std::int64_t next = disk->offset + disk->size;
  std::string where =
      next < 0 ? std::string("no disk can follow it")
               : Format("the next disk starts at offset %lld%s",
                        static_cast<long long>(next),
                        disk->size == 0 ? ", this one again" : "");
  disk->notes.push_back(Format("size %d is below a disk header's %d bytes: ",
                               disk->size, D88Image::kHeaderSize) +
                        where);
}

// Tracks the table lists past the size field, which every read takes as
// absent: the table shows them, so the report says why they are not there.
void NotePastSize(const D88Image& image, DiskReport* disk) {
  std::vector<int> past;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    if (image.IsTrackPastSize(track)) past.push_back(track);
  }
  if (past.empty()) return;
  ItemList tracks;
  tracks.AddRanges(past);
  disk->notes.push_back(Format("track%s %s start%s past the disk's size field (%d): "
                               "absent to d88cut and to this listing",
                               past.size() == 1 ? "" : "s", tracks.Joined().c_str(),
                               past.size() == 1 ? "s" : "", disk->size));
}

// Tracks listed only in part: all that is said of their records (payload,
// marks, the usual N and density, duplicates) counts the records listed.
void NoteCappedListings(const Listings& listings, DiskReport* disk) {
  std::vector<int> capped;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    if (listings[static_cast<std::size_t>(track)]->end == WalkEnd::kCapped) {
      capped.push_back(track);
    }
  }
  if (capped.empty()) return;
  ItemList tracks;
  tracks.AddRanges(capped);
  disk->notes.push_back(Format("track%s %s ", capped.size() == 1 ? "" : "s",
                               tracks.Joined().c_str()) +
                        CappedListingText() +
                        "; what is said of their records counts those listed");
}

// The runs of bytes `length` from `offset`, clipped to the file.
std::int64_t Clip(ByteView file, std::int64_t offset, std::int64_t length) {
  if (offset < 0 || offset >= file.size || length <= 0) return 0;
  return std::min(length, file.size - offset);
}

void AddRun(ByteView file, std::int64_t offset,
            std::int64_t length, HashedBytes* hashed) {
  const std::int64_t kept = Clip(file, offset, length);
  if (kept < length) hashed->clipped = true;
  if (kept <= 0) return;
  hashed->job.runs.push_back(
      {file.data + offset, static_cast<std::size_t>(kept)});
  hashed->bytes += kept;
}

// The payload: the data of every record of tracks 0 to 163 in order, records
// in the order the listing walks them, headers left out. A record that an
// earlier track's walk already took (its header at the same place) is taken
// once, so that tracks sharing records cost no more than the file holds.
// Counts the marked records among them by meaning.
void GatherPayload(const D88Image& image, ByteView file,
                   const Listings& listings, DiskReport* disk) {
  std::unordered_set<std::int64_t> taken;
  std::unordered_set<std::int64_t> startsWalked;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    const TrackListing& listing = *listings[static_cast<std::size_t>(track)];
    if (listing.records.empty()) continue;
    std::int64_t at = image.GetTrackStart(track);
    // The same first record walks the same records: all taken already.
    if (!startsWalked.insert(at).second) continue;
    for (const RecordInfo& record : listing.records) {
      if (taken.insert(at).second) {
        AddRun(file, RecordDataOffset(at), record.dataLength,
               &disk->payload);
        ++disk->payloadRecords;
        const SectorRecordHeader fields = record.Header();
        if (IsMarked(fields)) {
          ++disk->markedRecords;
          const std::string meaning = MarkText(fields);
          auto found = std::find_if(
              disk->marks.begin(), disk->marks.end(),
              [&](const MarkCount& m) { return m.meaning == meaning; });
          if (found == disk->marks.end()) {
            disk->marks.push_back({meaning, 0});
            found = disk->marks.end() - 1;
          }
          ++found->records;
        }
      }
      at = NextRecordOffset(at, record.dataLength);
    }
  }
}

// A track's report with its first records, kept after the listing is gone.
TrackReport DescribeListedTrack(int track, std::int64_t start,
                                const TrackListing& listing, int usualN,
                                int usualDensity) {
  TrackReport report = DescribeTrack(track, listing, usualN, usualDensity);
  report.offset = start;
  report.recordCount = listing.records.size();
  report.end = listing.end;
  report.firstRecords.assign(
      listing.records.begin(),
      listing.records.begin() +
          static_cast<std::ptrdiff_t>(
              std::min(kListedInFull, listing.records.size())));
  return report;
}

// Everything of `from` that its track walks found, without the runs to hash:
// its digests are copied once it is hashed.
void TakeBody(const DiskReport& from, DiskReport* disk) {
  disk->tracksPresent = from.tracksPresent;
  disk->kind = from.kind;
  disk->files = from.files;
  disk->fileSystem = from.fileSystem;
  disk->recognition = from.recognition;
  disk->whyNot = from.whyNot;
  disk->payload = from.payload;
  disk->payload.job.runs.clear();
  disk->payloadRecords = from.payloadRecords;
  disk->markedRecords = from.markedRecords;
  disk->marks = from.marks;
  disk->cutRows = from.cutRows;
  for (HashedCutRow& row : disk->cutRows) row.hashed.job.runs.clear();
  disk->usualN = from.usualN;
  disk->usualDensity = from.usualDensity;
  disk->tracks = from.tracks;
  disk->map = from.map;
}

// Every present track's first records, for the map.
std::vector<MapTrack> MapTracks(const Listings& listings) {
  std::vector<MapTrack> map;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    const TrackListing& listing = *listings[static_cast<std::size_t>(track)];
    if (listing.records.empty()) continue;
    MapTrack drawn;
    drawn.track = track;
    drawn.recordCount = listing.records.size();
    drawn.records.assign(listing.records.begin(),
                         listing.records.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                       kListedInFull, listing.records.size())));
    map.push_back(std::move(drawn));
  }
  return map;
}

}  // namespace

DiskReport ReadDiskReport(D88Image& image, const FileTable& table, ByteView file, int index,
                          bool withTracks, bool withMap,
                          const std::vector<DiskReport>& earlier,
                          ReportCache* cache) {
  DiskReport disk;
  disk.index = index;
  if (!image.SelectDisk(index)) return disk;
  disk.offset = image.GetDiskOffset();
  // The reader read the whole header from these bytes to select the disk.
  if (Clip(file, disk.offset, D88Image::kHeaderSize) < D88Image::kHeaderSize) {
    return disk;
  }
  disk.headerRead = true;
  disk.size = image.GetDiskSize();
  disk.name = image.GetDiskName();
  disk.nameField.assign(image.GetNameField(),
                        image.GetNameField() + D88Image::kNameFieldLength);
  disk.mediaType = image.GetMediaType();
  disk.writeProtect = image.GetWriteProtect();
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    disk.trackTable.push_back(static_cast<std::uint32_t>(image.GetTrackOffset(track)));
  }
  NoteSmallSize(&disk);
  NotePastSize(image, &disk);

  disk.storedWanted = std::max(disk.size, 0);
  AddRun(file, disk.offset, disk.storedWanted, &disk.stored);

  std::vector<std::int64_t> starts(D88Image::kMaxTracks);
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    starts[static_cast<std::size_t>(track)] = image.GetTrackStart(track);
  }
  const auto same = cache->bodies.find(starts);
  if (same != cache->bodies.end()) {
    const DiskReport& from = earlier[static_cast<std::size_t>(same->second)];
    TakeBody(from, &disk);
    disk.bodyOf = same->second;
    // Where the file system lies also follows the header's media byte.
    if (disk.files == nullptr && disk.mediaType != from.mediaType) TakeFiles(image, table, &disk);
    return disk;
  }
  cache->bodies.emplace(std::move(starts), index);

  const Listings listings = ListTracks(image, &cache->listings);
  for (const auto& listing : listings) {
    if (!listing->records.empty()) ++disk.tracksPresent;
  }
  NoteCappedListings(listings, &disk);
  GatherPayload(image, file, listings, &disk);

  Recognise(image, table, &disk);
  if (disk.files != nullptr && !disk.files->files.empty()) {
    for (CutRowReport& read : ReadCutRows(image, *disk.files, listings, withMap)) {
      disk.cutRows.push_back(HashedCutRow{std::move(read), HashedBytes()});
    }
    for (HashedCutRow& row : disk.cutRows) {
      const ByteView written{row.read.bytes.data(),
                             static_cast<std::int64_t>(row.read.bytes.size())};
      AddRun(written, 0, written.size, &row.hashed);
    }
  }

  if (withMap) disk.map = MapTracks(listings);
  disk.usualN = MostCommon(listings, &RecordInfo::n);
  disk.usualDensity = MostCommon(listings, &RecordInfo::density);
  if (withTracks) {
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      const TrackListing& listing = *listings[static_cast<std::size_t>(track)];
      if (listing.records.empty()) continue;
      const std::int64_t start = image.GetTrackStart(track);
      const auto key =
          std::make_tuple(start, track, disk.usualN, disk.usualDensity);
      auto found = cache->tracks.find(key);
      if (found == cache->tracks.end()) {
        found = cache->tracks
                    .emplace(key, DescribeListedTrack(track, start, listing,
                                                      disk.usualN,
                                                      disk.usualDensity))
                    .first;
      }
      disk.tracks.push_back(found->second);
    }
  }
  return disk;
}
