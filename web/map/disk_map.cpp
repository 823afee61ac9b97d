// d88map IMAGE: the page's disk picture as one JSON document. For every disk
// its present tracks and their records (the first 64 of each), and for a
// Disk A which record each of the five files takes each sector from, as the
// cut reads it, with the sector that stops a short file (missing, or holding
// fewer bytes) and the file's sectors after it. The page only draws it.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "d88/sector_record_header.h"
#include "gamedisk/cut_read.h"
#include "gamedisk/cut_table.h"
#include "gamedisk/recognition.h"
#include "gamedisk/sector_marks.h"
#include "json_bytes.h"
#include "text.h"
#include "usertext/option_parser.h"
#include "version.h"

namespace {

// Records of a track drawn in full, as d88info's JSON lists them.
constexpr int kRecordsDrawn = 64;

Json CellJson(const SectorRecordHeader& header) {
  const bool marked = IsMarked(header);
  return Json{{"c", header.c},           {"h", header.h},
              {"r", header.r},           {"n", header.n},
              {"status", header.status}, {"deleted", header.deleted},
              {"length", header.dataLength},
              {"mark", marked ? Json(MarkText(header)) : Json()},
              {"file", nullptr},         {"state", marked ? "marked" : "ok"}};
}

struct TrackCells {
  int track;
  std::vector<SectorRecordHeader> headers;  // as stored, the first drawn
  Json cells = Json::array();
};

// The first drawn record of the track that carries the address's ID with the
// cut's size code: the one the cut's lookup takes.
Json* CellOf(TrackCells& track, const SectorAddress& at) {
  for (std::size_t i = 0; i < track.headers.size(); ++i) {
    const SectorRecordHeader& h = track.headers[i];
    if (h.c == at.c && h.h == at.h && h.r == at.r && h.n == kCutSizeCode) {
      return &track.cells[i];
    }
  }
  return nullptr;
}

TrackCells& TrackOf(std::vector<TrackCells>& tracks, int track) {
  for (TrackCells& t : tracks) {
    if (t.track == track) return t;
  }
  tracks.push_back(TrackCells{track, {}, Json::array()});
  return tracks.back();
}

// Marks each sector of a Disk A's cut rows with the file it belongs to.
void MarkCutRows(D88Image& image, std::vector<TrackCells>& tracks) {
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    const CutRowRead read = ReadCutRow(image, *row);
    const int readable = read.sectorsRead;
    for (int k = 0; k < read.sectorsAsked; ++k) {
      const SectorAddress at = read.Sector(k);
      TrackCells& track = TrackOf(tracks, at.track);
      Json* cell = CellOf(track, at);
      if (cell == nullptr) {
        // No record with the ID (or past the records drawn): shown as a gap.
        track.cells.push_back(Json{{"c", at.c}, {"h", at.h}, {"r", at.r},
                                   {"n", kCutSizeCode}, {"file", row->name},
                                   {"state", k <= readable ? "missing" : "unread"}});
        continue;
      }
      (*cell)["file"] = row->name;
      if (k == readable) {
        (*cell)["state"] = "short";
        (*cell)["held"] = read.stop.held;
        (*cell)["wanted"] = kCutSectorBytes;
      } else if (k > readable) {
        (*cell)["state"] = "unread";
      }
    }
  }
}

Json DiskJson(D88Image& image, int index) {
  std::vector<TrackCells> tracks;
  std::vector<unsigned char> headers(kRecordsDrawn * SectorRecordHeader::kSize);
  for (int t = 0; t < D88Image::kMaxTracks; ++t) {
    if (image.GetTrackStart(t) < 0) continue;
    TrackCells track{t, {}, Json::array()};
    const int bytes = image.ReadTrackHeaders(t, headers.data(), static_cast<int>(headers.size()));
    for (int at = 0; at + SectorRecordHeader::kSize <= bytes; at += SectorRecordHeader::kSize) {
      track.headers.push_back(DecodeSectorRecordHeader(headers.data() + at));
      track.cells.push_back(CellJson(track.headers.back()));
    }
    tracks.push_back(std::move(track));
  }
  const DiskKind kind = IdentifySelectedDisk(image);
  if (kind == DiskKind::kDiskA) MarkCutRows(image, tracks);

  Json out{{"index", index}, {"kind", KindName(kind)}};
  // A cut row's sector on an absent track added that track last.
  std::stable_sort(tracks.begin(), tracks.end(),
                   [](const TrackCells& a, const TrackCells& b) { return a.track < b.track; });
  Json list = Json::array();
  for (TrackCells& track : tracks) {
    list.push_back(Json{{"track", track.track}, {"cells", std::move(track.cells)}});
  }
  out["tracks"] = std::move(list);
  return out;
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() == 1) return std::string();
  return operands.empty() ? std::string("no IMAGE given")
                          : Format("one IMAGE expected, %zu given", operands.size());
}

const CommandLineRules kMapCommandLine = {
    "d88map",
    kD88Version,
    "Usage: d88map IMAGE (d88map --help for more)\n",
    "Usage: d88map IMAGE\n"
    "Prints the page's picture of the D88 image IMAGE as one JSON document: for\n"
    "every disk its present tracks and their records, and for a Disk A the\n"
    "file each sector of the five files is read into.\n"
    "\n"
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 after the document, 1 when IMAGE cannot be opened, 2 for a\n"
    "wrong command line.\n",
    {},
    nullptr,
    CheckOperands,
    EscapeBytes,
};

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(kMapCommandLine, argc, argv);
  if (line.action != CommandAction::kRun) return AnswerCommandLine(kMapCommandLine, line, nullptr);
  const char* const path = line.operands[0];
  D88Image image;
  if (!image.Open(path)) {
    std::fprintf(stderr, "d88map: %s: cannot open\n", path);
    return 1;
  }
  Json disks = Json::array();
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    disks.push_back(image.SelectDisk(i) ? DiskJson(image, i) : Json{{"index", i}});
  }
  const std::string text = Json{{"disks", std::move(disks)}}.dump(-1, ' ', true);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
