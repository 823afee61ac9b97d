#include "bytes/find.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "bytes/text_sets.h"
#include "bytes/track_records.h"
#include "d88/d88_image.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/recognition.h"
#include "usertext/shown_text.h"

namespace {

constexpr char kHexPrefix[] = "hex:";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(const std::string& digits, std::string* bytes) {
  if (digits.empty() || digits.size() % 2 != 0) return false;
  bytes->clear();
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<char>(high << 4 | low));
  }
  return true;
}

// Every start of `pattern` in `data`, overlapping ones too, to `found`.
class Matcher {
 public:
  explicit Matcher(const std::string& pattern)
      : pattern_(reinterpret_cast<const unsigned char*>(pattern.data())),
        length_(pattern.size()),
        searcher_(pattern_, pattern_ + length_) {}

  std::size_t length() const { return length_; }

  template <typename Found>
  void Each(const unsigned char* data, std::size_t size, Found found) const {
    const unsigned char* end = data + size;
    for (const unsigned char* at = data;;) {
      at = std::search(at, end, searcher_);
      if (at == end) return;
      found(static_cast<std::size_t>(at - data));
      ++at;
    }
  }

 private:
  const unsigned char* pattern_;
  std::size_t length_;
  std::boyer_moore_horspool_searcher<const unsigned char*> searcher_;
};

// A walk from one track start and where each form matches in its records:
// the same whichever disk and track lead there.
struct SearchedWalk {
  std::vector<TrackRecord> records;
  bool capped = false;
  struct Match {
    std::size_t form;
    int record;
    int offset;
  };
  std::vector<Match> matches;  // by record, offset, form
};

class ImageSearch {
 public:
  ImageSearch(D88Image& image, const std::vector<SearchForm>& forms) : image_(image) {
    image.GetImageBytes(&data_, &size_);
    for (const SearchForm& form : forms) matchers_.emplace_back(form.bytes);
  }

  void SearchDisk(int disk, FindResult* result) {
    if (!image_.SelectDisk(disk)) return;
    const std::size_t first = result->places.size();
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      const SearchedWalk* walk = Walk(track);
      if (walk == nullptr) continue;
      if (walk->capped) result->capped.emplace_back(disk, track);
      for (const SearchedWalk::Match& match : walk->matches) {
        const TrackRecord& record = walk->records[static_cast<std::size_t>(match.record)];
        FoundPlace place;
        place.form = match.form;
        place.disk = disk;
        place.track = track;
        place.record = match.record;
        place.header = record.header;
        place.offset = match.offset;
        place.imageOffset = record.header.dataOffset + match.offset;
        result->places.push_back(place);
      }
    }
    if (IdentifySelectedDisk(image_) == DiskKind::kDiskA) {
      SearchFiles(disk, first, result);
    }
  }

 private:
  const SearchedWalk* Walk(int track) {
    const std::int64_t start = image_.GetTrackStart(track);
    if (start < 0) return nullptr;
    auto found = walks_.find(start);
    if (found != walks_.end()) return found->second.get();
    auto walk = std::make_unique<SearchedWalk>();
    const int most = listed_ >= kListedInFull ? kCappedRecords : D88Image::kMaxWalkRecords;
    walk->records = ReadTrackRecords(image_, track, most, &walk->capped);
    listed_ += walk->records.size();
    for (std::size_t k = 0; k < walk->records.size(); ++k) {
      const TrackRecord& record = walk->records[k];
      const unsigned char* bytes = data_ + record.header.dataOffset;
      const std::size_t held = static_cast<std::size_t>(record.held);
      const std::size_t before = walk->matches.size();
      for (std::size_t f = 0; f < matchers_.size(); ++f) {
        matchers_[f].Each(bytes, held, [&](std::size_t at) {
          walk->matches.push_back({f, static_cast<int>(k), static_cast<int>(at)});
        });
      }
      std::sort(walk->matches.begin() + static_cast<std::ptrdiff_t>(before), walk->matches.end(),
                [](const SearchedWalk::Match& a, const SearchedWalk::Match& b) {
                  return std::tie(a.offset, a.form) < std::tie(b.offset, b.form);
                });
    }
    return walks_.emplace(start, std::move(walk)).first->second.get();
  }

  // The five files of the selected disk, a Disk A: a match inside one sector
  // is a place the record search found, now named with the file; one that
  // runs across sectors is found here alone. Places from `first` on are the
  // disk's.
  void SearchFiles(int disk, std::size_t first, FindResult* result) {
    // The disk's places by (track, image offset, form).
    std::map<std::tuple<int, std::int64_t, std::size_t>, std::size_t> byPlace;
    for (std::size_t i = first; i < result->places.size(); ++i) {
      const FoundPlace& place = result->places[i];
      byPlace.emplace(std::make_tuple(place.track, place.imageOffset, place.form), i);
    }
    std::vector<FoundPlace> crossing;
    for (const CutEntry* row = kCutTable; row->size > 0; ++row) {
      const CutRowRead read = ReadCutRow(image_, *row);
      for (std::size_t f = 0; f < matchers_.size(); ++f) {
        matchers_[f].Each(read.bytes.data(), read.bytes.size(), [&](std::size_t at) {
          const auto k = static_cast<int>(at / kCutSectorBytes);
          const auto inSector = static_cast<int>(at % kCutSectorBytes);
          const SectorRecordHeader& header = read.matched[static_cast<std::size_t>(k)];
          const int track = read.Sector(k).track;
          const std::int64_t imageOffset = header.dataOffset + inSector;
          const bool crosses = inSector + matchers_[f].length() > kCutSectorBytes;
          const auto known = byPlace.find(std::make_tuple(track, imageOffset, f));
          FoundPlace* place = nullptr;
          if (!crosses && known != byPlace.end()) {
            place = &result->places[known->second];
          } else {
            crossing.emplace_back();
            place = &crossing.back();
            place->form = f;
            place->disk = disk;
            place->track = track;
            place->record = RecordIndex(track, header.dataOffset);
            place->header = header;
            place->offset = inSector;
            place->imageOffset = imageOffset;
          }
          place->file = row->name;
          place->inFile = static_cast<int>(at);
          place->crosses = crosses;
        });
      }
    }
    result->places.insert(result->places.end(), crossing.begin(), crossing.end());
    std::sort(result->places.begin() + static_cast<std::ptrdiff_t>(first), result->places.end(),
              [](const FoundPlace& a, const FoundPlace& b) {
                return std::make_tuple(a.track, a.imageOffset, a.form, a.crosses) <
                       std::make_tuple(b.track, b.imageOffset, b.form, b.crosses);
              });
  }

  // The place in the walk of `track` of the record whose data is at
  // `dataOffset`, or -1.
  int RecordIndex(int track, std::int64_t dataOffset) {
    const SearchedWalk* walk = Walk(track);
    if (walk == nullptr) return -1;
    for (std::size_t k = 0; k < walk->records.size(); ++k) {
      if (walk->records[k].header.dataOffset == dataOffset) return static_cast<int>(k);
    }
    return -1;
  }

  static constexpr std::size_t kListedInFull =
      std::size_t{D88Image::kMaxDisks} * D88Image::kMaxTracks * kCappedRecords;

  D88Image& image_;
  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
  std::vector<Matcher> matchers_;
  std::map<std::int64_t, std::unique_ptr<SearchedWalk>> walks_;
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

FindResult FindInImage(D88Image& image, const std::vector<SearchForm>& forms, int onlyDisk) {
  FindResult result;
  ImageSearch search(image, forms);
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    if (onlyDisk < 0 || disk == onlyDisk) search.SearchDisk(disk, &result);
  }
  return result;
}
