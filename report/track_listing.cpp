/*
 * Lists the sector records of a track and keeps each listing by where its track starts in the
 * image, so tracks with the same start share one. A listing is read as raw headers into a buffer,
 * decoded into records, and marked with how the walk ended. The cache adds up the records it has
 * read, and that total decides how far the next new listing may go.
 */
#include "report/track_listing.h"

#include <algorithm>

#include "d88/d88_image.h"
#include "report/text.h"

namespace {

// Most tracks end well within this; only a walk that fills it is repeated
// with room for more.
constexpr int kFirstTryRecords = kCappedListing + 1;

// Lists up to maxRecords records; returns how many came.
int ListRecords(D88Image& image, int track, int maxRecords,
                std::vector<unsigned char>* headers) {
  // Sized before data() is taken, since growing the vector may move its bytes.
  headers->resize(static_cast<std::size_t>(maxRecords) *
                  D88Image::kRecordHeaderSize);
  const int bytes = image.ReadTrackHeaders(
      track, headers->data(), maxRecords * D88Image::kRecordHeaderSize);
  // The read answers in bytes; the division turns that into whole headers.
  return bytes / D88Image::kRecordHeaderSize;
}

RecordInfo Decode(const unsigned char* bytes) {
  const SectorRecordHeader header = DecodeSectorRecordHeader(bytes);
  RecordInfo record;
  record.c = static_cast<std::uint8_t>(header.c);
  record.h = static_cast<std::uint8_t>(header.h);
  record.r = static_cast<std::uint8_t>(header.r);
  record.n = static_cast<std::uint8_t>(header.n);
  record.density = static_cast<std::uint8_t>(header.density);
  record.deleted = static_cast<std::uint8_t>(header.deleted);
  record.status = static_cast<std::uint8_t>(header.status);
  record.count = static_cast<std::uint16_t>(header.count);
  record.dataLength = static_cast<std::uint16_t>(header.dataLength);
  return record;
}

}  // namespace

std::string CappedListingText() {
  return Format("listed only as far as %d records: past %zu records in the "
                "image, d88info lists at most %d of a track",
                kCappedListing, TrackListingCache::kListedInFull, kCappedListing);
}

// Goes back from the narrow stored fields to a full header. The braces zero whatever field is not
// set below.
SectorRecordHeader RecordInfo::Header() const {
  SectorRecordHeader header{};
  header.c = c;
  header.h = h;
  header.r = r;
  header.n = n;
  header.count = count;
  header.density = density;
  header.deleted = deleted;
  header.status = status;
  header.dataLength = dataLength;
  return header;
}

WalkEnd ReadTrackListing(D88Image& image, int track, TrackListing* listing,
                         int maxRecords) {
  listing->records.clear();
  // Stays so for a track with no records and for one whose last record confirms the count; the
  // other ends are set further down.
  listing->end = WalkEnd::kCount;
  // Kept between calls: a long walk needs a megabyte of headers.
  static std::vector<unsigned char> headers;
  // One record more than asked shows whether more follow.
  const int room = maxRecords < kMaxListedRecords ? maxRecords + 1 : kMaxListedRecords;
  // When maxRecords is kCappedListing, room is no more than kFirstTryRecords, so this first read
  // is already the whole one.
  int listed = ListRecords(image, track, std::min(room, kFirstTryRecords), &headers);
  if (listed == 0) return listing->end;
  // True when the last listed record's own count field equals the number listed. It needs at least
  // one record, which the return above ensures, and asks for headers.data() anew because a second
  // read may have moved the buffer.
  const auto endedByCount = [](int records) {
    const unsigned char* last =
        headers.data() + (records - 1) * D88Image::kRecordHeaderSize;
    return DecodeSectorRecordHeader(last).count == records;
  };
  // A full first try may have been cut off by its own size. The repeat starts again at the first
  // record and overwrites the buffer, so its result replaces the first one.
  if (listed == kFirstTryRecords && room > kFirstTryRecords && !endedByCount(listed)) {
    listed = ListRecords(image, track, room, &headers);
  }
  // With maxRecords 100, room is 101: if 101 records come, 100 are kept and the end is kCapped. At
  // kMaxListedRecords there is no extra record, so that end is kLimit instead.
  const bool capped = listed > maxRecords;
  if (capped) listed = maxRecords;
  listing->records.reserve(static_cast<std::size_t>(listed));
  for (int i = 0; i < listed; ++i) {
    listing->records.push_back(
        Decode(headers.data() + i * D88Image::kRecordHeaderSize));
  }
  if (capped) {
    listing->end = WalkEnd::kCapped;
  } else if (!endedByCount(listed)) {
    listing->end =
        listed == kMaxListedRecords ? WalkEnd::kLimit : WalkEnd::kEndOfFile;
  }
  return listing->end;
}

std::shared_ptr<const TrackListing> TrackListingCache::Get(D88Image& image,
                                                           int track) {
  // One empty listing shared by every absent track, so callers get a valid pointer and need no
  // null test.
  static const auto absent = std::make_shared<const TrackListing>();
  const std::int64_t start = image.GetTrackStart(track);
  if (start < 0) return absent;
  // The key is the start alone. A listing kept with a capped end is handed out again as it is, not
  // read further.
  if (auto kept = byStart_.Find(start)) return kept;
  auto listing = std::make_shared<TrackListing>();
  // A capped end stays in the listing, handed to the caller.
  static_cast<void>(ReadTrackListing(
      image, track, listing.get(),
      listedRecords_ < kListedInFull ? kMaxListedRecords : kCappedListing));
  // The total is tested before a read and raised after it, so the listing that takes it past
  // kListedInFull may still be a full one; those read later are capped.
  listedRecords_ += listing->records.size();
  byStart_.Keep(start, listing, listing->records.size());
  return listing;
}
