#include "cut_rows.h"

#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/sector_marks.h"
#include "sector_probe.h"
#include "text.h"

namespace {

// Why the sector at `at` stops the row: no record carries its ID, or the
// first that does holds fewer bytes than a sector (data length 0 included).
std::string WhyUnreadable(D88Image& image, const SectorAddress& at) {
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

}  // namespace

std::vector<CutRowReport> ReadCutRows(
    D88Image& image, const Listings& listings) {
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
    rows.push_back(std::move(report));
  }
  return rows;
}
