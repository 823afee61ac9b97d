/*
 * Writes the JSON report of a comparison as pieces of text that the caller joins in order:
 * JsonStart, one JsonPair for each pair, then JsonEnd or JsonOrderOnly. The start piece leaves the
 * object and its "pairs" array open and the closing piece ends both, so neither parses alone. Each
 * piece builds its own Json tree from the finished report structures and dumps it; nothing is kept
 * between calls, so the caller must give the same ignoreHeader throughout and mark the first pair.
 * Values held per image are arrays of two, image 1's first, and null stands for a value that does
 * not apply.
 */
#include "diff_json.h"

#include "diff_text.h"
#include "disk_order.h"
#include "diskfiles/sector_marks.h"
#include "report/json_bytes.h"
#include "report/words.h"
#include "usertext/hex_digits.h"
#include "version.h"

namespace {

// Compact, one line, ASCII; every string is valid UTF-8, so the strict
// handler never meets a bad byte.
std::string Dump(const Json& json) { return json.dump(-1, ' ', true); }

// A value of either image, as [image 1's, image 2's].
template <typename Make>
Json BothSides(Make make) {
  // Made an array from the start, so that the result has that type whatever make returns; a null
  // from make still takes its place, which keeps index 0 for image 1 and index 1 for image 2.
  Json out = Json::array();
  for (int s = 0; s < kSides; ++s) out.push_back(make(s));
  return out;
}

// Shared by the summary of a pair and that of the whole run, so both carry the same three keys.
Json CountsJson(const SectorCounts& counts) {
  return Json{{"sectors_compared", counts.compared},
              {"sectors_differing", counts.differing},
              {"sectors_in_one_only", counts.oneOnly}};
}

// Gives both images' header fields beside the flags the report has already worked out; nothing is
// compared here.
Json HeaderJson(const PairReport& report, bool ignoreHeader) {
  const DiskHeader* header = report.header;
  Json out;
  out["read"] = BothSides([&](int s) { return header[s].read; });
  out["offset"] = BothSides([&](int s) { return header[s].offset; });
  // Bytes taken from an image go through BytesJson or HexDigits instead of straight into a string,
  // because the strict dump throws on a string that is not valid UTF-8.
  out["name"] = BothSides([&](int s) { return BytesJson(header[s].name); });
  out["name_field"] = BothSides([&](int s) { return HexDigits(header[s].nameField); });
  out["name_differs"] = report.nameDiffers;
  out["reserved"] = BothSides([&](int s) { return HexDigits(header[s].reserved); });
  out["reserved_differs"] = report.reservedDiffers;
  out["media_type"] = BothSides([&](int s) {
    return Json{{"value", header[s].mediaType}, {"text", MediaTypeText(header[s].mediaType)}};
  });
  out["media_type_differs"] = report.mediaDiffers;
  out["write_protect"] = BothSides([&](int s) {
    // Any nonzero byte counts as on; the raw value stays beside it, so two different nonzero
    // values can still be told apart.
    return Json{{"value", header[s].writeProtect}, {"on", header[s].writeProtect != 0}};
  });
  out["write_protect_differs"] = report.protectDiffers;
  out["size"] = BothSides([&](int s) { return header[s].size; });
  out["size_differs"] = report.sizeDiffers;
  out["differs"] = report.HeaderDiffers();
  // ignoreHeader does not hide a difference: "differs" above is written as found, and this key
  // alone tells whether the header counts.
  out["counted"] = !ignoreHeader;
  return out;
}

Json IdJson(const RecordId& id) {
  return Json{{"c", id.c},
              {"h", id.h},
              {"r", id.r},
              {"n", id.n},
              {"occurrence", id.occurrence},
              {"repeated", id.repeated}};
}

// Both one-sided cases return at once; kBoth leaves the switch for the return at the end, which
// also gives every path a value.
const char* PresenceName(Presence presence) {
  switch (presence) {
    case Presence::kFirstOnly:
      return "image1";
    case Presence::kSecondOnly:
      return "image2";
    case Presence::kBoth:
      break;
  }
  return "both";
}

// One sector's differences as a flat object. A sector in one image only has null for the other
// image's values, and false for each comparison flag, since there is nothing to compare it with.
Json SectorJson(const SectorDiff& diff) {
  const bool both = diff.presence == Presence::kBoth;
  // Whether image s holds the sector. For kSecondOnly, s = 0 gives true == false, so no, and s = 1
  // gives false == false, so yes.
  const auto has = [&](int s) {
    return both || (s == 0) == (diff.presence == Presence::kFirstOnly);
  };
  Json out{{"track", diff.track}};
  // Merges the ID's keys into the sector's own object, next to "track"; RunJson nests them
  // instead, as it has two IDs to give.
  out.update(IdJson(diff.id));
  out["in"] = PresenceName(diff.presence);
  out["bytes_differing"] = both ? Json(diff.bytesDiffering) : Json();
  // Null also for a sector in both images when the offset is negative, which means that no
  // differing byte has a place to name; 0 is a real offset.
  out["first_offset"] = both && diff.firstOffset >= 0 ? Json(diff.firstOffset) : Json();
  out["data_length_differs"] = both && diff.LengthDiffers();
  out["status_differs"] = both && diff.StatusDiffers();
  out["deleted_differs"] = both && diff.DeletedDiffers();
  out["density_differs"] = both && diff.DensityDiffers();
  out["count_differs"] = both && diff.CountDiffers();
  out["data_length"] = BothSides(
      [&](int s) { return has(s) ? Json(diff.side[s].record.dataLength) : Json(); });
  out["held"] = BothSides([&](int s) { return has(s) ? Json(diff.side[s].held) : Json(); });
  out["status"] = BothSides([&](int s) {
    // Read before has(s) is asked, so side[s] must be readable for the absent image too; its value
    // is then dropped.
    const int status = diff.side[s].record.status;
    return has(s) ? Json{{"value", status}, {"text", StatusText(status)}} : Json();
  });
  out["deleted"] = BothSides([&](int s) {
    const int deleted = diff.side[s].record.deleted;
    return has(s) ? Json{{"value", deleted}, {"text", DeletedMarkText(deleted)}} : Json();
  });
  out["density"] = BothSides([&](int s) {
    const int density = diff.side[s].record.density;
    return has(s) ? Json{{"value", density}, {"text", DensityText(density)}} : Json();
  });
  out["count"] =
      BothSides([&](int s) { return has(s) ? Json(diff.side[s].record.count) : Json(); });
  return out;
}

// A run of records told by its first and last ID and by counts, without a line for each record.
Json RunJson(const RecordRun& run) {
  Json out{{"track", run.track}, {"in", PresenceName(run.presence)}, {"records", run.records}};
  out["first"] = IdJson(run.first);
  out["last"] = IdJson(run.last);
  // The counts by kind of difference need both images, so a run in one image only gets null here,
  // not zeros.
  out["differing"] = run.presence != Presence::kBoth
                         ? Json()
                         : Json{{"data", run.data},
                                {"data_length", run.length},
                                {"status", run.status},
                                {"deleted", run.deleted},
                                {"density", run.density},
                                {"count", run.count}};
  return out;
}

// These names are values in the output format, apart from the readable text that ShortfallText
// gives; changing one changes what a program reading the report meets.
const char* ShortfallName(Shortfall why) {
  switch (why) {
    case Shortfall::kBudget:
      return "budget";
    case Shortfall::kWalkLimit:
      return "walk_limit";
    case Shortfall::kNone:
      break;
  }
  return "none";
}

const char* DisksPast64Name(DisksPast64 past) {
  switch (past) {
    case DisksPast64::kFirstOnly:
      return "image1";
    case DisksPast64::kSecondOnly:
      return "image2";
    case DisksPast64::kSame:
      return "both_same";
    case DisksPast64::kBoth:
      return "both";
    case DisksPast64::kNeither:
      break;
  }
  return "neither";
}

Json AddressJson(const SectorAddress& at) {
  return Json{{"track", at.track}, {"c", at.c}, {"h", at.h}, {"r", at.r}};
}

// Needs file.row to be set, as the name and the size come from it and not from either image's own
// read.
Json FileJson(const FileDiff& file) {
  Json out{{"name", file.row->name}, {"size", file.row->size}, {"same", file.Same()}};
  out["bytes_written"] = BothSides([&](int s) { return file.cut[s].read.length; });
  out["stop"] = BothSides([&](int s) {
    const CutRowReport& cut = file.cut[s];
    // A null entry means the read of that image's file did not stop early; otherwise the entry is
    // the sector's address with a "reason" added.
    if (!cut.read.stops()) return Json();
    Json stop = AddressJson(cut.read.stop.at);
    stop["reason"] = cut.stopReason;
    return stop;
  });
  // A file system's file may be in one image only, or not whole.
  out["in"] = file.presence == Presence::kBoth        ? "both"
              : file.presence == Presence::kFirstOnly ? "image1"
                                                      : "image2";
  out["not_whole"] = BothSides([&](int s) {
    // An empty text means there is nothing to report for that image, and becomes null.
    return file.notWhole[s].empty() ? Json() : Json(file.notWhole[s]);
  });
  out["bytes_differing"] = file.bytesDiffering;
  out["first_offset"] = file.firstOffset >= 0 ? Json(file.firstOffset) : Json();
  Json sectors = Json::array();
  for (const SectorAddress& at : file.sectors) sectors.push_back(AddressJson(at));
  out["sectors"] = sectors;
  return out;
}

}  // namespace

// The first piece of the report. "pairs" has to be the last key set and Json has to keep insertion
// order, since the end of the text is cut off by length.
std::string JsonStart(const ImageSide (&images)[kSides], bool ignoreHeader) {
  Json out;
  out["format"] = kDiffJsonFormat;
  out["program"] = "d88diff";
  out["version"] = kD88Version;
  out["ignore_header"] = ignoreHeader;
  out["images"] = BothSides([&](int s) {
    return Json{{"path", BytesJson(images[s].path)},
                {"bytes", images[s].bytes},
                {"disk_count", images[s].diskCount},
                {"more_disks", images[s].moreDisks},
                {"notes", images[s].notes}};
  });
  out["pairs"] = Json::array();
  // The pairs follow one at a time: only one pair's tree is in memory.
  std::string text = Dump(out);
  const std::string emptyPairs = "]}";
  // Drops the last two characters: text ending in "pairs":[]} then ends in "pairs":[ and the next
  // piece goes on inside the array.
  return text.substr(0, text.size() - emptyPairs.size());
}

// One element of the open "pairs" array. `first` must be true for the first pair alone: it leaves
// out the comma that parts a pair from the one before.
std::string JsonPair(const PairReport& report, bool ignoreHeader, bool first) {
  Json out;
  out["index"] = report.index;
  out["paired_with"] = report.other;
  out["same"] = report.Same(ignoreHeader);
  out["differs"] = report.Differs(ignoreHeader);
  out["complete"] = report.Complete();
  out["header"] = HeaderJson(report, ignoreHeader);
  out["byte_identical"] = report.byteIdentical;
  // When this is a number, the track, sector, run and shortfall lists below stay empty; a reader
  // must look at the pair of that index before taking the empty lists for no difference.
  out["body_of"] = report.bodyOf >= 0 ? Json(report.bodyOf) : Json();
  Json tracks = Json::array();
  Json table = Json::array();
  Json sectors = Json::array();
  Json runs = Json::array();
  Json shortfalls = Json::array();
  // A pair with the body of an earlier one does not repeat its track lines.
  if (report.bodyOf < 0) {
    for (const TrackOnly& track : report.tracksOnly) {
      // side counts from 0 and the report's images from 1; a negative record count means not known
      // and becomes null.
      tracks.push_back(Json{{"track", track.track},
                            {"image", track.side + 1},
                            {"records", track.records < 0 ? Json() : Json(track.records)}});
    }
    for (const TableEntryDiff& entry : report.tableEntries) {
      // The inner braces hold two plain values, not key and value pairs, so the library makes them
      // an array.
      table.push_back(Json{{"track", entry.track}, {"entries", {entry.entry[0], entry.entry[1]}}});
    }
    for (const SectorDiff& diff : report.sectors) sectors.push_back(SectorJson(diff));
    for (const RecordRun& run : report.runs) runs.push_back(RunJson(run));
    for (const TrackShortfall& track : report.shortfalls) {
      shortfalls.push_back(Json{{"track", track.track},
                                {"reason", ShortfallName(track.why)},
                                {"text", ShortfallText(track.why)}});
    }
  }
  out["tracks_in_one_only"] = tracks;
  out["track_table"] = table;
  out["sectors"] = sectors;
  out["runs"] = runs;
  out["not_compared_in_full"] = shortfalls;
  out["recognition"] = BothSides([&](int s) {
    return Json{{"kind", KindName(report.kind[s])}, {"text", report.recognition[s]}};
  });
  out["file_system"] = BothSides([&](int s) {
    const FilesOfDisk* disk = report.fileSystem[s].get();
    // No file system was found for this image's disk; the pointer must be checked before the
    // layout is followed below.
    if (disk == nullptr) return Json();
    return Json{{"kind", "N88-BASIC"},
                {"media", disk->fs.layout->geometry->name},
                {"text", FileSystemText(disk)}};
  });
  // With no files the key is still written, but as null and not as an empty array.
  if (report.files.empty()) {
    out["files"] = nullptr;
  } else {
    Json files = Json::array();
    for (const FileDiff& file : report.files) files.push_back(FileJson(file));
    out["files"] = files;
  }
  out["summary"] = CountsJson(report.counts);
  // Added after CountsJson, whose result is an object already, so the counts stay and this key
  // joins them.
  out["summary"]["counted"] = !report.uncounted;
  return (first ? "" : ",") + Dump(out);
}

// A closing piece to use in place of JsonEnd, when the disk order is all there is to tell. It has
// no summary or whole-file part, and "same" is always false.
std::string JsonOrderOnly(const std::vector<int>& order) {
  Json out;
  out["disk_order"] = order;
  out["disk_order_text"] = DiskOrderText(order);
  out["complete"] = true;
  out["same"] = false;
  // After JsonStart's "pairs":[ this gives "pairs":[],"disk_order": and so on: the bracket closes
  // the array, substr(1) drops the new object's opening brace, and its closing brace ends the
  // whole report.
  return "]," + Dump(out).substr(1) + "\n";
}

// The closing piece after the last pair: what concerns the run as a whole. The totals must be
// final by then, as the text of earlier pieces is not touched again.
std::string JsonEnd(const RunTotals& totals, const std::vector<std::pair<int, int>>& disksOnly,
                    DisksPast64 past, const WholeFile& whole, const std::vector<int>& order,
                    Outcome outcome) {
  Json out;
  Json only = Json::array();
  for (const auto& [index, side] : disksOnly) {
    only.push_back(Json{{"index", index}, {"image", side + 1}});
  }
  out["disks_in_one_only"] = only;
  out["disks_past_64"] = DisksPast64Name(past);
  // An empty order becomes null, so an array here always names at least one disk.
  out["disk_order"] = order.empty() ? Json() : Json(order);
  Json outside = Json::array();
  for (const OutsideDiff& diff : whole.differences) {
    outside.push_back(Json{{"where", OutsideDiffName(diff.where)},
                           {"bytes", {diff.bytes[0], diff.bytes[1]}},
                           {"first_differing", diff.firstDiffering < 0
                                                   ? Json()
                                                   : Json(diff.firstDiffering)},
                           {"text", OutsideDiffText(diff)}});
  }
  out["whole_file"] = Json{{"byte_identical", whole.identical},
                           {"outside_compared", whole.complete},
                           {"outside_differing", outside},
                           {"stored_differently", whole.storedDifferently}};
  Json summary{{"disk_pairs", totals.pairs},
               {"disk_pairs_differing", totals.pairsDiffering},
               {"disk_pairs_not_compared_in_full", totals.pairsShort},
               {"disk_pairs_not_counted", totals.pairsUncounted},
               {"disks_in_one_only", disksOnly.size()}};
  // Adds the sector counts to the disk counts in one object; no key is in both, so update
  // overwrites nothing.
  summary.update(CountsJson(totals.counts));
  out["summary"] = summary;
  out["complete"] = totals.complete;
  // Taken from the outcome handed in, not worked out from the totals, so the report agrees with
  // whatever the caller decided.
  out["same"] = outcome == Outcome::kSame;
  // The object's keys go on after "pairs": its opening brace becomes a comma.
  return "]," + Dump(out).substr(1) + "\n";
}
