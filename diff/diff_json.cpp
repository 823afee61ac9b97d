#include "diff_json.h"

#include "gamedisk/sector_marks.h"
#include "json_bytes.h"
#include "media_type.h"
#include "version.h"

namespace {

// Compact, one line, ASCII; every string is valid UTF-8, so the strict
// handler never meets a bad byte.
std::string Dump(const Json& json) { return json.dump(-1, ' ', true); }

// A value of either image, as [image 1's, image 2's].
template <typename Make>
Json BothSides(Make make) {
  Json out = Json::array();
  for (int s = 0; s < kSides; ++s) out.push_back(make(s));
  return out;
}

Json CountsJson(const SectorCounts& counts) {
  return Json{{"sectors_compared", counts.compared},
              {"sectors_differing", counts.differing},
              {"sectors_in_one_only", counts.oneOnly}};
}

Json HeaderJson(const PairReport& report, bool ignoreHeader) {
  const DiskHeader* header = report.header;
  Json out;
  out["read"] = BothSides([&](int s) { return header[s].read; });
  out["offset"] = BothSides([&](int s) { return header[s].offset; });
  out["name"] = BothSides([&](int s) { return BytesJson(header[s].name); });
  out["name_differs"] = report.nameDiffers;
  out["media_type"] = BothSides([&](int s) {
    return Json{{"value", header[s].mediaType}, {"text", MediaTypeText(header[s].mediaType)}};
  });
  out["media_type_differs"] = report.mediaDiffers;
  out["write_protect"] = BothSides([&](int s) {
    return Json{{"value", header[s].writeProtect}, {"on", header[s].writeProtect != 0}};
  });
  out["write_protect_differs"] = report.protectDiffers;
  out["size"] = BothSides([&](int s) { return header[s].size; });
  out["size_differs"] = report.sizeDiffers;
  out["differs"] = report.HeaderDiffers();
  out["counted"] = !ignoreHeader;
  return out;
}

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

Json SectorJson(const SectorDiff& diff) {
  const bool both = diff.presence == Presence::kBoth;
  const auto has = [&](int s) {
    return both || (s == 0) == (diff.presence == Presence::kFirstOnly);
  };
  Json out{{"track", diff.track}, {"c", diff.c}, {"h", diff.h}, {"r", diff.r}, {"n", diff.n},
           {"occurrence", diff.occurrence}, {"repeated", diff.repeated},
           {"in", PresenceName(diff.presence)}};
  out["bytes_differing"] = both ? Json(diff.bytesDiffering) : Json();
  out["first_offset"] = both && diff.firstOffset >= 0 ? Json(diff.firstOffset) : Json();
  out["data_length_differs"] = both && diff.LengthDiffers();
  out["status_differs"] = both && diff.StatusDiffers();
  out["deleted_differs"] = both && diff.DeletedDiffers();
  out["data_length"] = BothSides(
      [&](int s) { return has(s) ? Json(diff.side[s].record.dataLength) : Json(); });
  out["held"] = BothSides([&](int s) { return has(s) ? Json(diff.side[s].held) : Json(); });
  out["status"] = BothSides([&](int s) {
    const int status = diff.side[s].record.status;
    return has(s) ? Json{{"value", status}, {"text", StatusText(status)}} : Json();
  });
  out["deleted"] = BothSides([&](int s) {
    const int deleted = diff.side[s].record.deleted;
    return has(s) ? Json{{"value", deleted}, {"text", DeletedMarkText(deleted)}} : Json();
  });
  return out;
}

Json AddressJson(const SectorAddress& at) {
  return Json{{"track", at.track}, {"c", at.c}, {"h", at.h}, {"r", at.r}};
}

Json FileJson(const FileDiff& file) {
  Json out{{"name", file.row->name}, {"size", file.row->size}, {"same", file.Same()}};
  out["bytes_written"] = BothSides([&](int s) { return file.cut[s].read.length; });
  out["stop"] = BothSides([&](int s) {
    const CutRowReport& cut = file.cut[s];
    if (!cut.read.stops()) return Json();
    Json stop = AddressJson(cut.read.stop.at);
    stop["reason"] = cut.stopReason;
    return stop;
  });
  out["bytes_differing"] = file.bytesDiffering;
  out["first_offset"] = file.firstOffset >= 0 ? Json(file.firstOffset) : Json();
  Json sectors = Json::array();
  for (const SectorAddress& at : file.sectors) sectors.push_back(AddressJson(at));
  out["sectors"] = sectors;
  return out;
}

}  // namespace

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
  return text.substr(0, text.size() - emptyPairs.size());
}

std::string JsonPair(const PairReport& report, bool ignoreHeader, bool first) {
  Json out;
  out["index"] = report.index;
  out["same"] = report.Same(ignoreHeader);
  out["header"] = HeaderJson(report, ignoreHeader);
  Json tracks = Json::array();
  for (const TrackOnly& track : report.tracksOnly) {
    tracks.push_back(
        Json{{"track", track.track}, {"image", track.side + 1}, {"records", track.records}});
  }
  out["tracks_in_one_only"] = tracks;
  Json sectors = Json::array();
  for (const SectorDiff& diff : report.sectors) sectors.push_back(SectorJson(diff));
  out["sectors"] = sectors;
  out["recognition"] = BothSides([&](int s) {
    return Json{{"kind", KindName(report.kind[s])}, {"text", report.recognition[s]}};
  });
  if (report.files.empty()) {
    out["files"] = nullptr;
  } else {
    Json files = Json::array();
    for (const FileDiff& file : report.files) files.push_back(FileJson(file));
    out["files"] = files;
  }
  out["summary"] = CountsJson(report.counts);
  return (first ? "" : ",") + Dump(out);
}

std::string JsonEnd(const RunTotals& totals, const std::vector<std::pair<int, int>>& disksOnly,
                    bool same) {
  Json out;
  Json only = Json::array();
  for (const auto& [index, side] : disksOnly) {
    only.push_back(Json{{"index", index}, {"image", side + 1}});
  }
  out["disks_in_one_only"] = only;
  Json summary{{"disk_pairs", totals.pairs},
               {"disk_pairs_differing", totals.pairsDiffering},
               {"disks_in_one_only", disksOnly.size()}};
  summary.update(CountsJson(totals.counts));
  out["summary"] = summary;
  out["same"] = same;
  // The object's keys go on after "pairs": its opening brace becomes a comma.
  return "]," + Dump(out).substr(1) + "\n";
}
