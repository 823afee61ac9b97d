#include "cut_rows.h"

#include <map>
#include <vector>

#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "text.h"
#include "track_listing.h"

namespace {

constexpr int kSizeCode = kCutSizeCode;
constexpr int kSectorBytes = kCutSectorBytes;

std::string WhyUnreadable(D88Image& image, const SectorAddress& at,
                          std::vector<unsigned char>* buffer) {
  const int got = image.ReadSector(at.track, at.c, at.h, at.r, kSizeCode,
                                   buffer->data(), kSectorBytes);
  if (got == 0) return "not found";
  return Format("only %d of %d bytes", got, kSectorBytes);
}

// IDs among the row's first `readable` sectors that more than one record of
// their track carries; the read takes the first of them.
std::string Duplicates(D88Image& image, const CutEntry& row, int readable) {
  std::map<int, TrackListing> listings;
  ItemList duplicates;
  for (int k = 0; k < readable; ++k) {
    const SectorAddress at = CutRowSector(row, k);
    auto found = listings.find(at.track);
    if (found == listings.end()) {
      found = listings.emplace(at.track, TrackListing{}).first;
      ReadTrackListing(image, at.track, &found->second);
    }
    int times = 0;
    for (const RecordInfo& record : found->second.records) {
      if (record.c == at.c && record.h == at.h && record.r == at.r &&
          record.n == kSizeCode) {
        ++times;
      }
    }
    if (times > 1) {
      duplicates.Add(
          [&] { return Format("track %d R %d x%d", at.track, at.r, times); });
    }
  }
  if (duplicates.empty()) return "";
  return "; duplicate ID, the first record is read: " + duplicates.Joined();
}

}  // namespace

std::string DescribeCutRows(D88Image& image) {
  std::vector<unsigned char> buffer(
      static_cast<std::size_t>(LargestCutRowSize()));

  std::string out;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    const int total = (row->size + kSectorBytes - 1) / kSectorBytes;
    // The very read d88cut makes for the row.
    const int got = ReadCutRow(image, *row, buffer.data());
    const int readable = got == row->size ? total : got / kSectorBytes;
    out += Format("    %-8s from track %2d R %2d: %3d of %3d sectors",
                  row->name, row->track, row->sector, readable, total);
    if (readable < total) {
      const SectorAddress at = CutRowSector(*row, readable);
      out += Format("; stops at track %d R %d (C %d H %d): %s", at.track, at.r,
                    at.c, at.h, WhyUnreadable(image, at, &buffer).c_str());
      out += readable == 0
                 ? std::string("; d88cut skips it")
                 : Format("; d88cut writes %d of %d bytes", got, row->size);
    }
    out += Duplicates(image, *row, readable) + "\n";
  }
  return out;
}
