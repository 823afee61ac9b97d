#include "map_json.h"

#include <charconv>

#include "gamedisk/sector_marks.h"
#include "json_bytes.h"
#include "text.h"

namespace {

// Appends the decimal digits of `value`.
void AppendNumber(std::string* text, std::uint64_t value) {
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

std::size_t MapRecords::IndexOf(const RecordInfo& record) {
  // Everything the table gives of a record; its count is left out.
  const std::pair<std::uint64_t, std::uint16_t> key{
      std::uint64_t{record.c} | std::uint64_t{record.h} << 8 | std::uint64_t{record.r} << 16 |
          std::uint64_t{record.n} << 24 | std::uint64_t{record.density} << 32 |
          std::uint64_t{record.deleted} << 40 | std::uint64_t{record.status} << 48,
      record.dataLength};
  const auto found = index_.emplace(key, records_.size());
  if (found.second) records_.push_back(record);
  return found.first->second;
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
    text += ",\"records\":[";
    for (std::size_t k = 0; k < track.records.size(); ++k) {
      if (k > 0) text += ",";
      AppendNumber(&text, records->IndexOf(track.records[k]));
    }
    text += "]}";
  }
  text += "],\"cut_sectors\":[";
  for (std::size_t i = 0; i < disk.cutRows.size(); ++i) {
    if (i > 0) text += ",";
    text += "[";
    const std::vector<CutSector>& places = disk.cutRows[i].places;
    for (std::size_t k = 0; k < places.size(); ++k) {
      const CutSector& sector = places[k];
      text += k > 0 ? ",[" : "[";
      for (const int value : {sector.at.track, sector.at.c, sector.at.h, sector.at.r}) {
        AppendNumber(&text, static_cast<std::uint64_t>(value));
        text += ",";
      }
      text += "\"";
      text += SectorStateName(sector.state);
      text += "\",";
      if (sector.record < 0) {
        text += "null";
      } else {
        AppendNumber(&text, static_cast<std::uint64_t>(sector.record));
      }
      text += "]";
    }
    text += "]";
  }
  return text + "]}";
}

