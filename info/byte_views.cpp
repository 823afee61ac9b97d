#include "byte_views.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "bytes/hexdump.h"
#include "bytes/track_records.h"
#include "d88/d88_image.h"
#include "gamedisk/game_table.h"
#include "diskfiles/recognise.h"
#include "diskfiles/sector_address.h"
#include "diskfiles/sector_marks.h"
#include "json_output.h"
#include "n88/fault_text.h"
#include "report/cut_rows.h"
#include "report/json_bytes.h"
#include "report/sector_probe.h"
#include "report/text.h"
#include "report/track_listing.h"
#include "track_report.h"
#include "usertext/option_parser.h"
#include "version.h"

namespace {

// A decimal number within 0 to `most`, or '*' for -1 when `any`.
bool ParseField(const std::string& text, int most, bool any, int* value) {
  if (any && text == "*") {
    *value = -1;
    return true;
  }
  // At most nine digits are let through, so the value fits an int (999999999 is below 2^31) and
  // atoi cannot overflow. Signs and blanks are refused as non-digits.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *value = std::atoi(text.c_str());
  return *value <= most;
}

// One dumped block: a record's data or a cut file's bytes.
struct Block {
  // `data` is borrowed: a record's points into the image, a cut file's into the read that made it.
  // A block must therefore be used up inside emit. For a record, `facts` is filled only when JSON
  // is wanted.
  std::string heading;
  Json facts;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// The records a run has dumped, by the file offset of their header, with
// the disk, track and place in its walk they were dumped under: a record reached again (a
// walk that merges with one shown) is named, not dumped again, so that a
// run's output is bounded by the image's size. Open addressing over one
// array of packed entries: 16 bytes a record at most.
class ShownRecords {
 public:
  struct Origin {
    int disk;
    int track;
    int record;  // from 0
  };

  // Where the record at `offset` was shown; false when it was not.
  bool Find(std::int64_t offset, Origin* origin) const {
    if (slots_.empty()) return false;
    for (std::size_t at = Slot(offset);; at = (at + 1) & (slots_.size() - 1)) {
      const std::uint64_t entry = slots_[at];
      if (entry == 0) return false;
      if (static_cast<std::int64_t>(entry >> kInfoBits) == offset + 1) {
        *origin = {static_cast<int>(entry >> 24 & 0xff), static_cast<int>(entry >> 16 & 0xff),
                   static_cast<int>(entry & 0xffff)};
        return true;
      }
    }
  }

  // Notes the record at `offset` (below 2^32, as the reader's image size
  // is) shown now under `origin`.
  void Add(std::int64_t offset, const Origin& origin) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Put(static_cast<std::uint64_t>(offset + 1) << kInfoBits |
        static_cast<std::uint64_t>(origin.disk & 0xff) << 24 |
        static_cast<std::uint64_t>(origin.track & 0xff) << 16 |
        static_cast<std::uint64_t>(origin.record & 0xffff));
    ++count_;
  }

 private:
  static constexpr int kInfoBits = 32;

  std::size_t Slot(std::int64_t offset) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(offset) * 0x9E3779B97F4A7C15u) >>
                                    32) &
           (slots_.size() - 1);
  }
  void Put(std::uint64_t entry) {
    std::size_t at = Slot(static_cast<std::int64_t>(entry >> kInfoBits) - 1);
    while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = entry;
  }
  void Grow() {
    std::vector<std::uint64_t> old(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    old.swap(slots_);
    for (const std::uint64_t entry : old) {
      if (entry != 0) Put(entry);
    }
  }

  std::vector<std::uint64_t> slots_;  // 0: free
  std::size_t count_ = 0;
};

// The view's output, handed on in pieces of about 64 KiB from one buffer: a
// dump of every track of a crafted image can run to gigabytes, and a small
// buffer reused costs no fresh memory.
class Output {
 public:
  // Keeps a reference to `write`, so the function must outlive this object.
  explicit Output(const std::function<bool(const std::string&)>& write) : write_(write) {
    text_.reserve(2 * kPiece);
  }
  std::string& text() { return text_; }
  void Flush(bool always = false) {
    // Without `always`, text waits until a full piece has gathered: 65535 bytes stay, 65536 go
    // out. The last piece is usually shorter, so the end of the output needs a call with `always`.
    if (!always && text_.size() < kPiece) return;
    // A failure is kept for written() and never reset, though later pieces are still tried. The
    // buffer is emptied either way, so it does not grow after a failure.
    if (!text_.empty() && !write_(text_)) written_ = false;
    text_.clear();
  }
  bool written() const { return written_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;
  const std::function<bool(const std::string&)>& write_;
  std::string text_;
  bool written_ = true;
};

class Dumper {
 public:
  Dumper(D88Image& image, const ByteViewOptions& options) : image_(image), options_(options) {
    image.GetImageBytes(&data_, &size_);
  }

  struct Outcome {
    std::string missing;  // why nothing could be shown, or empty when a block was
    std::string note;     // tracks dumped only as far as the listing's cap
  };

  // Hands each block of `target` to emit(block) as it is made.
  Outcome Run(const DumpTarget& target, const std::function<void(const Block&)>& emit) {
    // The pointer refers to the caller's function and is good only until Run returns.
    emit_ = &emit;
    missing_.clear();
    note_.clear();
    if (target.file != nullptr) {
      DumpFile(target);
    } else {
      DumpRecords(target);
    }
    return {missing_, note_};
  }

 private:
  // The target's own disk goes before the option's, and with neither, disk 0 is taken. This serves
  // records only; DumpFile looks for a Disk A instead of falling back to 0.
  int DiskOf(const DumpTarget& target) const {
    if (target.disk >= 0) return target.disk;
    return options_.disk >= 0 ? options_.disk : 0;
  }

  // Selects `disk`; false with the reason in missing_.
  bool Select(int disk) {
    if (disk >= image_.GetDiskCount()) {
      missing_ = NoDiskText(disk, image_.GetDiskCount(), image_.HasMoreDisks());
      return false;
    }
    if (!image_.SelectDisk(disk)) {
      missing_ = Format("disk %d: its header cannot be read", disk);
      return false;
    }
    return true;
  }

  void DumpRecords(const DumpTarget& target) {
    const int disk = DiskOf(target);
    if (!Select(disk)) return;
    bool shown = false;
    std::vector<int> capped;
    const int first = target.track < 0 ? 0 : target.track;
    const int last = target.track < 0 ? D88Image::kMaxTracks - 1 : target.track;
    for (int track = first; track <= last; ++track) {
      if (image_.GetTrackStart(track) < 0) continue;
      // As far as the report's listing of the track goes: past a crafted
      // image's worth of records, each track only to its 256th.
      const std::shared_ptr<const TrackListing> listing = listings_.Get(image_, track);
      const std::vector<ListedRecord> records = TrackRecordsOf(image_, track, *listing);
      // How many records of the track carry each ID, and have so far.
      std::unordered_map<std::uint32_t, std::pair<std::size_t, std::size_t>> ids;
      const auto packedId = [](const SectorRecordHeader& h) {
        return static_cast<std::uint32_t>(h.c << 24 | h.h << 16 | h.r << 8 | h.n);
      };
      for (const ListedRecord& record : records) ++ids[packedId(record.header)].second;
      // A run of records shown before is named in one block, from its first.
      std::size_t sameFrom = 0, sameTo = 0;  // records [sameFrom, sameTo) of the run
      ShownRecords::Origin sameAs{};
      const auto endRun = [&] {
        if (sameTo == sameFrom) return;
        (*emit_)(SameBlock(disk, track, records, sameFrom, sameTo - 1, target.r, sameAs));
        sameFrom = sameTo;
      };
      for (std::size_t k = 0; k < records.size(); ++k) {
        auto& seen = ids[packedId(records[k].header)];
        const std::size_t before = seen.first++;
        if (target.r >= 0 && records[k].header.r != target.r) continue;
        shown = true;
        const std::int64_t at = records[k].header.dataOffset - D88Image::kRecordHeaderSize;
        ShownRecords::Origin origin{};
        if (shownRecords_.Find(at, &origin)) {
          // The run goes on while the records follow one another where they
          // were shown.
          const bool goesOn = sameTo > sameFrom && origin.disk == sameAs.disk &&
                              origin.track == sameAs.track &&
                              origin.record - sameAs.record == static_cast<int>(k - sameFrom);
          if (!goesOn) {
            endRun();
            sameFrom = k;
            sameAs = origin;
          }
          sameTo = k + 1;
          continue;
        }
        endRun();
        sameFrom = sameTo = k + 1;
        shownRecords_.Add(at, {disk, track, static_cast<int>(k)});
        (*emit_)(RecordBlock(disk, track, records, k, WhichOfItsIdText(before, seen.second)));
      }
      endRun();
      if (listing->end == WalkEnd::kCapped) capped.push_back(track);
    }
    if (!capped.empty()) {
      ItemList tracks;
      tracks.AddRanges(capped);
      note_ = Format("disk %d tracks ", disk) + tracks.Joined() + " " + CappedListingText();
    }
    if (shown) return;
    if (target.track >= 0 && image_.GetTrackStart(target.track) < 0) {
      const std::string why = WhyTrackIsAbsent(image_, target.track);
      missing_ = Format("disk %d track %d: ", disk, target.track) +
                      (why.empty() ? "not in the disk's track table" : why);
    } else if (target.r >= 0) {
      missing_ = target.track >= 0 ? Format("disk %d track %d: no record carries R %d", disk,
                                            target.track, target.r)
                                     : Format("disk %d: no record carries R %d", disk, target.r);
    } else {
      missing_ = target.track >= 0 ? Format("disk %d track %d: no record", disk, target.track)
                                   : Format("disk %d: no track", disk);
    }
  }

  Block RecordBlock(int disk, int track, const std::vector<ListedRecord>& records, std::size_t k,
                    const std::string& which) {
    const ListedRecord& record = records[k];
    const SectorRecordHeader& h = record.header;
    Block block;
    block.data = data_ + h.dataOffset;
    block.size = static_cast<std::size_t>(record.held);
    std::string heading =
        Format("disk %d %s N %d, record %zu of %zu%s: %d bytes, %s", disk,
               SectorAddressText({track, h.c, h.h, h.r}).c_str(), h.n, k + 1, records.size(),
               which.c_str(), h.dataLength, StatusText(h.status).c_str());
    if (h.deleted != 0) heading += ", " + DeletedMarkText(h.deleted);
    if (h.n <= 8 && h.dataLength != 128 << h.n) {
      heading += Format(", %s the %d bytes N %d gives",
                        h.dataLength < 128 << h.n ? "short of" : "more than", 128 << h.n, h.n);
    }
    if (record.held < h.dataLength) {
      heading += Format(", the file ends after %d of them", record.held);
    }
    block.heading = heading;
    if (!options_.json) return block;
    block.facts = Json{{"kind", "record"},
                       {"disk", disk},
                       {"track", track},
                       {"record", k},
                       {"records", records.size()},
                       {"c", h.c},
                       {"h", h.h},
                       {"r", h.r},
                       {"n", h.n},
                       {"density", h.density},
                       {"deleted", h.deleted},
                       {"status", h.status},
                       {"status_text", StatusText(h.status)},
                       {"data_length", h.dataLength},
                       {"held", record.held},
                       {"data_offset", h.dataOffset}};
    return block;
  }

  // Records `first` to `last` of a track (those with R `r` among them, when
  // it is 0 or more), shown above from `origin` on.
  Block SameBlock(int disk, int track, const std::vector<ListedRecord>& records, std::size_t first,
                  std::size_t last, int r, const ShownRecords::Origin& origin) const {
    const SectorRecordHeader& h = records[first].header;
    std::string as = origin.disk == disk ? std::string() : Format("disk %d ", origin.disk);
    as += Format("track %d", origin.track);
    Block block;
    if (first == last) {
      as += Format(" R %d", h.r);
      block.heading = Format("disk %d %s N %d, record %zu of %zu: the same record as %s, shown "
                             "above",
                             disk, SectorAddressText({track, h.c, h.h, h.r}).c_str(), h.n,
                             first + 1, records.size(), as.c_str());
    } else {
      block.heading = Format("disk %d track %d records %zu to %zu of %zu%s: the same records as "
                             "%s record %d (R %d) and those after it, shown above",
                             disk, track, first + 1, last + 1, records.size(),
                             r >= 0 ? Format(" with R %d", r).c_str() : "", as.c_str(),
                             origin.record + 1, h.r);
    }
    if (!options_.json) return block;
    block.facts = Json{{"kind", "same"},
                       {"disk", disk},
                       {"track", track},
                       {"record", first},
                       {"last_record", last},
                       {"records", records.size()},
                       {"same_as", Json{{"disk", origin.disk}, {"track", origin.track},
                                        {"record", origin.record}}}};
    return block;
  }

  // Whether the selected disk is of the kind `files`, the first of the
  // table's disks whose match it holds.
  bool IsOfKind(const DiskFiles& files) {
    const FileTable& table = options_.table != nullptr ? *options_.table : GameTable();
    return RecogniseSelectedDisk(image_, table) == &files;
  }

  void DumpFile(const DumpTarget& target) {
    const DiskFiles& files = *target.files;
    const FilesOfDisk* own = target.fileSystem.get();
    int disk = target.disk >= 0 ? target.disk : options_.disk;
    if (own == nullptr && disk < 0) {
      std::vector<int> ofKind;
      for (int i = 0; i < image_.GetDiskCount(); ++i) {
        if (image_.SelectDisk(i) && IsOfKind(files)) ofKind.push_back(i);
      }
      if (ofKind.size() != 1) {
        missing_ = ofKind.empty() ? "no disk of the image is a " + files.name
                                  : Format("%zu disks are %s: name one as DISK:%s or with "
                                           "--disk N",
                                           ofKind.size(), files.name.c_str(),
                                           target.file->name.c_str());
        return;
      }
      disk = ofKind[0];
    }
    if (!Select(disk)) return;
    if (own == nullptr && !IsOfKind(files)) {
      missing_ = Format("disk %d is not a %s", disk, files.name.c_str());
      return;
    }
    // The rows' reads in the report's words: where and why one stops.
    Listings listings(D88Image::kMaxTracks);
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      listings[static_cast<std::size_t>(track)] = listings_.Get(image_, track);
    }
    // d88cut cuts only the game's files; a table's are read as d88get reads
    // them, a file system's too.
    const bool game =
        own == nullptr && (options_.table == nullptr || options_.table == &GameTable());
    const N88File* entry = own != nullptr ? own->EntryOf(*target.file) : nullptr;
    // Why a file system's file is not whole: said, its bytes shown as far as
    // its chain goes, as d88ls lists it.
    const std::string notWhole = entry != nullptr && !entry->whole
                                     ? "its chain is not whole: " + N88WhyNotWhole(own->fs, *entry)
                                     : std::string();
    for (CutRowReport& row : ReadCutRows(image_, files, listings)) {
      if (row.read.row != target.file) continue;
      const FileRead& read = row.read;
      std::string heading = Format("disk %d %s: ", disk, target.file->name.c_str());
      heading += read.length == target.file->size
                     ? Format("%d bytes", read.length)
                     : Format("%d of %d bytes", read.length, target.file->size);
      heading += game ? " as d88cut cuts it, from "
                 : own != nullptr ? " as its file system reads it, from "
                                  : " as the table reads it, from ";
      heading += SectorAddressText(target.file->Start());
      if (read.stops()) heading += "; " + StopText(row);
      if (!notWhole.empty()) heading += "; " + notWhole;
      if (!row.markedText.empty()) heading += "; " + row.markedText;
      if (read.length == 0 && (read.stops() || !notWhole.empty())) {
        missing_ = Format("disk %d %s: %s; ", disk, target.file->name.c_str(),
                          game ? "d88cut writes no file" : "none of its bytes read") +
                   (read.stops() ? StopText(row) : notWhole);
        return;
      }
      Block block;
      block.heading = heading;
      block.data = read.bytes.data();
      block.size = read.bytes.size();
      block.facts = Json{{"kind", "file"},
                         {"disk", disk},
                         {"name", target.file->name},
                         {"size", target.file->size},
                         {"length", read.length},
                         {"stop", read.stops() ? Json(StopText(row)) : Json()}};
      if (entry != nullptr) block.facts["whole"] = entry->whole;
      (*emit_)(block);
    }
  }

  D88Image& image_;
  const ByteViewOptions& options_;
  TrackListingCache listings_;
  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
  const std::function<void(const Block&)>* emit_ = nullptr;
  std::string missing_;
  std::string note_;
  ShownRecords shownRecords_;
};

// Lists the byte forms searched for, with a leading blank so that it can follow the quoted text
// directly: the first after "as", the others after "or".
std::string FormsText(const FindText& find) {
  std::string out;
  for (std::size_t i = 0; i < find.forms.size(); ++i) {
    const SearchForm& form = find.forms[i];
    out += (i == 0 ? " as " : " or ") + form.how + " " + HexDigits(form.bytes);
  }
  return out;
}

// A place as the listing names it: "disk 0 track 67 R 16 (C 33 H 1)
// record 16, +0x0fd: PROG2 +0x0bfd, runs on into the next sector".
std::string PlaceText(const FindText& find, const FoundPlace& place) {
  const SectorRecordHeader& h = place.header;
  std::string out = Format("disk %d ", place.disk) + SectorAddressText({place.track, h.c, h.h, h.r});
  // Record numbers are shown from 1. A negative one means the place has none, and the words are
  // left out.
  if (place.record >= 0) out += Format(" record %d", place.record + 1);
  out += Format(", +0x%04x", place.offset);
  if (!place.file.empty()) {
    out += Format(": %s +0x%04x", place.file.c_str(), place.inFile);
    if (place.crosses) out += ", runs on into the next sector";
  }
  // Which form matched is said only when there was more than one to choose from. place.form is an
  // index into find.forms.
  if (find.forms.size() > 1) out += " (" + find.forms[place.form].how + ")";
  return out;
}

std::string CappedText(const FindSummary& summary) {
  ItemList tracks;
  for (const auto& capped : summary.capped) {
    tracks.Add([&] { return Format("disk %d track %d", capped.first, capped.second); });
  }
  return Format("searched only the first %d records of %zu track%s: ", kCappedListing,
                tracks.size(), tracks.size() == 1 ? "" : "s") +
         tracks.Joined();
}

// The last line of a find: how many places, or that the listing stopped.
std::string FoundCountText(const FindSummary& summary) {
  if (summary.listed < summary.found) {
    return Format("the listing stopped after %zu places: %zu more found; d88info lists at most "
                  "%zu places in a run",
                  summary.listed, summary.found - summary.listed, kMostListedPlaces);
  }
  return summary.found == 0   ? std::string("no place")
         : summary.found == 1 ? std::string("1 place")
                              : Format("%zu places", summary.found);
}

Json LinesJson(const Block& block, TextSet set) {
  Json lines = Json::array();
  // The text column is made for the whole block in one call and gives one string per dump line.
  // Its size therefore sets the number of lines, and each hex part is fetched by the same line
  // number.
  const std::vector<std::string> text = TextColumns(block.data, block.size, set);
  for (std::size_t line = 0; line < text.size(); ++line) {
    lines.push_back(Json{{"offset", line * kDumpLineBytes},
                         {"hex", LineHex(block.data, block.size, line, '\0')},
                         {"text", text[line]}});
  }
  return lines;
}

Json PlaceJson(const FindText& find, const FoundPlace& place) {
  const SectorRecordHeader& h = place.header;
  return Json{{"form", place.form},
              {"disk", place.disk},
              {"track", place.track},
              {"record", place.record >= 0 ? Json(place.record) : Json()},
              {"c", h.c},
              {"h", h.h},
              {"r", h.r},
              {"n", h.n},
              {"offset", place.offset},
              {"image_offset", place.imageOffset},
              {"file", place.file.empty() ? Json() : Json(place.file)},
              {"file_offset", place.file.empty() ? Json() : Json(place.inFile)},
              {"crosses", place.crosses},
              {"text", PlaceText(find, place)}};
}

// A find's JSON object up to the first element of its places: the text, its
// forms and why nothing was searched (or null).
std::string FindJsonHead(const FindText& find, const std::string& missing) {
  Json forms = Json::array();
  for (const SearchForm& form : find.forms) {
    forms.push_back(Json{{"how", form.how}, {"hex", HexDigits(form.bytes)}});
  }
  std::string text = Json{{"text", find.given}}.dump(-1, ' ', true);
  text.pop_back();  // its "}"
  text += ",\"forms\":" + forms.dump(-1, ' ', true);
  text += ",\"missing\":" + (missing.empty() ? Json() : Json(missing)).dump(-1, ' ', true);
  return text + ",\"places\":[";
}

// The rest of it, after its places: the count, the capped tracks and the
// stop (or null), in the words of the text's last lines.
std::string FindJsonTail(const FindSummary& summary) {
  Json capped = Json::array();
  for (const auto& track : summary.capped) {
    capped.push_back(Json{{"disk", track.first}, {"track", track.second}});
  }
  const bool stopped = summary.listed < summary.found;
  return "],\"found\":" + std::to_string(summary.found) +
         ",\"listed\":" + std::to_string(summary.listed) +
         ",\"capped\":" + capped.dump(-1, ' ', true) +
         ",\"capped_text\":" +
         (summary.capped.empty() ? Json() : Json(CappedText(summary))).dump(-1, ' ', true) +
         ",\"stopped\":" +
         (stopped ? Json(FoundCountText(summary)) : Json()).dump(-1, ' ', true) + "}";
}

// The JSON document's text up to its dumps' first element: every key before
// "dumps", which comes next to last.
std::string JsonHead(const char* path, TextSet set) {
  Json head;
  head["format"] = kJsonFormat;
  head["program"] = "d88info";
  head["version"] = kD88Version;
  head["image"] = Json{{"path", BytesJson(path)}};
  head["text_set"] = set == TextSet::kShiftJis ? "sjis" : "8bit";
  // "dumps" must be set last and Json must keep the order of insertion, because the end of the
  // text is cut off below.
  head["dumps"] = Json::array();
  std::string text = head.dump(-1, ' ', true);
  // Drops the closing "]}", leaving the text open after "dumps":[ so that ByteViews can append the
  // elements and close the document itself.
  text.resize(text.size() - std::strlen("]}"));
  return text;
}

std::string DumpTakesText(const std::string& given) {
  return "--dump takes [DISK:]TRACK:R, [DISK:]TRACK or [DISK:]NAME of a cut file, not: " + given;
}

// Whether `fields` read as [DISK:]TRACK[:R]; sets the target's numbers.
bool RecordsOf(const std::vector<std::string>& fields, DumpTarget* target) {
  if (fields.size() > 3) return false;
  const std::size_t trackField = fields.size() == 3 ? 1 : 0;
  if (fields.size() == 3 && !ParseField(fields[0], D88Image::kMaxDisks - 1, false, &target->disk)) {
    return false;
  }
  if (!ParseField(fields[trackField], D88Image::kMaxTracks - 1, true, &target->track)) {
    return false;
  }
  return fields.size() < 2 || ParseField(fields.back(), 255, true, &target->r);
}

// The names of the table's files: "A, B" for one disk with files, else
// each such disk's as "Disk A: A, B; Disk C: C".
std::string TableNames(const FileTable& table) {
  std::vector<const DiskFiles*> withFiles;
  for (const DiskFiles& files : table.disks) {
    if (!files.files.empty()) withFiles.push_back(&files);
  }
  if (withFiles.size() == 1) return withFiles[0]->Names();
  std::string text;
  for (const DiskFiles* files : withFiles) {
    if (!text.empty()) text += "; ";
    text += files->name + ": " + files->Names();
  }
  return text.empty() ? std::string("none") : text;
}

}  // namespace

// Numbers out of range are not taken for names.
bool MayNameFileSystemFile(const DumpTarget& target) {
  return !target.name.empty() && target.file == nullptr &&
         target.name.find_first_not_of("+-*0123456789") != std::string::npos;
}

bool ParseDumpTarget(const char* text, DumpTarget* target, std::string* problem) {
  *target = DumpTarget();
  target->given = text;
  std::vector<std::string> fields;
  const std::string given = text;
  for (std::size_t at = 0;;) {
    const std::size_t colon = given.find(':', at);
    fields.push_back(given.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  *problem = DumpTakesText(given);
  // A NAME, maybe: the table read later says whether it names a file.
  if (fields.size() <= 2 && !fields.back().empty() &&
      (fields.size() == 1 ||
       ParseField(fields[0], D88Image::kMaxDisks - 1, false, &target->nameDisk))) {
    target->name = fields.back();
  }
  target->records = RecordsOf(fields, target);
  return target->records || !target->name.empty();
}

bool ResolveDumpTarget(const FileTable& table, DumpTarget* target, std::string* problem) {
  if (!target->name.empty()) {
    for (const DiskFiles& files : table.disks) {
      const DiskFile* file = files.Named(target->name);
      if (file == nullptr) continue;
      target->file = file;
      target->files = &files;
      target->disk = target->nameDisk;
      return true;
    }
  }
  if (target->records) return true;
  *problem = MayNameFileSystemFile(*target) ? "--dump " + target->given +
                                                  ": no such file in the table; its files are " +
                                                  TableNames(table)
                                            : DumpTakesText(target->given);
  return false;
}

bool ResolveFileSystemName(D88Image& image, const FileTable& table, int disk, DumpTarget* target,
                           std::string* problem) {
  if (!MayNameFileSystemFile(*target) || target->records) return false;
  const int given = target->nameDisk >= 0 ? target->nameDisk : disk;
  const int count = image.GetDiskCount();
  if (given >= count) {
    *problem = "--dump " + target->given + ": " + NoDiskText(given, count, image.HasMoreDisks());
    return false;
  }
  int holding = 0;
  int systems = 0;  // disks looked at that hold a file system
  int found = -1;   // the first disk whose file system holds the name, or the last one's
  std::shared_ptr<FilesOfDisk> first;
  for (int i = given >= 0 ? given : 0; i < (given >= 0 ? given + 1 : count); ++i) {
    if (!image.SelectDisk(i)) continue;
    auto own = std::make_shared<FilesOfDisk>();
    TakeFilesOfSelectedDisk(image, table, own.get());
    if (!own->OfFileSystem()) continue;
    ++systems;
    if (holding == 0) found = i;
    if (own->files->Named(target->name) == nullptr) continue;
    if (++holding == 1) {
      found = i;
      first = std::move(own);
    }
  }
  if (holding == 1) {
    target->file = first->files->Named(target->name);
    target->files = first->files;
    target->disk = found;
    target->fileSystem = std::move(first);
    return true;
  }
  if (holding == 0) {
    if (systems > 0) {
      *problem = "--dump " + target->given + ": no such file in the table (its files are " +
                 TableNames(table) + ") nor in " +
                 (systems == 1 ? Format("disk %d's file system", found)
                               : Format("the file systems of %d disks", systems));
    }
    return false;
  }
  *problem = Format("--dump %s: the file systems of %d disks hold %s: name one as DISK:%s or "
                    "with --disk N",
                    target->given.c_str(), holding, target->name.c_str(),
                    target->name.c_str());
  return false;
}

bool ByteViews(D88Image& image, const char* path, const ByteViewOptions& options,
               const std::function<bool(const std::string&)>& write, bool* complete) {
  *complete = true;
  Output out(write);
  if (options.json) out.text() = JsonHead(path, options.set);
  Dumper dumper(image, options);
  for (std::size_t i = 0; i < options.dumps.size(); ++i) {
    const DumpTarget& target = options.dumps[i];
    bool first = true;
    if (options.json) {
      if (i > 0) out.text() += ',';
      out.text() += Json{{"what", target.given}}.dump(-1, ' ', true);
      out.text().pop_back();  // its "}"
      out.text() += ",\"blocks\":[";
    }
    const Dumper::Outcome outcome = dumper.Run(target, [&](const Block& block) {
      if (options.json) {
        Json json = block.facts;
        json["heading"] = block.heading;
        json["lines"] = block.data != nullptr ? LinesJson(block, options.set) : Json::array();
        if (!first) out.text() += ',';
        out.text() += json.dump(-1, ' ', true);
      } else {
        out.text() += block.heading;
        out.text() += '\n';
        if (block.data != nullptr) AppendDumpText(block.data, block.size, options.set, &out.text());
        out.text() += '\n';
      }
      first = false;
      out.Flush();
    });
    const std::string& missing = outcome.missing;
    if (!missing.empty()) *complete = false;
    const auto orNull = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
    if (options.json) {
      out.text() += "],\"missing\":" + orNull(missing).dump(-1, ' ', true) +
                    ",\"note\":" + orNull(outcome.note).dump(-1, ' ', true) + "}";
    } else {
      if (!missing.empty()) out.text() += missing + "\n\n";
      if (!outcome.note.empty()) out.text() += outcome.note + "\n\n";
    }
  }
  if (options.json) out.text() += "],\"finds\":[";
  std::size_t listed = 0;  // places listed so far in the run
  for (std::size_t i = 0; i < options.finds.size(); ++i) {
    const FindText& find = options.finds[i];
    // A disk the image does not hold is said, never searched as "no place".
    std::string missing;
    if (options.disk >= image.GetDiskCount()) {
      missing = NoDiskText(options.disk, image.GetDiskCount(), image.HasMoreDisks());
      *complete = false;
    }
    if (options.json) {
      if (i > 0) out.text() += ',';
      out.text() += FindJsonHead(find, missing);
    } else {
      out.text() += "find \"" + EscapeBytes(find.given) + "\"" + FormsText(find) + ":" +
                    (missing.empty() ? "" : " " + missing) + "\n";
    }
    if (!missing.empty()) {
      if (options.json) out.text() += FindJsonTail(FindSummary());
      continue;
    }
    bool first = true;
    const FindSummary summary = FindInImage(
        image, options.table != nullptr ? *options.table : GameTable(), find.forms, options.disk,
        kMostListedPlaces - listed,
        [&](const FoundPlace& place) {
          if (options.json) {
            if (!first) out.text() += ',';
            out.text() += PlaceJson(find, place).dump(-1, ' ', true);
          } else {
            out.text() += "  " + PlaceText(find, place) + "\n";
          }
          first = false;
          out.Flush();
        });
    listed += summary.listed;
    if (summary.listed < summary.found) *complete = false;
    if (options.json) {
      out.text() += FindJsonTail(summary);
    } else {
      if (!summary.capped.empty()) out.text() += "  " + CappedText(summary) + "\n";
      out.text() += "  " + FoundCountText(summary) + "\n";
    }
    out.Flush();
  }
  if (options.json) out.text() += "]}\n";
  out.Flush(true);
  return out.written();
}
