#include "json_output.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "diskfiles/sector_marks.h"
#include "map_json.h"
#include "report/cut_rows.h"
#include "report/file_listing.h"
#include "report/json_bytes.h"
#include "report/n88_listing.h"
#include "report/text.h"
#include "report/words.h"
#include "text_output.h"
#include "version.h"

namespace {

// `base` with the digests' keys added; null when nothing was hashed.
Json WithDigests(Json base, const HashedBytes& hashed, bool any) {
  base["crc32"] = any ? Json(hashed.job.digests.crc32) : Json();
  base["md5"] = any ? Json(hashed.job.digests.md5) : Json();
  base["sha1"] = any ? Json(hashed.job.digests.sha1) : Json();
  return base;
}

const char* EndName(WalkEnd end) {
  switch (end) {
    case WalkEnd::kCount:
      return "count";
    case WalkEnd::kEndOfFile:
      return "end_of_file";
    case WalkEnd::kLimit:
      return "limit";
    case WalkEnd::kCapped:
      return "capped";
  }
  return "count";
}

Json CutRowJson(const HashedCutRow& report, bool withMap) {
  const FileRead& read = report.read;
  const DiskFile& row = *read.row;
  Json out;
  out["name"] = row.name;
  out["track"] = row.Start().track;
  out["sector"] = row.Start().r;
  out["size"] = row.size;
  out["sectors"] = read.sectorsAsked;
  out["sectors_read"] = read.sectorsRead;
  if (read.stops()) {
    const SectorAddress& at = read.stop.at;
    out["stop"] = Json{{"track", at.track}, {"c", at.c}, {"h", at.h},
                       {"r", at.r}, {"reason", report.stopReason}};
    if (withMap) out["stop"]["text"] = StopText(report);
  } else {
    out["stop"] = nullptr;
  }
  out["duplicates"] = report.duplicates;
  out["duplicate_count"] = report.duplicateCount;
  out["marked_sectors"] = report.marked;
  out["marked_text"] =
      report.markedText.empty() ? Json() : Json(report.markedText);
  out["bytes_written"] = read.length;
  return WithDigests(out, report.hashed, read.length > 0);
}

Json RecordJson(const RecordInfo& record) {
  const SectorRecordHeader header = record.Header();
  return Json{{"c", record.c},
              {"h", record.h},
              {"r", record.r},
              {"n", record.n},
              {"count", record.count},
              {"density", record.density},
              {"deleted", record.deleted},
              {"status", record.status},
              {"data_length", record.dataLength},
              {"marked", IsMarked(header)},
              {"mark", IsMarked(header) ? Json(MarkText(header)) : Json()}};
}

// The JSON text of records, each made once: a crafted image's tracks give
// tens of thousands of records in full, most of them alike.
class RecordTexts {
 public:
  const std::string& Of(const RecordInfo& record) {
    const RecordInfo::Key key = record.KeyOf();
    auto found = texts_.find(key);
    if (found == texts_.end()) {
      found = texts_.emplace(key, RecordJson(record).dump(-1, ' ', true)).first;
    }
    return found->second;
  }

 private:
  std::map<RecordInfo::Key, std::string> texts_;
};

// The track's object; its records are spliced in as their texts.
std::string TrackText(const TrackReport& report, RecordTexts* texts) {
  Json out;
  out["track"] = report.track;
  out["offset"] = report.offset;
  out["record_count"] = report.recordCount;
  out["walk_end"] = EndName(report.end);
  out["notes"] = report.notes;
  out["records"] = Json::array();
  out["records_not_listed"] = report.recordCount - report.firstRecords.size();
  std::string text = out.dump(-1, ' ', true);
  // Only a key can stand there: within a string a quote is escaped.
  const std::string empty = "\"records\":[]";
  std::string records = "\"records\":[";
  for (std::size_t i = 0; i < report.firstRecords.size(); ++i) {
    if (i > 0) records += ",";
    records += texts->Of(report.firstRecords[i]);
  }
  records += "]";
  return text.replace(text.find(empty), empty.size(), records);
}

// The disk's own file system and its directory's files, with the keys
// d88ls gives them; null for a disk without one.
Json FileSystemJson(const DiskReport& disk) {
  if (disk.fileSystem == nullptr) return Json();
  const FilesOfDisk& own = *disk.fileSystem;
  Json out = N88FileSystemJson(own.fs);
  Json files = Json::array();
  for (std::size_t i = 0; i < own.fsFiles.files.size(); ++i) {
    const DiskFile& file = own.fsFiles.files[i];
    Json entry = FileLineJson(file, file.SectorCount());
    AddN88FileFields(own.fs, own.fs.files[i], &entry);
    files.push_back(std::move(entry));
  }
  out["files"] = std::move(files);
  return out;
}

Json DiskJson(const DiskReport& disk, bool withTracks, bool withMap) {
  Json out;
  out["index"] = disk.index;
  out["header_read"] = disk.headerRead;
  if (!disk.headerRead) return out;
  out["offset"] = disk.offset;
  out["name"] = BytesJson(disk.name);
  out["name_field_hex"] = HexDigits(
      std::string(disk.nameField.begin(), disk.nameField.end()));
  out["media_type"] =
      Json{{"value", disk.mediaType}, {"text", MediaTypeText(disk.mediaType)}};
  out["write_protect"] =
      Json{{"value", disk.writeProtect}, {"on", disk.writeProtect != 0}};
  if (withMap) out["write_protect"]["text"] = WriteProtectText(disk.writeProtect);
  out["size"] = disk.size;
  out["notes"] = disk.notes;
  out["track_table"] = disk.trackTable;
  out["tracks_present"] = disk.tracksPresent;
  out["stored"] = WithDigests(Json{{"offset", disk.offset},
                                   {"bytes", disk.stored.bytes},
                                   {"bytes_wanted", disk.storedWanted},
                                   {"clipped", disk.stored.clipped}},
                              disk.stored, true);
  out["payload"] = WithDigests(Json{{"records", disk.payloadRecords},
                                    {"bytes", disk.payload.bytes},
                                    {"clipped", disk.payload.clipped}},
                               disk.payload, true);
  Json marks = Json::array();
  for (const MarkCount& mark : disk.marks) {
    marks.push_back(Json{{"meaning", mark.meaning}, {"records", mark.records}});
  }
  out["marked"] = Json{{"records", disk.markedRecords}, {"by_meaning", marks}};
  out["recognition"] = Json{
      {"kind", KindName(disk.kind)},
      {"text", disk.recognition},
      {"reason", disk.files == nullptr ? Json(disk.whyNot) : Json()}};
  Json rows = Json::array();
  for (const HashedCutRow& row : disk.cutRows) rows.push_back(CutRowJson(row, withMap));
  out["cut_rows"] = rows;
  out["filesystem"] = FileSystemJson(disk);
  if (withTracks) {
    out["usual_size_code"] =
        disk.usualN < 0 ? Json() : Json(disk.usualN);
    out["usual_density"] =
        disk.usualDensity < 0 ? Json() : Json(disk.usualDensity);
  }
  // "tracks" and "map", the last keys, are written by DiskText.
  return out;
}

// The disk's tracks as a JSON array, compact.
std::string TracksText(const DiskReport& disk, RecordTexts* texts) {
  std::string text = "[";
  for (std::size_t i = 0; i < disk.tracks.size(); ++i) {
    if (i > 0) text += ",";
    text += TrackText(disk.tracks[i], texts);
  }
  return text + "]";
}

// The disk's object, its tracks (with -t) and its map (with --map) as the
// last keys. A disk listed again (the directory came back to its offset) or
// one whose tracks start where an earlier one's do has that disk's tracks:
// their texts are made once, as `bodies` and `maps` keep them by the disk
// first listed with them.
struct DiskTexts {
  std::map<int, std::string> bodies;
  std::map<int, std::string> maps;
  RecordTexts records;
  MapRecords mapRecords;
};

std::string DiskText(const DiskReport& disk, const ImageReport& report, DiskTexts* texts) {
  std::string text = DiskJson(disk, report.withTracks, report.withMap).dump(-1, ' ', true);
  if (!disk.headerRead || (!report.withTracks && !report.withMap)) return text;
  const int body = disk.bodyOf >= 0   ? disk.bodyOf
                   : disk.sameAs >= 0 ? disk.sameAs
                                      : disk.index;
  text.pop_back();  // the object's closing brace
  if (report.withTracks) {
    auto found = texts->bodies.find(body);
    if (found == texts->bodies.end()) {
      found = texts->bodies.emplace(body, TracksText(disk, &texts->records)).first;
    }
    text += ",\"tracks\":" + found->second;
  }
  if (report.withMap) {
    auto found = texts->maps.find(body);
    if (found == texts->maps.end()) {
      found = texts->maps.emplace(body, DiskMapText(disk, &texts->mapRecords)).first;
    }
    text += ",\"map\":" + found->second;
  }
  return text + "}";
}

}  // namespace

std::string JsonReport(const ImageReport& report) {
  Json out;
  out["format"] = kJsonFormat;
  out["program"] = "d88info";
  out["version"] = kD88Version;
  out["image"] = Json{{"path", BytesJson(report.path)},
                      {"bytes", report.fileSize},
                      {"notes", report.notes}};
  out["disk_count"] = report.diskCount;
  out["more_disks"] = report.moreDisks;
  if (report.withMap) {
    out["more_disks_text"] = report.moreDisks ? Json(MoreDisksText()) : Json();
    out["map"] = Json{{"text", MapText()}, {"records", Json::array()}};
  }
  out["disks"] = Json::array();
  // The disks one at a time, so that only one disk's tree is in memory at
  // once; the map's records are known once all are written.
  std::string disks = "[";
  DiskTexts texts;
  for (std::size_t i = 0; i < report.disks.size(); ++i) {
    if (i > 0) disks += ",";
    disks += DiskText(report.disks[i], report, &texts);
  }
  disks += "]";
  // Compact, one line: a crafted image's thousands of records stay small.
  // Every string is valid UTF-8 (names through EscapeBytes), so the strict
  // handler never meets a bad byte; the text written is ASCII.
  std::string text = out.dump(-1, ' ', true);
  // "disks" is the last key. Only a key can stand where these are found:
  // within a string a quote is escaped.
  const std::string emptyDisks = "[]}";
  text.resize(text.size() - emptyDisks.size());
  if (report.withMap) {
    const std::string emptyRecords = "\"records\":[]";
    text.replace(text.find(emptyRecords), emptyRecords.size(),
                 "\"records\":" + texts.mapRecords.Text());
  }
  return text + disks + "}\n";
}
