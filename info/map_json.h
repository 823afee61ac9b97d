#ifndef INFO_MAP_JSON_H_
#define INFO_MAP_JSON_H_

// The map in d88info's JSON (--map): every present track by its first
// records in stored order, and where each sector of a Disk A's cut rows lies
// among them, for a picture of the disk. Records are given once for the whole
// image, in one table, and a track lists places in it: 64 copies of a disk, or
// a crafted image's thousands of tracks that lead into the same records, stay
// small.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "report.h"

// The image's distinct records drawn, in order of first use.
class MapRecords {
 public:
  // The records' indexes in the table as a JSON array, each added when new;
  // made once for records alike, as copies of a disk have them.
  const std::string& PlacesText(const std::vector<RecordInfo>& records);
  // The table as a JSON array: [c, h, r, n, density, deleted, status,
  // data_length, mark] per record, mark being the words or null.
  std::string Text() const;

 private:
  using Key = RecordInfo::Key;
  static Key KeyOf(const RecordInfo& record);
  std::size_t IndexOf(const RecordInfo& record);

  std::map<Key, std::size_t> index_;
  std::vector<RecordInfo> records_;
  std::unordered_map<std::string, std::string> places_;  // by the records' keys
};

// What the map shows of each track, for a caption.
std::string MapText();

// The disk's map as a JSON object: {"tracks": [{"track", "record_count",
// "records": [table indexes]}, ...], "cut_sectors": [[[track, c, h, r,
// state, record], ...], ...]}, the sectors of each cut row in the order of
// cut_rows, record being a place in the track's "records" or null.
std::string DiskMapText(const DiskReport& disk, MapRecords* records);

#endif  // INFO_MAP_JSON_H_
