/*
 * Writes the map part of the JSON report directly as text, without building a JSON tree for it.
 * DiskMapText goes through one disk's tracks and cut rows and asks the given MapRecords for each
 * track's list of table indexes. That table grows with each disk written, so Text must be called
 * after the last DiskMapText, as JsonReport does.
 */
#include "map_json.h"

#include <charconv>

#include "diskfiles/sector_marks.h"
#include "report/json_bytes.h"
#include "report/text.h"

namespace {

// Appends the decimal digits of `value`.
void AppendNumber(std::string* text, std::uint64_t value) {
  // The largest 64-bit value has 20 digits. to_chars writes no terminator, hence the append by
  // range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text->append(digits, end);
}

const char* SectorStateName(SectorState state) {
  switch (state) {
    case SectorState::kRead:
      return "read";
    case SectorState::kShort:
      return "short";
    case SectorState::kMissing:
      return "missing";
    case SectorState::kUnread:
      return "unread";
  }
  return "read";
}

}  // namespace

MapRecords::Key MapRecords::KeyOf(const RecordInfo& record) {
  // Everything the table gives of a record; its count is left out.
  RecordInfo shown = record;
  // Records that differ in count alone thus share one table entry; the caller's record is
  // untouched.
  shown.count = 0;
  return shown.KeyOf();
}

std::size_t MapRecords::IndexOf(const RecordInfo& record) {
  // The size before the insert is the place push_back then gives the record: with 3 in the table a
  // new one gets 3, while a known key yields its earlier index. index_ and records_ must grow
  // together.
  const auto found = index_.emplace(KeyOf(record), records_.size());
  if (found.second) records_.push_back(record);
  return found.first->second;
}

const std::string& MapRecords::PlacesText(const std::vector<RecordInfo>& records) {
  std::string key;
  key.reserve(records.size() * sizeof(Key));
  for (const RecordInfo& record : records) {
    const Key k = KeyOf(record);
    // The halves are added one by one because a pair may contain padding, whose bytes could make
    // equal lists differ.
    key.append(reinterpret_cast<const char*>(&k.first), sizeof k.first);
    key.append(reinterpret_cast<const char*>(&k.second), sizeof k.second);
  }
  auto found = places_.find(key);
  if (found == places_.end()) {
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i > 0) text += ",";
      AppendNumber(&text, IndexOf(records[i]));
    }
    found = places_.emplace(std::move(key), text + "]").first;
  }
  return found->second;
}

std::string MapRecords::Text() const {
  std::string text = "[";
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const RecordInfo& record = records_[i];
    const SectorRecordHeader header = record.Header();
    if (i > 0) text += ",";
    text += Format("[%d,%d,%d,%d,%d,%d,%d,%d,", record.c, record.h, record.r, record.n,
                   record.density, record.deleted, record.status, record.dataLength);
    text += IsMarked(header) ? Json(MarkText(header)).dump() : "null";
    text += "]";
  }
  return text + "]";
}

std::string MapText() {
  return Format("the first %zu records of each track, in stored order", kListedInFull);
}

std::string DiskMapText(const DiskReport& disk, MapRecords* records) {
  std::string text = "{\"tracks\":[";
  for (std::size_t i = 0; i < disk.map.size(); ++i) {
    const MapTrack& track = disk.map[i];
    if (i > 0) text += ",";
    text += "{\"track\":";
    AppendNumber(&text, static_cast<std::uint64_t>(track.track));
    text += ",\"record_count\":";
    AppendNumber(&text, track.recordCount);
    text += ",\"records\":";
    text += records->PlacesText(track.records);
    text += "}";
  }
  text += "],\"cut_sectors\":[";
  for (std::size_t i = 0; i < disk.cutRows.size(); ++i) {
    if (i > 0) text += ",";
    text += "[";
    const std::vector<CutSector>& places = disk.cutRows[i].places;
    for (std::size_t k = 0; k < places.size(); ++k) {
      const CutSector& sector = places[k];
      // Written into one buffer first: a crafted image has tens of
      // thousands of these.
      char item[64];
      // At most 50 characters go in: two of punctuation and four ints of up to 11, each with a
      // comma. A sector at track 3, c 1, h 1, r 5, read from record 4, becomes [3,1,1,5,"read",4],
      // after a comma unless it is the row's first.
      char* at = item;
      *at++ = k > 0 ? ',' : '[';
      if (k > 0) *at++ = '[';
      for (const int value : {sector.at.track, sector.at.c, sector.at.h, sector.at.r}) {
        at = std::to_chars(at, item + sizeof item, value).ptr;
        *at++ = ',';
      }
      text.append(item, at);
      text += '"';
      text += SectorStateName(sector.state);
      text += "\",";
      if (sector.record < 0) {
        text += "null]";
      } else {
        at = std::to_chars(item, item + sizeof item, sector.record).ptr;
        *at++ = ']';
        text.append(item, at);
      }
    }
    text += "]";
  }
  return text + "]}";
}

