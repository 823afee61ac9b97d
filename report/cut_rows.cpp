#include "report/cut_rows.h"

#include <algorithm>
#include <cstdint>

#include "d88/d88_image.h"
#include "d88/record_place.h"
#include "diskfiles/file_read.h"
#include "diskfiles/sector_address.h"
#include "diskfiles/sector_marks.h"
#include "report/sector_probe.h"
#include "report/text.h"

namespace {

// IDs among the row's sectors read that more than one record of their track
// carries; the read takes the first of them.
void NoteDuplicates(const Listings& listings,
                    CutRowReport* report) {
  ItemList duplicates;
  const int sizeCode = report->read.row->layout.sizeCode;
  for (int k = 0; k < report->read.sectorsRead; ++k) {
    const SectorAddress at = report->read.Sector(k);
    if (at.track < 0 || at.track >= static_cast<int>(listings.size())) continue;
    int times = 0;
    for (const RecordInfo& record :
         listings[static_cast<std::size_t>(at.track)]->records) {
      if (record.c == at.c && record.h == at.h && record.r == at.r && record.n == sizeCode) {
        ++times;
      }
    }
    if (times > 1) {
      duplicates.Add(
          [&] { return Format("track %d R %d x%d", at.track, at.r, times); });
    }
  }
  report->duplicates = duplicates.Shown();
  report->duplicateCount = duplicates.size();
}

const TrackListing* ListingOf(const Listings& listings, int track) {
  if (track < 0 || track >= static_cast<int>(listings.size())) return nullptr;
  return listings[static_cast<std::size_t>(track)].get();
}

// The place among the track's first records of the record whose header
// starts at file offset `at`; -1 when it is none of them.
int PlaceOfOffset(D88Image& image, const Listings& listings, int track, std::int64_t at) {
  const TrackListing* listing = ListingOf(listings, track);
  if (listing == nullptr) return -1;
  std::int64_t offset = image.GetTrackStart(track);
  const std::size_t drawn = std::min(kListedInFull, listing->records.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    if (offset == at) return static_cast<int>(i);
    offset = NextRecordOffset(offset, listing->records[i].dataLength);
  }
  return -1;
}

// The place among the track's first records of the first that carries the
// sector's ID, the one a lookup would take; -1 when none of them does.
int PlaceOfId(const Listings& listings, const SectorAddress& at, int sizeCode) {
  const TrackListing* listing = ListingOf(listings, at.track);
  if (listing == nullptr) return -1;
  const std::size_t drawn = std::min(kListedInFull, listing->records.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    const RecordInfo& record = listing->records[i];
    if (record.c == at.c && record.h == at.h && record.r == at.r && record.n == sizeCode) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Each of the row's sectors as the cut takes it, with the record that holds
// it: for a sector read, or the short one that stops the read, the record
// the read found; for one after the stop, the one a lookup would find.
void PlaceSectors(D88Image& image, const Listings& listings, CutRowReport* report) {
  const FileRead& read = report->read;
  for (int k = 0; k < read.sectorsAsked; ++k) {
    const SectorAddress at = read.Sector(k);
    CutSector sector;
    sector.at = at;
    sector.state = read.StateOf(k);
    switch (sector.state) {
      case SectorState::kRead:
        sector.record = PlaceOfOffset(
            image, listings, at.track,
            read.matched[static_cast<std::size_t>(k)].dataOffset - D88Image::kRecordHeaderSize);
        break;
      case SectorState::kShort:
        sector.record = PlaceOfOffset(image, listings, at.track,
                                      read.stop.dataOffset - D88Image::kRecordHeaderSize);
        break;
      case SectorState::kUnread:
        sector.record = PlaceOfId(listings, at, read.row->layout.sizeCode);
        break;
      case SectorState::kMissing:
        break;
    }
    report->places.push_back(sector);
  }
}

}  // namespace

std::string StopReason(const D88Image& image, const ReadStop& stop) {
  switch (stop.cause) {
    case StopCause::kTrackPastSize:
      return WhyTrackIsAbsent(image, stop.at.track);
    case StopCause::kNoRecord:
      return "not found";
    case StopCause::kShortRecord:
      return Format("holds %d of %d bytes", stop.held, stop.asked);
    case StopCause::kNone:
      break;
  }
  return "";
}

namespace {

std::string StopText(const FileRead& read, const std::string& stopReason) {
  return "stops at " + SectorAddressText(read.stop.at) + ": " + stopReason;
}

}  // namespace

std::string StopText(const CutRowReport& report) {
  return StopText(report.read, report.stopReason);
}

std::string WrittenText(const FileRead& read, const std::string& stopReason) {
  const int size = read.row->size;
  if (!read.stops()) return Format("%d bytes", size);
  const std::string stop = " (" + StopText(read, stopReason) + ")";
  if (read.length == 0) return "nothing" + stop;
  return Format("%d of %d bytes", read.length, size) + stop;
}

std::vector<CutRowReport> ReadCutRows(D88Image& image, const DiskFiles& files,
                                      const Listings& listings, bool withPlaces) {
  std::vector<CutRowReport> rows;
  for (const DiskFile& file : files.files) {
    CutRowReport report;
    // The very read d88cut makes for the file.
    report.read = ReadDiskFile(image, file);
    report.stopReason = StopReason(image, report.read.stop);
    report.markedText = DescribeMarkedSectors(report.read);
    report.marked = CountMarkedSectors(report.read);
    NoteDuplicates(listings, &report);
    if (withPlaces) PlaceSectors(image, listings, &report);
    rows.push_back(std::move(report));
  }
  return rows;
}
