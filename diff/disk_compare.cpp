#include "disk_compare.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "file_compare.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"
#include "report/cut_rows.h"
#include "report/header_fields.h"
#include "report/words.h"

namespace {

// Records of a disk beyond which its bytes are not first compared as a
// whole: far more than a real disk holds (164 tracks of a few dozen).
constexpr std::int64_t kSameBytesRecords = std::int64_t{1} << 16;

DiskHeader ReadHeader(ComparedImage& side, int index) {
  if (!side.image.SelectDisk(index)) return DiskHeader();
  return ReadHeaderFields(side.image, side.file.size);
}

const char* RecognitionWord(DiskKind kind) {
  const char* word = DiskKindWord(kind);
  return word != nullptr ? word : "neither";
}

void CompareHeaders(PairReport* report) {
  const HeaderDifferences differ = CompareHeaderFields(report->header[0], report->header[1]);
  report->nameDiffers = differ.name;
  report->reservedDiffers = differ.reserved;
  report->mediaDiffers = differ.media;
  report->protectDiffers = differ.protect;
  report->sizeDiffers = differ.size;
}

// Everything of `from` that its tracks' walks found; the headers stay.
void TakeBody(const PairReport& from, PairReport* report) {
  report->bodyOf = from.bodyOf >= 0 ? from.bodyOf : from.index;
  report->byteIdentical = from.byteIdentical;
  report->uncounted = from.uncounted;
  report->tracksOnly = from.tracksOnly;
  report->sectors = from.sectors;
  report->runs = from.runs;
  report->shortfalls = from.shortfalls;
  for (int s = 0; s < kSides; ++s) {
    report->kind[s] = from.kind[s];
    report->recognised[s] = from.recognised[s];
    report->recognition[s] = from.recognition[s];
    report->fileSystem[s] = from.fileSystem[s];
  }
  report->files = from.files;
  report->counts = from.counts;
}

// A track has at least one record when a whole record header fits before
// the end of the file at its start.
bool HasRecords(const ComparedImage& side, std::int64_t start) {
  return start >= 0 && start <= side.file.size - D88Image::kRecordHeaderSize;
}

// The track table entries of the tracks that neither disk holds: an offset
// there is no place of storage, and a differing one is a differing byte.
// Both disks are selected.
void CompareAbsentEntries(ComparedImage* images, PairReport* report) {
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    TableEntryDiff entry;
    entry.track = track;
    bool held = false;
    for (int s = 0; s < kSides; ++s) {
      held = held || HasRecords(images[s], images[s].image.GetTrackStart(track));
      entry.entry[s] = images[s].image.GetTrackOffset(track);
    }
    if (!held && entry.entry[0] != entry.entry[1]) report->tableEntries.push_back(entry);
  }
}

void AddFindings(int track, const TrackFindings& found, PairReport* report) {
  report->counts.Add(found.counts);
  if (found.shortfall != Shortfall::kNone) report->shortfalls.push_back({track, found.shortfall});
  for (SectorDiff diff : found.sectors) {
    diff.track = track;
    report->sectors.push_back(diff);
  }
  for (RecordRun run : found.runs) {
    run.track = track;
    report->runs.push_back(run);
  }
}

}  // namespace

void DiskComparer::Recognise(PairReport* report, bool sameBytes) {
  for (int s = 0; s < kSides; ++s) {
    // The same bytes hold the same file system: read once.
    if (sameBytes && s == 1) {
      report->recognised[1] = report->recognised[0];
      report->kind[1] = report->kind[0];
      report->recognition[1] = report->recognition[0];
      report->fileSystem[1] = report->fileSystem[0];
      break;
    }
    auto disk = std::make_shared<FilesOfDisk>();
    TakeFilesOfSelectedDisk(images_[s].image, table_, disk.get());
    const DiskFiles* found = disk->recognised;
    report->recognised[s] = found;
    if (disk->OfFileSystem()) report->fileSystem[s] = std::move(disk);
    // The game's own kinds keep their names; a table's disks go by theirs.
    const std::size_t at = found != nullptr ? static_cast<std::size_t>(found - table_.disks.data()) : 0;
    const bool game = &table_ == &GameTable();
    report->kind[s] = !game || found == nullptr ? DiskKind::kUnknown
                      : at == 0                 ? DiskKind::kDiskA
                                                : DiskKind::kDiskB;
    report->recognition[s] = found != nullptr ? found->name : RecognitionWord(DiskKind::kUnknown);
  }
}

bool DiskComparer::SameBytes(PairReport* report) {
  if (match_->Identical()) {
    // Each disk stands at one place in both: nothing to walk.
    report->byteIdentical = true;
    report->uncounted = true;
    return true;
  }
  ComparedImage& one = images_[0];
  ComparedImage& two = images_[1];
  const std::int64_t shift = report->header[1].offset - report->header[0].offset;
  std::int64_t from = -1;  // the first track's start in image 1
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    const std::int64_t start = one.image.GetTrackStart(track);
    const std::int64_t other = two.image.GetTrackStart(track);
    if ((start < 0) != (other < 0) || (start >= 0 && other - start != shift)) return false;
    if (start >= 0 && (from < 0 || start < from)) from = start;
  }
  std::int64_t records = 0;
  std::int64_t reach = from;  // where the walks end
  bool toTheEnd = false;  // a walk ends at the end of the file, or goes on past the limit
  for (int track = 0; track < D88Image::kMaxTracks && from >= 0; ++track) {
    ListingStore::Walk walk;
    // A disk of more records than real disks hold is compared record by
    // record at once.
    if (!one.listings.WalkOf(one.image, track, kSameBytesRecords - records, &budget_, &walk)) {
      return false;
    }
    records += walk.records;
    if (walk.records == 0) {
      // A track that starts where image 1 ends may hold records in a longer
      // image 2.
      if (HasRecords(two, two.image.GetTrackStart(track))) return false;
      continue;
    }
    reach = std::max(reach, walk.next);
    toTheEnd = toTheEnd || walk.end != WalkEnd::kCount || walk.next > one.file.size;
  }
  if (from >= 0 && !match_->SameTails(from, from + shift) &&
      !(shift == 0 && !toTheEnd && match_->SameAtStart(reach))) {
    // Walks that end at the end of the file depend on where it ends; the
    // others read only the bytes up to where the last of them ends.
    const std::int64_t length = reach - from;
    if (toTheEnd || from + shift + length > two.file.size || !budget_.SpendBytes(length) ||
        std::memcmp(one.file.data + from, two.file.data + from + shift,
                    static_cast<std::size_t>(length)) != 0) {
      return false;
    }
  }
  report->byteIdentical = true;
  report->counts.compared = records;
  Recognise(report, true);
  if (report->OfFileSystems()) {
    const FilesOfDisk& disk = *report->fileSystem[0];
    report->files = SameFileSystemFiles(disk, ReadCutRows(one.image, *disk.files, Listings()));
  } else if (report->recognised[0] != nullptr && !report->recognised[0]->files.empty()) {
    // Read once: the other image holds the same bytes.
    for (CutRowReport& cut : ReadCutRows(one.image, *report->recognised[0], Listings())) {
      FileDiff file;
      file.row = cut.read.row;
      std::vector<unsigned char>().swap(cut.read.bytes);
      file.cut[0] = cut;
      file.cut[1] = std::move(cut);
      report->files.push_back(std::move(file));
    }
  }
  return true;
}

void DiskComparer::CompareRecords(PairReport* report) {
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    std::int64_t starts[kSides];
    bool present[kSides];
    for (int s = 0; s < kSides; ++s) {
      starts[s] = images_[s].image.GetTrackStart(track);
      present[s] = HasRecords(images_[s], starts[s]);
    }
    if (!present[0] && !present[1]) continue;
    if (!present[0] || !present[1]) {
      const int s = present[0] ? 0 : 1;
      const auto listing = images_[s].listings.Get(images_[s].image, track, &budget_);
      std::int64_t records = -1;
      if (listing == nullptr) {
        report->shortfalls.push_back({track, Shortfall::kBudget});
      } else {
        records = static_cast<std::int64_t>(listing->walk.records.size());
        report->counts.oneOnly += records;
      }
      report->tracksOnly.push_back({track, s, records});
      continue;
    }
    const auto key = std::make_pair(starts[0], starts[1]);
    const auto earlier = byStarts_.find(key);
    if (earlier != byStarts_.end()) {
      AddFindings(track, earlier->second, report);
      continue;
    }
    std::shared_ptr<const SideListing> listings[kSides];
    for (int s = 0; s < kSides; ++s) {
      listings[s] = images_[s].listings.Get(images_[s].image, track, &budget_);
    }
    TrackSide sides[kSides];
    for (int s = 0; s < kSides; ++s) sides[s] = {listings[s].get(), starts[s], images_[s].file};
    TrackFindings found;
    if (listings[0] == nullptr || listings[1] == nullptr ||
        !CompareTrack(sides, &budget_, &found)) {
      report->shortfalls.push_back({track, Shortfall::kBudget});
      continue;
    }
    // A walk that the reader's limit ended goes on in the file; it is the
    // same only if what follows is.
    const bool limited[kSides] = {listings[0]->walk.end == WalkEnd::kLimit,
                                  listings[1]->walk.end == WalkEnd::kLimit};
    if ((limited[0] || limited[1]) &&
        !(limited[0] && limited[1] && match_->SameTails(listings[0]->next, listings[1]->next))) {
      found.shortfall = Shortfall::kWalkLimit;
    }
    AddFindings(track, found, report);
    byStarts_.emplace(key, std::move(found));
  }
  Recognise(report, false);
  if (report->OfFileSystems()) {
    const FilesOfDisk* disks[kSides] = {report->fileSystem[0].get(), report->fileSystem[1].get()};
    std::vector<CutRowReport> rows[kSides];
    for (int s = 0; s < kSides; ++s) {
      rows[s] = ReadCutRows(images_[s].image, *disks[s]->files, Listings());
    }
    report->files = CompareFileSystemFiles(disks, rows);
    return;
  }
  const DiskFiles* files = report->recognised[0];
  if (files != nullptr && files == report->recognised[1] && !files->files.empty()) {
    std::vector<CutRowReport> rows[kSides];
    for (int s = 0; s < kSides; ++s) rows[s] = ReadCutRows(images_[s].image, *files, Listings());
    report->files = CompareFiles(rows);
  }
}

PairReport DiskComparer::Compare(int index, int other) {
  PairReport report;
  report.index = index;
  report.other = other < 0 ? index : other;
  const int disks[kSides] = {index, report.other};
  for (int s = 0; s < kSides; ++s) report.header[s] = ReadHeader(images_[s], disks[s]);
  if (!report.header[0].read || !report.header[1].read) return report;
  CompareHeaders(&report);
  CompareAbsentEntries(images_, &report);

  std::vector<std::int64_t> starts;
  bool tracks = false;
  for (int s = 0; s < kSides; ++s) {
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      starts.push_back(images_[s].image.GetTrackStart(track));
      tracks = tracks || starts.back() >= 0;
    }
  }
  // Disks without tracks have nothing to share.
  if (!tracks) {
    SameBytes(&report);
    return report;
  }
  const auto earlier = byTrackStarts_.find(starts);
  if (earlier != byTrackStarts_.end()) {
    TakeBody(earlier->second, &report);
    return report;
  }
  if (!SameBytes(&report)) CompareRecords(&report);
  byTrackStarts_.emplace(std::move(starts), report);
  return report;
}
