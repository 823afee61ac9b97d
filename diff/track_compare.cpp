#include "track_compare.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "d88/d88_image.h"
#include "d88/record_place.h"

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
  const std::vector<RecordInfo>& records = side.listing->walk.records;
  out->reserve(records.size());
  std::int64_t at = side.start;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::int64_t dataAt = RecordDataOffset(at);
    const int held = HeldBytes(dataAt, records[i].dataLength, side.file.size);
    out->push_back({IdOf(records[i]), static_cast<int>(i),
                    held > 0 ? side.file.data + dataAt : nullptr, held});
    at = NextRecordOffset(at, records[i].dataLength);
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

// Takes the differing records in the track's order: one by one up to
// kRecordLinesPerTrack, then every one of them, those kept included, into
// one run per kind, so that what is kept stays small however many differ.
class Findings {
 public:
  explicit Findings(TrackFindings* out) : out_(out) {}

  void Add(const SectorDiff& diff) {
    if (out_->runs.empty() &&
        out_->sectors.size() < static_cast<std::size_t>(kRecordLinesPerTrack)) {
      out_->sectors.push_back(diff);
      return;
    }
    for (const SectorDiff& kept : out_->sectors) AddToRun(kept);
    out_->sectors.clear();
    AddToRun(diff);
  }

 private:
  void AddToRun(const SectorDiff& diff) {
    auto run = std::find_if(out_->runs.begin(), out_->runs.end(),
                            [&](const RecordRun& r) { return r.presence == diff.presence; });
    if (run == out_->runs.end()) {
      RecordRun fresh;
      fresh.presence = diff.presence;
      fresh.first = diff.id;
      out_->runs.push_back(fresh);
      run = out_->runs.end() - 1;
    }
    ++run->records;
    run->last = diff.id;
    if (diff.presence != Presence::kBoth) return;
    run->data += diff.bytesDiffering > 0;
    run->length += diff.LengthDiffers();
    run->status += diff.StatusDiffers();
    run->deleted += diff.DeletedDiffers();
    run->density += diff.DensityDiffers();
    run->count += diff.CountDiffers();
  }

  TrackFindings* out_;
};

}  // namespace

bool CompareTrack(const TrackSide (&sides)[kSides], ListingBudget* budget, TrackFindings* out) {
  // Kept between calls: every track present in both images comes here.
  static std::vector<Located> located[kSides];
  static std::vector<std::pair<const Located*, const Located*>> matched;
  for (int s = 0; s < kSides; ++s) Locate(sides[s], &located[s]);
  const std::vector<Located>& a = located[0];
  const std::vector<Located>& b = located[1];

  // Pairs the records first, so that the data bytes they hold in common are
  // paid for before any is compared.
  matched.clear();
  std::int64_t common = 0;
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
    for (std::size_t k = 0; k < std::max(iEnd - i, jEnd - j); ++k) {
      const Located* first = i + k < iEnd ? &a[i + k] : nullptr;
      const Located* second = j + k < jEnd ? &b[j + k] : nullptr;
      matched.emplace_back(first, second);
      if (first != nullptr && second != nullptr) common += std::min(first->held, second->held);
    }
    i = iEnd;
    j = jEnd;
  }
  if (!budget->SpendBytes(common)) return false;

  const int listed[kSides] = {static_cast<int>(a.size()), static_cast<int>(b.size())};
  *out = TrackFindings();
  Findings findings(out);
  SectorCounts& counts = out->counts;
  std::uint32_t id = 0;
  int occurrence = 0;
  // Whether the current ID is carried by more than one record: the pairs
  // with one ID stand together, first to last.
  bool repeated = false;
  for (std::size_t m = 0; m < matched.size(); ++m) {
    const Located* found[kSides] = {matched[m].first, matched[m].second};
    const Located* any = found[0] != nullptr ? found[0] : found[1];
    if (m == 0 || any->id != id) {
      id = any->id;
      occurrence = 0;
      const Located* next[kSides] = {};
      if (m + 1 < matched.size()) {
        next[0] = matched[m + 1].first;
        next[1] = matched[m + 1].second;
      }
      const Located* following = next[0] != nullptr ? next[0] : next[1];
      repeated = following != nullptr && following->id == id;
    }
    ++occurrence;
    SectorDiff diff;
    diff.id.c = static_cast<int>(id >> 24);
    diff.id.h = static_cast<int>(id >> 16 & 0xFF);
    diff.id.r = static_cast<int>(id >> 8 & 0xFF);
    diff.id.n = static_cast<int>(id & 0xFF);
    diff.id.occurrence = occurrence;
    diff.id.repeated = repeated;
    for (int s = 0; s < kSides; ++s) {
      if (found[s] == nullptr) continue;
      diff.side[s].record =
          sides[s].listing->walk.records[static_cast<std::size_t>(found[s]->index)];
      diff.side[s].held = found[s]->held;
    }
    if (found[0] == nullptr || found[1] == nullptr) {
      diff.presence = found[0] != nullptr ? Presence::kFirstOnly : Presence::kSecondOnly;
      ++counts.oneOnly;
      findings.Add(diff);
      continue;
    }
    ++counts.compared;
    const int count[kSides] = {diff.side[0].record.count, diff.side[1].record.count};
    diff.countDiffers = count[0] != count[1] && !(count[0] == listed[0] && count[1] == listed[1]);
    CountDifferences(found[0]->data, found[1]->data, std::min(found[0]->held, found[1]->held),
                     &diff);
    if (diff.Differs()) {
      ++counts.differing;
      findings.Add(diff);
    }
  }
  return true;
}
