#include "cut_rows.h"

#include <algorithm>
#include <cstdint>

#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/sector_marks.h"
#include "sector_probe.h"
#include "text.h"

namespace {

// Why the sector at `at` stops the row: its track lies past the disk's size
// field, no record carries its ID, or the first that does holds fewer bytes
// than a sector (data length 0 included).
std::string WhyUnreadable(D88Image& image, const SectorAddress& at) {
  const std::string absent = WhyTrackIsAbsent(image, at.track);
  if (!absent.empty()) return absent;
  const int held = SectorBytesHeld(image, at, kCutSizeCode, kCutSectorBytes);
  if (held < 0) return "not found";
  return Format("holds %d of %d bytes", held, kCutSectorBytes);
}

// IDs among the row's first `readable` sectors that more than one record of
// their track carries; the read takes the first of them.
void NoteDuplicates(const Listings& listings,
                    CutRowReport* report) {
  ItemList duplicates;
  // Stepped along with k: CutRowSector(row, k) itself steps k times.
  SectorAddress at = CutRowStart(*report->row);
  for (int k = 0; k < report->readable;
       ++k, D88Image::NextSector(kCutFirstSector, kCutLastSector, at.track, at.c, at.h, at.r)) {
    if (at.track < 0 || at.track >= static_cast<int>(listings.size())) continue;
    int times = 0;
    for (const RecordInfo& record :
         listings[static_cast<std::size_t>(at.track)]->records) {
      if (record.c == at.c && record.h == at.h && record.r == at.r &&
          record.n == kCutSizeCode) {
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
    offset += D88Image::kRecordHeaderSize + listing->records[i].dataLength;
  }
  return -1;
}

// The place among the track's first records of the first that carries the
// sector's ID, the one a lookup would take; -1 when none of them does.
int PlaceOfId(const Listings& listings, const SectorAddress& at) {
  const TrackListing* listing = ListingOf(listings, at.track);
  if (listing == nullptr) return -1;
  const std::size_t drawn = std::min(kListedInFull, listing->records.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    const RecordInfo& record = listing->records[i];
    if (record.c == at.c && record.h == at.h && record.r == at.r && record.n == kCutSizeCode) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Each of the row's sectors: read whole, the one that stops the read (its
// record short, or none), or after the stop; with the records the read
// matched, in read order, a short last one included.
void PlaceSectors(D88Image& image, const Listings& listings,
                  const std::vector<SectorRecordHeader>& matched, CutRowReport* report) {
  SectorAddress at = CutRowStart(*report->row);
  for (int k = 0; k < report->sectors;
       ++k, D88Image::NextSector(kCutFirstSector, kCutLastSector, at.track, at.c, at.h, at.r)) {
    CutSector sector;
    sector.at = at;
    const auto read = static_cast<std::size_t>(k);
    if (k < report->readable || (k == report->readable && read < matched.size())) {
      sector.state = k < report->readable ? SectorState::kRead : SectorState::kShort;
      sector.record = PlaceOfOffset(image, listings, at.track,
                                    matched[read].dataOffset - D88Image::kRecordHeaderSize);
    } else {
      sector.state = k == report->readable ? SectorState::kMissing : SectorState::kUnread;
      if (sector.state == SectorState::kUnread) sector.record = PlaceOfId(listings, at);
    }
    report->places.push_back(sector);
  }
}

}  // namespace

std::string StopText(const CutRowReport& report) {
  const SectorAddress& at = report.stopAt;
  return Format("stops at track %d R %d (C %d H %d): %s", at.track, at.r, at.c, at.h,
                report.stopReason.c_str());
}

std::vector<CutRowReport> ReadCutRows(D88Image& image, const Listings& listings,
                                      bool withPlaces) {
  std::vector<unsigned char> buffer(
      static_cast<std::size_t>(LargestCutRowSize()));
  std::vector<CutRowReport> rows;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    CutRowReport report;
    report.row = row;
    report.sectors = (row->size + kCutSectorBytes - 1) / kCutSectorBytes;
    // The very read d88cut makes for the row.
    std::vector<SectorRecordHeader> matched;
    const int got = ReadCutRow(image, *row, buffer.data(), &matched);
    report.readable = got == row->size ? report.sectors : got / kCutSectorBytes;
    report.bytesWritten = got;
    report.written.assign(buffer.begin(), buffer.begin() + got);
    if (report.stops()) {
      report.stopAt = CutRowSector(*row, report.readable);
      report.stopReason = WhyUnreadable(image, report.stopAt);
    }
    const int writtenSectors = SectorsDelivered(got);
    report.markedText = DescribeMarkedSectors(*row, matched, writtenSectors);
    report.marked = CountMarkedSectors(matched, writtenSectors);
    NoteDuplicates(listings, &report);
    if (withPlaces) PlaceSectors(image, listings, matched, &report);
    rows.push_back(std::move(report));
  }
  return rows;
}
