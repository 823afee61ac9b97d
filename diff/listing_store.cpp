/*
 * Walks a track's records within a shared budget and remembers the result by the file offset where
 * the walk starts, so tracks that start at one place can share it. Get hands out whole listings
 * and WalkOf only counts, drawing on a kept listing before it walks; both go through List, which
 * does the spending.
 */
#include "listing_store.h"

#include <algorithm>

#include "d88/record_place.h"

bool ListingStore::List(D88Image& image, int track, std::int64_t start, std::int64_t most,
                        ListingBudget* budget, SideListing* listing) {
  const int room = budget->RecordRoom();
  const int asked = most < room ? static_cast<int>(std::max<std::int64_t>(most, 0)) : room;
  if (asked == 0) return false;
  if (ReadTrackListing(image, track, &listing->walk, asked) == WalkEnd::kCapped) {
    // A cap equal to the room empties the budget, so later calls stop at the zero check above; a
    // smaller one, set by `most`, costs what was asked.
    if (asked == room) {
      budget->SpendAllRecords();
    } else {
      budget->SpendRecords(asked);
    }
    return false;
  }
  budget->SpendRecords(static_cast<std::int64_t>(listing->walk.records.size()));
  std::int64_t at = start;
  for (const RecordInfo& record : listing->walk.records) {
    at = NextRecordOffset(at, record.dataLength);
  }
  listing->next = at;
  return true;
}

std::shared_ptr<const SideListing> ListingStore::Get(D88Image& image, int track,
                                                     ListingBudget* budget) {
  // An absent track gets this shared empty listing, since null means the budget ran out.
  static const auto absent = std::make_shared<const SideListing>();
  const std::int64_t start = image.GetTrackStart(track);
  if (start < 0) return absent;
  if (auto kept = byStart_.Find(start)) return kept;
  auto listing = std::make_shared<SideListing>();
  if (!List(image, track, start, kMaxListedRecords, budget, listing.get())) return nullptr;
  byStart_.Keep(start, listing, listing->walk.records.size());
  return listing;
}

bool ListingStore::WalkOf(D88Image& image, int track, std::int64_t most, ListingBudget* budget,
                          Walk* walk) {
  *walk = Walk();
  const std::int64_t start = image.GetTrackStart(track);
  if (start < 0) return true;
  const auto known = walks_.find(start);
  if (known != walks_.end()) {
    *walk = known->second;
    return walk->records <= most;
  }
  const std::shared_ptr<const SideListing> listed = byStart_.Find(start);
  // Kept between calls: the records are counted, not kept.
  static SideListing scratch;
  const SideListing* listing = &scratch;
  if (listed) {
    listing = listed.get();
  } else if (!List(image, track, start, most, budget, &scratch)) {
    return false;
  }
  walk->records = static_cast<std::int64_t>(listing->walk.records.size());
  walk->next = listing->next;
  walk->end = listing->walk.end;
  // Kept even when over `most`: a later call with a higher limit can use it without spending.
  walks_.emplace(start, *walk);
  return walk->records <= most;
}
