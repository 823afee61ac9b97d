#include "info/track_report.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "info/text.h"

const char kTrackColumns[] = "    track  C/H      sectors  R        N\n";

namespace {

// Above this, 128 << N exceeds any 16-bit data length.
constexpr int kLargestSizeCode = 9;

std::int64_t SectorBytes(int n) {
  return n <= kLargestSizeCode ? std::int64_t{128} << n : INT64_MAX;
}

std::string PairText(int a, int b) { return Format("%d/%d", a, b); }

std::vector<int> DistinctSorted(const TrackListing& listing, int RecordInfo::*field) {
  std::set<int> values;
  for (const RecordInfo& record : listing.records) values.insert(record.*field);
  return std::vector<int>(values.begin(), values.end());
}

// Records that differ from what is expected of them: when all of them differ
// the same way the column shows it and the note says only what was expected;
// otherwise it names them.
void NoteOddRecords(const TrackListing& listing, const std::string& expected,
                    const std::function<std::string(const RecordInfo&)>& value,
                    std::vector<std::string>* notes) {
  std::vector<std::string> items;
  std::set<std::string> oddValues;
  for (const RecordInfo& record : listing.records) {
    const std::string v = value(record);
    if (v == expected) continue;
    items.push_back(Format("R %d is %s", record.r, v.c_str()));
    oddValues.insert(v);
  }
  if (items.empty()) return;
  const std::string what = "not " + expected;
  if (items.size() == listing.records.size() && oddValues.size() == 1) {
    notes->push_back(what);
  } else {
    notes->push_back(what + ": " + JoinLimited(items));
  }
}

void NoteDuplicates(const TrackListing& listing, std::vector<std::string>* notes) {
  std::vector<std::string> order;
  std::vector<int> times;
  for (const RecordInfo& record : listing.records) {
    const std::string id = IdText(record);
    const auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end()) {
      order.push_back(id);
      times.push_back(1);
    } else {
      ++times[static_cast<std::size_t>(at - order.begin())];
    }
  }
  std::vector<std::string> items;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (times[i] > 1) items.push_back(Format("%s x%d", order[i].c_str(), times[i]));
  }
  if (!items.empty()) notes->push_back("duplicate ID " + JoinLimited(items));
}

void NoteMissingR(const std::vector<int>& rs, std::vector<std::string>* notes) {
  std::vector<int> missing;
  for (std::size_t i = 0; i + 1 < rs.size(); ++i) {
    for (int r = rs[i] + 1; r < rs[i + 1]; ++r) missing.push_back(r);
  }
  if (!missing.empty()) notes->push_back("no R " + JoinLimited(Ranges(missing)));
}

void NoteDataLengths(const TrackListing& listing, std::vector<std::string>* notes) {
  std::vector<std::string> items;
  for (const RecordInfo& record : listing.records) {
    if (record.dataLength != SectorBytes(record.n)) {
      items.push_back(Format("R %d has %d", record.r, record.dataLength));
    }
  }
  if (!items.empty()) notes->push_back("data length not 128 << N: " + JoinLimited(items));
}

void NoteCounts(const TrackListing& listing, std::vector<std::string>* notes) {
  const std::vector<RecordInfo>& records = listing.records;
  for (const RecordInfo& record : records) {
    if (record.count == 0) {
      notes->push_back(Format("count 0 at R %d stops every lookup there", record.r));
      break;
    }
  }
  const int listed = static_cast<int>(records.size());
  switch (listing.end) {
    case WalkEnd::kEndOfFile:
      notes->push_back("no count ends the walk: it runs on to the end of the file");
      return;
    case WalkEnd::kLimit:
      notes->push_back(Format("no count ends the walk within %d records", kMaxListedRecords));
      return;
    case WalkEnd::kCount:
      break;
  }
  int most = 0;
  for (const RecordInfo& record : records) most = std::max(most, record.count);
  if (most > listed) {
    notes->push_back(Format("count %d of R %d ends the walk early (others say %d)", listed,
                            records.back().r, most));
  }
}

}  // namespace

std::string IdText(const RecordInfo& record) {
  return Format("%d/%d/%d/%d", record.c, record.h, record.r, record.n);
}

std::string DescribeTrack(int track, const TrackListing& listing, int usualN) {
  const std::vector<RecordInfo>& records = listing.records;
  const std::vector<int> rs = DistinctSorted(listing, &RecordInfo::r);
  const std::vector<int> ns = DistinctSorted(listing, &RecordInfo::n);

  std::string chText = PairText(records.front().c, records.front().h);
  for (const RecordInfo& record : records) {
    if (PairText(record.c, record.h) != chText) chText = "mixed";
  }
  const std::string rText =
      rs.size() == 1 ? Format("%d", rs.front()) : Format("%d-%d", rs.front(), rs.back());
  std::string nText;
  for (const int n : ns) nText += (nText.empty() ? "" : ",") + Format("%d", n);

  std::string line = Format("    %5d  %-7s  %7zu  %-7s  %s", track, chText.c_str(),
                            records.size(), rText.c_str(), nText.c_str());

  std::vector<std::string> notes;
  NoteDuplicates(listing, &notes);
  NoteMissingR(rs, &notes);
  NoteOddRecords(listing, "C/H " + PairText(track / 2, track % 2),
                 [](const RecordInfo& r) { return "C/H " + PairText(r.c, r.h); }, &notes);
  NoteOddRecords(listing, Format("N %d", usualN),
                 [](const RecordInfo& r) { return Format("N %d", r.n); }, &notes);
  NoteDataLengths(listing, &notes);
  NoteCounts(listing, &notes);
  for (std::size_t i = 0; i < notes.size(); ++i) line += (i == 0 ? "  " : "; ") + notes[i];
  return line + "\n";
}
