#include "bytes/find.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "bytes/text_sets.h"
#include "bytes/track_records.h"
#include "report/track_listing.h"
#include "d88/d88_image.h"
#include "diskfiles/file_read.h"
#include "diskfiles/recognise.h"
#include "usertext/hex_digits.h"
#include "usertext/shown_text.h"

namespace {

constexpr char kHexPrefix[] = "hex:";

// hex: takes at least one byte.
bool ParseHex(const std::string& digits, std::string* bytes) {
  std::vector<unsigned char> parsed;
  if (digits.empty() || !BytesFromHex(digits, &parsed)) return false;
  bytes->assign(parsed.begin(), parsed.end());
  return true;
}

// Every start of `pattern` in `data`, overlapping ones too, to `found`.
// memchr finds each candidate first byte at the C library's speed, which on
// a disk's varied bytes leaves few to compare.
class Matcher {
 public:
  explicit Matcher(const std::string& pattern)
      : pattern_(reinterpret_cast<const unsigned char*>(pattern.data())),
        length_(pattern.size()) {}

  std::size_t length() const { return length_; }

  template <typename Found>
  void Each(const unsigned char* data, std::size_t size, Found found) const {
    if (length_ == 0 || size < length_) return;
    const std::size_t last = size - length_;  // the last start that fits
    for (std::size_t at = 0; at <= last;) {
      const void* hit = std::memchr(data + at, pattern_[0], last - at + 1);
      if (hit == nullptr) return;
      at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data);
      if (std::memcmp(data + at + 1, pattern_ + 1, length_ - 1) == 0) found(at);
      ++at;
    }
  }

 private:
  const unsigned char* pattern_;
  std::size_t length_;
};

// A walk from one track start and where each form matches in its records:
// the same whichever disk and track lead there. Only the matches are kept,
// so that a run over many disks holds little more than what it found.
struct SearchedWalk {
  bool capped = false;
  struct Match {
    std::size_t form;
    int record;
    int offset;
    SectorRecordHeader header;
  };
  std::vector<Match> matches;  // by record, offset, form
};

class ImageSearch {
 public:
  ImageSearch(D88Image& image, const FileTable& table, const std::vector<SearchForm>& forms)
      : image_(image), table_(table) {
    image.GetImageBytes(&data_, &size_);
    for (const SearchForm& form : forms) matchers_.emplace_back(form.bytes);
    // One pass over the whole file per form: a match in a record's data is
    // one of these that lies within it, whichever tracks lead there.
    inImage_.resize(matchers_.size());
    for (std::size_t f = 0; f < matchers_.size(); ++f) {
      matchers_[f].Each(data_, static_cast<std::size_t>(size_),
                        [&](std::size_t at) { inImage_[f].push_back(static_cast<std::int64_t>(at)); });
    }
  }

  void SearchDisk(int disk, FindResult* result) {
    if (!image_.SelectDisk(disk)) return;
    const std::size_t first = result->places.size();
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      const SearchedWalk* walk = Walk(track);
      if (walk == nullptr) continue;
      if (walk->capped) result->capped.emplace_back(disk, track);
      for (const SearchedWalk::Match& match : walk->matches) {
        FoundPlace place;
        place.form = match.form;
        place.disk = disk;
        place.track = track;
        place.record = match.record;
        place.header = match.header;
        place.offset = match.offset;
        place.imageOffset = match.header.dataOffset + match.offset;
        result->places.push_back(place);
      }
    }
    const DiskFiles* files = RecogniseSelectedDisk(image_, table_);
    if (files != nullptr && !files->files.empty()) SearchFiles(disk, *files, first, result);
  }

 private:
  const SearchedWalk* Walk(int track) {
    const std::int64_t start = image_.GetTrackStart(track);
    if (start < 0) return nullptr;
    auto found = walks_.find(start);
    if (found != walks_.end()) return &found->second;
    SearchedWalk* walk = &walks_[start];
    const std::vector<TrackRecord> records = ReadTrackRecords(image_, track, Most(), &walk->capped);
    listed_ += records.size();
    for (std::size_t k = 0; k < records.size(); ++k) {
      const TrackRecord& record = records[k];
      const std::int64_t data = record.header.dataOffset;
      const std::size_t before = walk->matches.size();
      for (std::size_t f = 0; f < matchers_.size(); ++f) {
        const std::int64_t lastStart =
            data + record.held - static_cast<std::int64_t>(matchers_[f].length());
        for (auto at = std::lower_bound(inImage_[f].begin(), inImage_[f].end(), data);
             at != inImage_[f].end() && *at <= lastStart; ++at) {
          walk->matches.push_back(
              {f, static_cast<int>(k), static_cast<int>(*at - data), record.header});
        }
      }
      std::sort(walk->matches.begin() + static_cast<std::ptrdiff_t>(before), walk->matches.end(),
                [](const SearchedWalk::Match& a, const SearchedWalk::Match& b) {
                  return std::tie(a.offset, a.form) < std::tie(b.offset, b.form);
                });
    }
    return walk;
  }

  // The five files of the selected disk, a Disk A: a match inside one of a
  // file's sectors is a place the record search found, now named with the
  // file; one that runs across two sectors is found here alone, by searching
  // around each boundary between them. Places from `first` on are the disk's.
  void SearchFiles(int disk, const DiskFiles& files, std::size_t first, FindResult* result) {
    struct FileSector {
      const DiskFile* row;
      FileRead::Share share;  // the bytes the read took from it
    };
    // The sectors each file is read from, by (track, data offset).
    using Key = std::pair<int, std::int64_t>;
    std::vector<std::pair<Key, FileSector>> sectors;
    std::vector<FoundPlace> crossing;
    recordIndexes_.clear();
    for (const DiskFile& file : files.files) {
      const FileRead read = ReadDiskFile(image_, file);
      for (int k = 0; k < static_cast<int>(read.matched.size()); ++k) {
        sectors.push_back({Key(read.Sector(k).track, read.matched[static_cast<std::size_t>(k)].dataOffset),
                           FileSector{&file, read.ShareOf(k)}});
      }
      for (std::size_t f = 0; f < matchers_.size(); ++f) {
        FindCrossing(disk, read, f, &crossing);
      }
    }
    // The first file that reads a sector names it, as the cut order goes.
    std::stable_sort(sectors.begin(), sectors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = first; i < result->places.size(); ++i) {
      FoundPlace& place = result->places[i];
      const Key key(place.track, place.header.dataOffset);
      const auto found = std::lower_bound(
          sectors.begin(), sectors.end(), key,
          [](const std::pair<Key, FileSector>& entry, const Key& k) { return entry.first < k; });
      if (found == sectors.end() || found->first != key) continue;
      const FileSector& sector = found->second;
      if (place.offset < sector.share.at ||
          place.offset + static_cast<int>(matchers_[place.form].length()) >
              sector.share.at + sector.share.length) {
        continue;  // in the record, outside what the file takes of it
      }
      place.file = sector.row->name;
      place.inFile = sector.share.from + place.offset - sector.share.at;
    }
    if (crossing.empty()) return;
    result->places.insert(result->places.end(), crossing.begin(), crossing.end());
    std::sort(result->places.begin() + static_cast<std::ptrdiff_t>(first), result->places.end(),
              [](const FoundPlace& a, const FoundPlace& b) {
                return std::make_tuple(a.track, a.imageOffset, a.form, a.crosses) <
                       std::make_tuple(b.track, b.imageOffset, b.form, b.crosses);
              });
  }

  // Matches of form `f` in the file `read` holds that start in one sector
  // and end in a later one, each found at the boundary after its start.
  void FindCrossing(int disk, const FileRead& read, std::size_t f,
                    std::vector<FoundPlace>* crossing) {
    const auto length = static_cast<std::size_t>(matchers_[f].length());
    const auto size = read.bytes.size();
    const auto sectorBytes = static_cast<std::size_t>(read.row->layout.SectorBytes());
    // Where the file's bytes stand in their sectors: its first byte at `lead`.
    const auto lead = static_cast<std::size_t>(read.ShareOf(0).at);
    for (std::size_t boundary = sectorBytes - lead; boundary < size; boundary += sectorBytes) {
      const std::size_t from = boundary - std::min<std::size_t>(boundary, std::min(sectorBytes, length - 1));
      const std::size_t to = std::min(size, boundary - 1 + length);
      if (to <= from) continue;
      matchers_[f].Each(read.bytes.data() + from, to - from, [&](std::size_t at) {
        at += from;
        if (at >= boundary) return;
        const auto k = static_cast<int>((at + lead) / sectorBytes);
        const SectorRecordHeader& header = read.matched[static_cast<std::size_t>(k)];
        FoundPlace place;
        place.form = f;
        place.disk = disk;
        place.track = read.Sector(k).track;
        place.record = RecordIndex(place.track, header.dataOffset);
        place.header = header;
        place.offset = static_cast<int>((at + lead) % sectorBytes);
        place.imageOffset = header.dataOffset + place.offset;
        place.file = read.row->name;
        place.inFile = static_cast<int>(at);
        place.crosses = true;
        crossing->push_back(place);
      });
    }
  }

  // The place in the walk of `track` of the record whose data is at
  // `dataOffset`, or -1. Each track is walked once per disk's files, however
  // many matches cross its sectors' boundaries.
  int RecordIndex(int track, std::int64_t dataOffset) {
    auto indexes = recordIndexes_.find(track);
    if (indexes == recordIndexes_.end()) {
      indexes = recordIndexes_.emplace(track, std::unordered_map<std::int64_t, int>()).first;
      const std::vector<TrackRecord> records = ReadTrackRecords(image_, track, Most());
      for (std::size_t k = 0; k < records.size(); ++k) {
        indexes->second.emplace(records[k].header.dataOffset, static_cast<int>(k));  // first wins
      }
    }
    const auto found = indexes->second.find(dataOffset);
    return found == indexes->second.end() ? -1 : found->second;
  }

  // The records a walk lists: all, until the run has listed as many as a
  // report's listings do in full.
  int Most() const {
    return listed_ >= TrackListingCache::kListedInFull ? kCappedListing : kMaxListedRecords;
  }

  D88Image& image_;
  const FileTable& table_;
  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
  std::vector<Matcher> matchers_;
  std::vector<std::vector<std::int64_t>> inImage_;  // by form, in file order
  std::unordered_map<std::int64_t, SearchedWalk> walks_;  // nodes stay put
  // By track, for the files being searched: each record's place in the walk
  // by its data offset.
  std::unordered_map<int, std::unordered_map<std::int64_t, int>> recordIndexes_;
  std::size_t listed_ = 0;
};

}  // namespace

bool ParseSearchText(const std::string& text, std::vector<SearchForm>* forms,
                     std::string* problem) {
  forms->clear();
  if (text.compare(0, sizeof kHexPrefix - 1, kHexPrefix) == 0) {
    SearchForm form{std::string(), "hex"};
    if (!ParseHex(text.substr(sizeof kHexPrefix - 1), &form.bytes)) {
      *problem = "hex: takes pairs of hex digits";
      return false;
    }
    forms->push_back(form);
    return true;
  }
  if (text.empty()) {
    *problem = "the text is empty";
    return false;
  }
  for (std::size_t at = 0; at < text.size();) {
    const bool ascii = static_cast<unsigned char>(text[at]) < 0x80;
    const std::size_t length = ascii ? 1 : Utf8CharacterLength(text, at);
    if (length == 0) {
      *problem = "the text is not valid UTF-8";
      return false;
    }
    at += length;
  }
  std::string sjis, pc88;
  const bool inSjis = EncodeText(text, TextSet::kShiftJis, &sjis);
  const bool inPc88 = EncodeText(text, TextSet::kPc88, &pc88);
  if (inSjis && inPc88 && sjis == pc88) {
    forms->push_back({sjis, "Shift_JIS and 8-bit set"});
  } else {
    if (inSjis) forms->push_back({sjis, "Shift_JIS"});
    if (inPc88) forms->push_back({pc88, "8-bit set"});
  }
  if (forms->empty()) {
    *problem = "neither Shift_JIS nor the 8-bit set can write the text";
    return false;
  }
  return true;
}

FindResult FindInImage(D88Image& image, const FileTable& table,
                       const std::vector<SearchForm>& forms, int onlyDisk) {
  FindResult result;
  ImageSearch search(image, table, forms);
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    if (onlyDisk < 0 || disk == onlyDisk) search.SearchDisk(disk, &result);
  }
  return result;
}
