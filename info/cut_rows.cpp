#include "cut_rows.h"

#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/sector_marks.h"
#include "sector_probe.h"
#include "text.h"

namespace {

// Why the row's read stopped, in d88info's words.
std::string StopReason(const D88Image& image, const ReadStop& stop) {
  switch (stop.cause) {
    case StopCause::kTrackPastSize:
      return WhyTrackIsAbsent(image, stop.at.track);
    case StopCause::kNoRecord:
      return "not found";
    case StopCause::kShortRecord:
      return Format("holds %d of %d bytes", stop.held, kCutSectorBytes);
    case StopCause::kNone:
      break;
  }
  return "";
}

// IDs among the row's sectors read that more than one record of their track
// carries; the read takes the first of them.
void NoteDuplicates(const Listings& listings,
                    CutRowReport* report) {
  ItemList duplicates;
  // Stepped along with k: CutRowSector(row, k) itself steps k times.
  SectorAddress at = CutRowStart(*report->read.row);
  for (int k = 0; k < report->read.sectorsRead;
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

}  // namespace

std::vector<CutRowReport> ReadCutRows(
    D88Image& image, const Listings& listings) {
  std::vector<CutRowReport> rows;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    CutRowReport report;
    // The very read d88cut makes for the row.
    report.read = ReadCutRow(image, *row);
    report.stopReason = StopReason(image, report.read.stop);
    report.markedText = DescribeMarkedSectors(report.read);
    report.marked = CountMarkedSectors(report.read);
    NoteDuplicates(listings, &report);
    rows.push_back(std::move(report));
  }
  return rows;
}
