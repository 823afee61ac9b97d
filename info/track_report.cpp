/*
 * Describes one track's record listing as a line of columns followed by notes on whatever is
 * unusual. DescribeTrack joins two kinds of findings: those that rest on the listing alone, worked
 * out by FactsOf and kept with the listing, and those that depend on the track number or the
 * disk's usual values, worked out on each call. TrackLine then lays the result out under
 * kTrackColumns. IDs are compared as packed integers throughout, and the wording for repeated IDs
 * is also offered to other callers.
 */
#include "track_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "diskfiles/sector_marks.h"
#include "report/text.h"

// The spacing mirrors two formats that must change with it: TrackLine's four blanks, five-wide
// number and two blanks, then FactsOf's columns, each seven wide with two blanks after it.
const char kTrackColumns[] = "    track  C/H      sectors  R        N\n";

namespace {

// Above this, 128 << N exceeds any 16-bit data length.
constexpr int kLargestSizeCode = 9;

// N 2 gives 512. N is a whole byte, so a large one would shift past 64 bits; those get INT64_MAX
// instead, which no 16-bit data length can equal.
std::int64_t SectorBytes(int n) {
  return n <= kLargestSizeCode ? std::int64_t{128} << n : INT64_MAX;
}

// C and H as one value, for comparing.
int PackedCh(const RecordInfo& record) { return record.c << 8 | record.h; }
// Undoes PackedCh: C 40, H 1 is packed as 10241, and splits back into 40 and 1.
std::string ChText(int packed) {
  return Format("C/H %d/%d", packed >> 8, packed & 0xFF);
}
int SizeCode(const RecordInfo& record) { return record.n; }
std::string SizeCodeText(int n) { return Format("N %d", n); }
int Density(const RecordInfo& record) { return record.density; }

// One byte each for C, H, R and N fills the 32 bits, so two values are equal exactly when the
// whole IDs are. The cast comes before the shift because C and H moved up 16 bits may not fit an
// int.
std::uint32_t PackedId(const RecordInfo& record) {
  return static_cast<std::uint32_t>(PackedCh(record)) << 16 |
         static_cast<std::uint32_t>(record.r) << 8 |
         static_cast<std::uint32_t>(record.n);
}

// The distinct values of a one-byte field, in order.
std::vector<int> DistinctSorted(const TrackListing& listing,
                                std::uint8_t RecordInfo::*field) {
  // Marking each of the 256 possible values and then reading the marks upward gives sorted,
  // distinct values without a sort.
  std::array<bool, 256> seen{};
  for (const RecordInfo& record : listing.records) {
    seen[static_cast<std::size_t>(record.*field)] = true;
  }
  std::vector<int> values;
  for (int v = 0; v < 256; ++v) {
    if (seen[static_cast<std::size_t>(v)]) values.push_back(v);
  }
  return values;
}

// Records whose value (C/H, or N) is not the expected one. When every record
// has the same other value, the column already shows it and the note says
// only what was expected; otherwise the note names the records.
template <typename Value, typename Text>
void NoteOddRecords(const TrackListing& listing, int expected, Value value,
                    Text text, std::vector<std::string>* notes) {
  ItemList odd;
  bool oneOddValue = true;
  int firstOdd = 0;
  for (const RecordInfo& record : listing.records) {
    const int v = value(record);
    if (v == expected) continue;
    // Must run before the Add below: an empty list is what tells that this is the first odd
    // record, whose value the later ones are compared with.
    if (odd.empty()) firstOdd = v;
    if (v != firstOdd) oneOddValue = false;
    odd.Add([&] { return Format("R %d is %s", record.r, text(v).c_str()); });
  }
  if (odd.empty()) return;
  std::string note = "not " + text(expected);
  // With N 2 expected, a track wholly of N 3 gives just "not N 2", while a single N 3 record at R
  // 5 gives "not N 2: R 5 is N 3". Odd records with differing values are named even when no record
  // matches.
  if (odd.size() < listing.records.size() || !oneOddValue) {
    note += ": " + odd.Joined();
  }
  notes->push_back(note);
}

// Each duplicated ID once, in the order of its first record.
void NoteDuplicates(const TrackListing& listing,
                    std::vector<std::string>* notes) {
  // (ID, position) sorted groups equal IDs, each group led by its first.
  std::vector<std::pair<std::uint32_t, std::size_t>> byId;
  for (std::size_t i = 0; i < listing.records.size(); ++i) {
    byId.emplace_back(PackedId(listing.records[i]), i);
  }
  // Pairs sort by ID first and by position second. For the IDs B, A, B, A with A below B, this
  // gives A at 1 and 3, then B at 0 and 2.
  std::sort(byId.begin(), byId.end());
  std::vector<std::pair<std::size_t, std::size_t>> firstAndTimes;
  for (std::size_t i = 0; i < byId.size();) {
    std::size_t j = i + 1;
    while (j < byId.size() && byId[j].first == byId[i].first) ++j;
    // Keeps the first position and the size of the group; an ID that occurs once is dropped.
    if (j - i > 1) firstAndTimes.emplace_back(byId[i].second, j - i);
    i = j;
  }
  // The groups came out in ID order. Sorting by first position restores track order: (1, 2), (0,
  // 2) from the example becomes (0, 2), (1, 2), so B is named before A.
  std::sort(firstAndTimes.begin(), firstAndTimes.end());
  ItemList duplicates;
  for (const auto& group : firstAndTimes) {
    duplicates.Add([&] {
      return Format("%s x%zu", IdText(listing.records[group.first]).c_str(),
                    group.second);
    });
  }
  if (!duplicates.empty()) {
    notes->push_back("duplicate ID " + duplicates.Joined());
  }
}

void NoteMissingR(const std::vector<int>& rs, std::vector<std::string>* notes) {
  std::vector<int> missing;
  // Needs sorted, distinct values. Only gaps between present values count: 1, 2, 5 yields 3 and 4,
  // and nothing is said of numbers below the lowest or above the highest. Writing i + 1 < size,
  // not i < size - 1, keeps an empty list from wrapping around.
  for (std::size_t i = 0; i + 1 < rs.size(); ++i) {
    for (int r = rs[i] + 1; r < rs[i + 1]; ++r) missing.push_back(r);
  }
  if (missing.empty()) return;
  ItemList ranges;
  ranges.AddRanges(missing);
  notes->push_back("no R " + ranges.Joined());
}

void NoteDataLengths(const TrackListing& listing,
                     std::vector<std::string>* notes) {
  ItemList odd;
  for (const RecordInfo& record : listing.records) {
    // Each record is held to its own N, not to the disk's usual one, so a track of mixed sizes is
    // not odd on that account.
    if (record.dataLength != SectorBytes(record.n)) {
      odd.Add(
          [&] { return Format("R %d has %d", record.r, record.dataLength); });
    }
  }
  if (!odd.empty()) {
    notes->push_back("data length not 128 << N: " + odd.Joined());
  }
}

// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "21st".
std::string Ordinal(std::size_t n) {
  // The last two digits are tested before the last one, so 11 and 111 end in "th" while 21 ends in
  // "st".
  const std::size_t tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : n % 10 == 1              ? "st"
                       : n % 10 == 2              ? "nd"
                       : n % 10 == 3              ? "rd"
                                                  : "th";
  return Format("%zu%s", n, suffix);
}

}  // namespace

// Takes a position, not an ID, since the records to be told apart share the ID. The record counts
// itself in the total, so an ID of its own gives 1 and therefore an empty text. The position must
// lie inside the listing.
std::string WhichOfItsId(const TrackListing& listing, std::size_t at) {
  const std::uint32_t id = PackedId(listing.records[at]);
  std::size_t before = 0;
  std::size_t all = 0;
  for (std::size_t i = 0; i < listing.records.size(); ++i) {
    if (PackedId(listing.records[i]) != id) continue;
    ++all;
    if (i < at) ++before;
  }
  return WhichOfItsIdText(before, all);
}

std::string WhichOfItsIdText(std::size_t before, std::size_t all) {
  // The leading blank belongs to the text, so callers can append either result directly. One
  // record before it, of two in all, gives " (2nd of 2, never read)".
  if (all <= 1) return "";
  return Format(" (%s of %zu, %s)", Ordinal(before + 1).c_str(), all,
                before == 0 ? "the one read" : "never read");
}

namespace {

// Records whose status or deleted mark says the drive did not read them
// cleanly, in d88cut's words.
void NoteMarked(const TrackListing& listing, std::vector<std::string>* notes) {
  ItemList marked;
  for (std::size_t i = 0; i < listing.records.size(); ++i) {
    const RecordInfo& record = listing.records[i];
    const SectorRecordHeader header = record.Header();
    if (!IsMarked(header)) continue;
    // The position is passed along because R alone would not say which of several records with the
    // same ID carries the mark.
    marked.Add([&] {
      return Format("R %d%s %s", record.r, WhichOfItsId(listing, i).c_str(),
                    MarkText(header).c_str());
    });
  }
  if (!marked.empty()) notes->push_back("marked: " + marked.Joined());
}

void NoteCounts(const TrackListing& listing, std::vector<std::string>* notes) {
  const std::vector<RecordInfo>& records = listing.records;
  // Only the first zero count is noted, as lookups do not get beyond it. This runs ahead of the
  // switch so that it is reported however the walk ended.
  for (const RecordInfo& record : records) {
    if (record.count == 0) {
      notes->push_back(
          Format("count 0 at R %d stops every lookup there", record.r));
      break;
    }
  }
  // The three cases that return had no count ending the walk, so the check for an early end below
  // applies only to kCount.
  switch (listing.end) {
    case WalkEnd::kEndOfFile:
      notes->push_back(
          "no count ends the walk: it runs on to the end of the file");
      return;
    case WalkEnd::kLimit:
      notes->push_back(Format("no count ends the walk within %d records",
                              kMaxListedRecords));
      return;
    case WalkEnd::kCapped:
      notes->push_back(CappedListingText());
      return;
    case WalkEnd::kCount:
      break;
  }
  const int listed = static_cast<int>(records.size());
  int most = 0;
  for (const RecordInfo& record : records) most = std::max(most, static_cast<int>(record.count));
  // On a walk ended by a count, the last record's count is the number listed. If 16 sectors say 16
  // but the fifth, R 5, says 5, the walk stops there and the note reads "count 5 of R 5 ends the
  // walk early (others say 16)".
  if (most > listed) {
    notes->push_back(
        Format("count %d of R %d ends the walk early (others say %d)", listed,
               records.back().r, most));
  }
}

}  // namespace

std::string IdText(const RecordInfo& record) {
  return Format("%d/%d/%d/%d", record.c, record.h, record.r, record.n);
}

namespace {

// The listing must hold at least one record, since the first and last elements are taken without a
// test. Everything gathered here must follow from the listing alone, because the result is reused
// for other tracks that share it.
ListingFacts FactsOf(const TrackListing& listing) {
  const std::vector<RecordInfo>& records = listing.records;
  const std::vector<int> rs = DistinctSorted(listing, &RecordInfo::r);
  const std::vector<int> ns = DistinctSorted(listing, &RecordInfo::n);

  const int ch = PackedCh(records.front());
  const bool oneCh =
      std::all_of(records.begin(), records.end(),
                  [ch](const RecordInfo& r) { return PackedCh(r) == ch; });
  const std::string chText =
      oneCh ? Format("%d/%d", ch >> 8, ch & 0xFF) : "mixed";
  const std::string rText = rs.size() == 1
                                ? Format("%d", rs.front())
                                : Format("%d-%d", rs.front(), rs.back());
  std::string nText;
  for (const int n : ns) nText += (nText.empty() ? "" : ",") + Format("%d", n);

  // The notes are kept in two lists because DescribeTrack puts those that depend on the track and
  // the usual values between them.
  ListingFacts facts;
  facts.columns = Format("%-7s  %7zu  %-7s  %s", chText.c_str(),
                         records.size(), rText.c_str(), nText.c_str());
  NoteDuplicates(listing, &facts.before);
  NoteMissingR(rs, &facts.before);
  NoteDataLengths(listing, &facts.after);
  NoteMarked(listing, &facts.after);
  NoteCounts(listing, &facts.after);
  return facts;
}

}  // namespace

TrackReport DescribeTrack(int track, const TrackListing& listing, int usualN,
                          int usualDensity) {
  // Worked out on the first call and then kept with the listing, so tracks sharing one listing pay
  // once. Changing the records afterwards would leave these facts stale.
  if (!listing.facts) {
    listing.facts = std::make_shared<const ListingFacts>(FactsOf(listing));
  }
  const ListingFacts& facts = *listing.facts;

  // Only the track number, columns and notes are filled in; offset, records, record count and walk
  // end stay at their defaults.
  TrackReport report;
  report.track = track;
  report.columns = facts.columns;
  std::vector<std::string>& notes = report.notes;
  notes = facts.before;
  // The expected C/H is packed the same way as PackedCh: track 5 expects C 2, H 1, which is 513.
  NoteOddRecords(listing, (track / 2) << 8 | (track % 2), PackedCh, ChText,
                 &notes);
  NoteOddRecords(listing, usualN, SizeCode, SizeCodeText, &notes);
  NoteOddRecords(listing, usualDensity, Density, DensityText, &notes);
  notes.insert(notes.end(), facts.after.begin(), facts.after.end());
  return report;
}

std::string TrackLine(const TrackReport& report) {
  std::string line = Format("    %5d  %s", report.track, report.columns.c_str());
  // Two blanks set the first note off from the columns, and semicolons part the rest; a track
  // without notes ends after its columns.
  for (std::size_t i = 0; i < report.notes.size(); ++i) {
    line += (i == 0 ? "  " : "; ") + report.notes[i];
  }
  return line + "\n";
}
