#include "bytes/find.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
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

// Where a form starts in the image file: a match in a record's data is a
// start within it, whichever tracks lead there. Kept as a sorted list while
// that is the smaller, else as one bit per byte, so that they take at most
// an eighth of the image whatever the count.
class Starts {
 public:
  Starts(const Matcher& matcher, const unsigned char* data, std::size_t size) {
    const std::size_t mostListed = size / 32;  // 4 bytes each: an eighth of the image
    matcher.Each(data, size, [&](std::size_t at) {
      if (!bits_.empty()) {
        bits_[at / 64] |= std::uint64_t{1} << (at % 64);
        return;
      }
      list_.push_back(at);
      if (list_.size() <= mostListed) return;
      bits_.assign((size + 63) / 64, 0);
      for (const std::size_t listed : list_) bits_[listed / 64] |= std::uint64_t{1} << (listed % 64);
      list_.clear();
      list_.shrink_to_fit();
    });
  }

  // The starts in [from, to].
  std::size_t Count(std::int64_t from, std::int64_t to) const {
    if (from < 0 || to < from) return 0;
    if (bits_.empty()) {
      const auto range = Listed(from, to);
      return static_cast<std::size_t>(range.second - range.first);
    }
    std::size_t count = 0;
    Words(from, to, [&](std::size_t, std::uint64_t bits) {
      count += static_cast<std::size_t>(__builtin_popcountll(bits));
    });
    return count;
  }

  // Calls found(at) for each start in [from, to], in order.
  template <typename Found>
  void Each(std::int64_t from, std::int64_t to, Found found) const {
    if (from < 0 || to < from) return;
    if (bits_.empty()) {
      const auto range = Listed(from, to);
      for (auto at = range.first; at != range.second; ++at) found(static_cast<std::int64_t>(*at));
      return;
    }
    Words(from, to, [&](std::size_t word, std::uint64_t bits) {
      while (bits != 0) {
        const auto bit = static_cast<std::size_t>(__builtin_ctzll(bits));
        found(static_cast<std::int64_t>(word * 64 + bit));
        bits &= bits - 1;
      }
    });
  }

 private:
  using Listed_ = std::vector<std::size_t>::const_iterator;
  std::pair<Listed_, Listed_> Listed(std::int64_t from, std::int64_t to) const {
    const auto first = std::lower_bound(list_.begin(), list_.end(), static_cast<std::size_t>(from));
    return {first, std::upper_bound(first, list_.end(), static_cast<std::size_t>(to))};
  }

  // Calls each(word, bits) with the bits of [from, to] in each word.
  template <typename Bits>
  void Words(std::int64_t from, std::int64_t to, Bits each) const {
    const auto first = static_cast<std::size_t>(from);
    const auto last = static_cast<std::size_t>(to);
    for (std::size_t word = first / 64; word <= last / 64 && word < bits_.size(); ++word) {
      std::uint64_t bits = bits_[word];
      if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
      if (word == last / 64 && last % 64 != 63) bits &= (std::uint64_t{1} << (last % 64 + 1)) - 1;
      if (bits != 0) each(word, bits);
    }
  }

  std::vector<std::size_t> list_;    // in file order, while the smaller
  std::vector<std::uint64_t> bits_;  // else one bit per byte
};

class ImageSearch {
 public:
  ImageSearch(D88Image& image, const FileTable& table, const std::vector<SearchForm>& forms,
              std::size_t listMost, const std::function<void(const FoundPlace&)>& list)
      : image_(image), table_(table), listMost_(listMost), list_(list) {
    image.GetImageBytes(&data_, &size_);
    for (const SearchForm& form : forms) matchers_.emplace_back(form.bytes);
    // One pass over the whole file per form.
    for (const Matcher& matcher : matchers_) {
      starts_.emplace_back(matcher, data_, static_cast<std::size_t>(size_));
    }
  }

  const FindSummary& summary() const { return summary_; }

  void SearchDisk(int disk) {
    if (!image_.SelectDisk(disk)) return;
    files_.clear();
    crossing_.clear();
    const DiskFiles* files = RecogniseSelectedDisk(image_, table_);
    if (files != nullptr && !files->files.empty()) ReadFiles(disk, *files);
    for (int track = 0; track < D88Image::kMaxTracks; ++track) SearchTrack(disk, track);
  }

 private:
  // A sector a file of the disk is read from: the place in the image of the
  // bytes the read took from it, how many, and which of the file's bytes.
  struct FileSector {
    std::int64_t dataOffset;
    int length;
    std::size_t order;  // the files' order: the first file that reads a sector names it
    const DiskFile* row;
    int from;  // the file's byte at dataOffset
  };

  // Lists or counts one place.
  void Found(FoundPlace& place) {
    ++summary_.found;
    if (summary_.listed >= listMost_) return;
    if (place.file.empty()) NameFile(&place);
    ++summary_.listed;
    list_(place);
  }

  // The records of `track`, each with its matches and the file matches that
  // start in it and cross into a later sector, in walk order.
  void SearchTrack(int disk, int track) {
    bool capped = false;
    const std::vector<ListedRecord> records = ReadTrackRecords(image_, track, Most(), &capped);
    listed_ += records.size();
    if (capped) summary_.capped.emplace_back(disk, track);
    std::vector<FoundPlace> inRecord;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const ListedRecord& record = records[k];
      const std::int64_t data = record.header.dataOffset;
      const auto crossing = crossing_.find({track, data});
      if (summary_.listed >= listMost_) {
        // Past the listing, only counted.
        for (std::size_t f = 0; f < matchers_.size(); ++f) {
          summary_.found += starts_[f].Count(
              data, data + record.held - static_cast<std::int64_t>(matchers_[f].length()));
        }
        if (crossing != crossing_.end()) {
          summary_.found += crossing->second.size();
          crossing_.erase(crossing);
        }
        continue;
      }
      inRecord.clear();
      for (std::size_t f = 0; f < matchers_.size(); ++f) {
        const std::int64_t lastStart =
            data + record.held - static_cast<std::int64_t>(matchers_[f].length());
        starts_[f].Each(data, lastStart, [&](std::int64_t at) {
          FoundPlace place;
          place.form = f;
          place.disk = disk;
          place.track = track;
          place.record = static_cast<int>(k);
          place.header = record.header;
          place.offset = static_cast<int>(at - data);
          place.imageOffset = at;
          inRecord.push_back(place);
        });
      }
      if (crossing != crossing_.end()) {
        for (FoundPlace& place : crossing->second) {
          place.record = static_cast<int>(k);
          inRecord.push_back(place);
        }
        crossing_.erase(crossing);
      }
      std::sort(inRecord.begin(), inRecord.end(), [](const FoundPlace& a, const FoundPlace& b) {
        return std::tie(a.offset, a.form, a.crosses) < std::tie(b.offset, b.form, b.crosses);
      });
      for (FoundPlace& place : inRecord) Found(place);
    }
    // Crossings in records past what the track's walk listed.
    for (auto it = crossing_.begin(); it != crossing_.end() && it->first.first <= track;) {
      if (it->first.first == track) {
        for (FoundPlace& place : it->second) Found(place);
        it = crossing_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The files of the selected disk: the sectors each is read from, to name
  // the places in them, and the matches that run across two of a file's
  // sectors, found by searching around each boundary between them.
  void ReadFiles(int disk, const DiskFiles& files) {
    std::size_t order = 0;
    for (const DiskFile& file : files.files) {
      const FileRead read = ReadDiskFile(image_, file);
      for (int k = 0; k < static_cast<int>(read.matched.size()); ++k) {
        const FileRead::Share share = read.ShareOf(k);
        files_.push_back({read.matched[static_cast<std::size_t>(k)].dataOffset + share.at,
                          share.length, order++, &file, share.from});
      }
      for (std::size_t f = 0; f < matchers_.size(); ++f) FindCrossing(disk, read, f);
    }
    std::sort(files_.begin(), files_.end(), [](const FileSector& a, const FileSector& b) {
      return std::tie(a.dataOffset, a.order) < std::tie(b.dataOffset, b.order);
    });
    longestSector_ = 0;
    for (const FileSector& sector : files_) longestSector_ = std::max(longestSector_, sector.length);
  }

  // Names the file whose bytes hold the whole of `place`, wherever the walk
  // that found it came from: a sector's bytes are the file's whichever track
  // leads to them.
  void NameFile(FoundPlace* place) const {
    const std::int64_t from = place->imageOffset;
    const std::int64_t to = from + static_cast<std::int64_t>(matchers_[place->form].length());
    const FileSector* best = nullptr;
    auto it = std::upper_bound(files_.begin(), files_.end(), from,
                               [](std::int64_t at, const FileSector& s) { return at < s.dataOffset; });
    // Sectors that start at most a sector's length before the match.
    while (it != files_.begin()) {
      --it;
      if (from - it->dataOffset >= longestSector_) break;
      if (to <= it->dataOffset + it->length && (best == nullptr || it->order < best->order)) {
        best = &*it;
      }
    }
    if (best == nullptr) return;
    place->file = best->row->name;
    place->inFile = best->from + static_cast<int>(from - best->dataOffset);
  }

  // Matches of form `f` in the file `read` holds that start in one sector
  // and end in a later one, each found at the boundary after its start, kept
  // by the record they start in until its track is searched.
  void FindCrossing(int disk, const FileRead& read, std::size_t f) {
    const auto length = static_cast<std::size_t>(matchers_[f].length());
    const auto size = read.bytes.size();
    const auto sectorBytes = static_cast<std::size_t>(read.row->layout.SectorBytes());
    // Where the file's bytes stand in their sectors: its first byte at `lead`.
    const auto lead = static_cast<std::size_t>(read.ShareOf(0).at);
    for (std::size_t boundary = sectorBytes - lead; boundary < size; boundary += sectorBytes) {
      const std::size_t from =
          boundary - std::min<std::size_t>(boundary, std::min(sectorBytes, length - 1));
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
        place.header = header;
        place.offset = static_cast<int>((at + lead) % sectorBytes);
        place.imageOffset = header.dataOffset + place.offset;
        place.file = read.row->name;
        place.inFile = static_cast<int>(at);
        place.crosses = true;
        crossing_[{place.track, header.dataOffset}].push_back(place);
      });
    }
  }

  // The records a walk lists: all, until the run has listed as many as a
  // report's listings do in full, as TrackListingCache counts them; the
  // walks are not kept, so that what the search holds stays small.
  int Most() const {
    return listed_ >= TrackListingCache::kListedInFull ? kCappedListing : kMaxListedRecords;
  }

  D88Image& image_;
  const FileTable& table_;
  const std::size_t listMost_;
  const std::function<void(const FoundPlace&)>& list_;
  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
  std::vector<Matcher> matchers_;
  std::vector<Starts> starts_;  // by form
  std::size_t listed_ = 0;        // records the run's walks listed
  // The selected disk's file sectors by data offset, and their longest.
  std::vector<FileSector> files_;
  int longestSector_ = 0;
  // The selected disk's crossing matches by (track, data offset) of the
  // record they start in: at most the files' bytes, per form.
  std::map<std::pair<int, std::int64_t>, std::vector<FoundPlace>> crossing_;
  FindSummary summary_;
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

FindSummary FindInImage(D88Image& image, const FileTable& table,
                        const std::vector<SearchForm>& forms, int onlyDisk, std::size_t listMost,
                        const std::function<void(const FoundPlace&)>& place) {
  ImageSearch search(image, table, forms, listMost, place);
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    if (onlyDisk < 0 || disk == onlyDisk) search.SearchDisk(disk);
  }
  return search.summary();
}
