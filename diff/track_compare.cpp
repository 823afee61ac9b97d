#include "track_compare.h"

#include <algorithm>
#include <cstring>

#include "d88/d88_image.h"

namespace {

// A record of one side and where its data stand.
struct Located {
  std::uint32_t id;  // C, H, R, N from the most significant byte down
  int index;         // in walk order
  const unsigned char* data;
  int held;  // data bytes the file holds, up to the data length
};

std::uint32_t IdOf(const RecordInfo& record) {
  return std::uint32_t{record.c} << 24 | std::uint32_t{record.h} << 16 |
         std::uint32_t{record.r} << 8 | std::uint32_t{record.n};
}

// The side's records sorted by ID, those carrying one ID in walk order. A
// record's data follow its header, and the next header follows the data.
void Locate(const TrackSide& side, std::vector<Located>* out) {
  out->clear();
  const std::vector<RecordInfo>& records = side.listing->records;
  out->reserve(records.size());
  std::int64_t at = side.start;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::int64_t dataAt = at + D88Image::kRecordHeaderSize;
    const std::int64_t length = records[i].dataLength;
    const std::int64_t left = side.file.size - dataAt;
    const int held = static_cast<int>(std::max<std::int64_t>(0, std::min(length, left)));
    out->push_back({IdOf(records[i]), static_cast<int>(i),
                    held > 0 ? side.file.data + dataAt : nullptr, held});
    at = dataAt + length;
  }
  std::stable_sort(out->begin(), out->end(),
                   [](const Located& a, const Located& b) { return a.id < b.id; });
}

// Counts the differing bytes of the first `length` of a and b into *diff.
void CountDifferences(const unsigned char* a, const unsigned char* b, int length,
                      SectorDiff* diff) {
  if (length <= 0 || std::memcmp(a, b, static_cast<std::size_t>(length)) == 0) return;
  for (int i = 0; i < length; ++i) {
    if (a[i] == b[i]) continue;
    if (diff->firstOffset < 0) diff->firstOffset = i;
    ++diff->bytesDiffering;
  }
}

bool Differs(const SectorDiff& diff) {
  return diff.bytesDiffering > 0 || diff.LengthDiffers() || diff.StatusDiffers() ||
         diff.DeletedDiffers();
}

}  // namespace

void CompareTrack(int track, const TrackSide (&sides)[kSides],
                  std::vector<SectorDiff>* diffs, SectorCounts* counts) {
  // Kept between calls: every present track of every disk comes here.
  static std::vector<Located> located[kSides];
  for (int s = 0; s < kSides; ++s) Locate(sides[s], &located[s]);
  const std::vector<Located>& a = located[0];
  const std::vector<Located>& b = located[1];

  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    const std::uint32_t id = j == b.size() || (i < a.size() && a[i].id < b[j].id)
                                 ? a[i].id
                                 : b[j].id;
    std::size_t iEnd = i;
    while (iEnd < a.size() && a[iEnd].id == id) ++iEnd;
    std::size_t jEnd = j;
    while (jEnd < b.size() && b[jEnd].id == id) ++jEnd;
    const std::size_t inA = iEnd - i;
    const std::size_t inB = jEnd - j;
    for (std::size_t k = 0; k < std::max(inA, inB); ++k) {
      const Located* found[kSides] = {k < inA ? &a[i + k] : nullptr,
                                      k < inB ? &b[j + k] : nullptr};
      SectorDiff diff;
      diff.track = track;
      diff.c = static_cast<int>(id >> 24);
      diff.h = static_cast<int>(id >> 16 & 0xFF);
      diff.r = static_cast<int>(id >> 8 & 0xFF);
      diff.n = static_cast<int>(id & 0xFF);
      diff.occurrence = static_cast<int>(k) + 1;
      diff.repeated = inA > 1 || inB > 1;
      for (int s = 0; s < kSides; ++s) {
        if (found[s] == nullptr) continue;
        diff.side[s].record =
            sides[s].listing->records[static_cast<std::size_t>(found[s]->index)];
        diff.side[s].held = found[s]->held;
      }
      if (found[0] == nullptr || found[1] == nullptr) {
        diff.presence = found[0] != nullptr ? Presence::kFirstOnly : Presence::kSecondOnly;
        ++counts->oneOnly;
        diffs->push_back(diff);
        continue;
      }
      ++counts->compared;
      CountDifferences(found[0]->data, found[1]->data,
                       std::min(found[0]->held, found[1]->held), &diff);
      if (Differs(diff)) {
        ++counts->differing;
        diffs->push_back(diff);
      }
    }
    i = iEnd;
    j = jEnd;
  }
}
