#include "diff_text.h"

#include <algorithm>
#include <vector>

#include "d88/d88_image.h"
#include "gamedisk/sector_address.h"
#include "gamedisk/sector_marks.h"
#include "media_type.h"
#include "text.h"

namespace {

std::string Quoted(const std::string& bytes) { return "\"" + EscapeBytes(bytes) + "\""; }

std::string Versus(const std::string& a, const std::string& b) { return a + " vs " + b; }

std::string SizeText(int size) {
  return Format("%d (0x%X)", size, static_cast<unsigned>(size));
}

std::string CountsText(const SectorCounts& counts) {
  return Format("%lld compared, %lld differing, %lld in one image only",
                static_cast<long long>(counts.compared),
                static_cast<long long>(counts.differing),
                static_cast<long long>(counts.oneOnly));
}

std::string SectorName(const SectorDiff& diff) {
  std::string name = Format("track %d R %d (C %d H %d N %d)", diff.track, diff.r, diff.c,
                            diff.h, diff.n);
  if (diff.repeated) name += Format(", record %d with this ID", diff.occurrence);
  return name;
}

std::string LengthText(const RecordSide& side) {
  std::string text = Format("%d", side.record.dataLength);
  if (side.held < side.record.dataLength) {
    text += Format(" (the file holds %d)", side.held);
  }
  return text;
}

// What differs in a record both images hold, facts joined by "; ".
std::string RecordDifferences(const SectorDiff& diff) {
  std::vector<std::string> facts;
  const RecordSide& a = diff.side[0];
  const RecordSide& b = diff.side[1];
  if (diff.bytesDiffering > 0) {
    facts.push_back(Format("data: %d of %d bytes differ, first at offset %d",
                           diff.bytesDiffering, std::min(a.held, b.held),
                           diff.firstOffset));
  }
  if (diff.LengthDiffers()) {
    facts.push_back("data length: " + Versus(LengthText(a), LengthText(b)));
  }
  if (diff.StatusDiffers()) {
    facts.push_back("status: " + Versus(StatusText(a.record.status),
                                        StatusText(b.record.status)));
  }
  if (diff.DeletedDiffers()) {
    facts.push_back("deleted mark: " + Versus(DeletedMarkText(a.record.deleted),
                                              DeletedMarkText(b.record.deleted)));
  }
  std::string joined;
  for (const std::string& fact : facts) joined += (joined.empty() ? "" : "; ") + fact;
  return joined;
}

std::string SectorLine(const SectorDiff& diff) {
  std::string what;
  switch (diff.presence) {
    case Presence::kFirstOnly:
      what = "only in image 1";
      break;
    case Presence::kSecondOnly:
      what = "only in image 2";
      break;
    case Presence::kBoth:
      what = RecordDifferences(diff);
      break;
  }
  return "  " + SectorName(diff) + ": " + what + "\n";
}

std::string HeaderLines(const PairReport& report) {
  const DiskHeader& a = report.header[0];
  const DiskHeader& b = report.header[1];
  std::string out;
  if (report.nameDiffers) out += "  name:       " + Versus(Quoted(a.name), Quoted(b.name)) + "\n";
  if (report.mediaDiffers) {
    out += "  media:      " + Versus(MediaTypeText(a.mediaType), MediaTypeText(b.mediaType)) +
           "\n";
  }
  if (report.protectDiffers) {
    out += "  protected:  " +
           Versus(WriteProtectText(a.writeProtect), WriteProtectText(b.writeProtect)) + "\n";
  }
  if (report.sizeDiffers) out += "  size:       " + Versus(SizeText(a.size), SizeText(b.size)) + "\n";
  return out;
}

// What one side's read of a file gives: all its bytes, or where it stops.
std::string WrittenText(const CutRowReport& cut) {
  const int size = cut.read.row->size;
  if (!cut.read.stops()) return Format("%d bytes", size);
  const std::string stop =
      " (stops at " + SectorAddressText(cut.read.stop.at) + ": " + cut.stopReason + ")";
  if (cut.read.length == 0) return "nothing" + stop;
  return Format("%d of %d bytes", cut.read.length, size) + stop;
}

std::string SectorsText(const std::vector<SectorAddress>& sectors) {
  ItemList items;
  for (const SectorAddress& at : sectors) {
    items.Add([&] { return SectorAddressText(at); });
  }
  return Format("%zu sector%s: ", items.size(), items.size() == 1 ? "" : "s") + items.Joined();
}

std::string FileLine(const FileDiff& file) {
  const CutRowReport& a = file.cut[0];
  const CutRowReport& b = file.cut[1];
  std::string out = Format("    %-8s ", file.row->name);
  if (file.Same()) {
    if (!a.read.stops()) return out + "same\n";
    if (a.read.length == 0) return out + "same: d88cut writes nothing from either\n";
    return out + Format("same: both write %d of %d bytes\n", a.read.length, file.row->size);
  }
  out += "differs: ";
  const int both = std::min(a.read.length, b.read.length);
  if (a.read.length != b.read.length) {
    out += "image 1 writes " + WrittenText(a) + ", image 2 writes " + WrittenText(b) + "; ";
    if (file.bytesDiffering == 0) {
      return out + Format("the %d bytes both write are the same\n", both);
    }
    out += Format("of the %d bytes both write ", both);
  }
  out += Format("%d of %d bytes differ, first at offset %d; ", file.bytesDiffering, both,
                file.firstOffset);
  return out + SectorsText(file.sectors) + "\n";
}

std::string Verdict(const PairReport& report, bool ignoreHeader) {
  if (!report.Same(ignoreHeader)) return "differs";
  if (report.HeaderDiffers()) return "same but for the header (--ignore-header)";
  return "same";
}

std::string MoreDisksText(bool more) {
  return more ? Format(", more follow: only the first %d are compared", D88Image::kMaxDisks)
              : std::string();
}

}  // namespace

std::string TextStart(const ImageSide (&images)[kSides]) {
  std::string out;
  for (int s = 0; s < kSides; ++s) {
    const ImageSide& image = images[s];
    out += Format("image %d:    ", s + 1) + Quoted(image.path) +
           Format(", %d disk%s", image.diskCount, image.diskCount == 1 ? "" : "s") +
           MoreDisksText(image.moreDisks) + "\n";
    for (const std::string& note : image.notes) out += "  note:     " + note + "\n";
  }
  return out;
}

std::string TextPair(const PairReport& report, bool ignoreHeader) {
  std::string out = Format("\ndisk %d: ", report.index) + Verdict(report, ignoreHeader) + "\n";
  for (int s = 0; s < kSides; ++s) {
    if (!report.header[s].read) out += Format("  its header cannot be read in image %d\n", s + 1);
  }
  out += HeaderLines(report);
  for (const TrackOnly& track : report.tracksOnly) {
    out += Format("  track %d:   only in image %d (%zu records)\n", track.track, track.side + 1,
                  track.records);
  }
  for (const SectorDiff& diff : report.sectors) out += SectorLine(diff);
  if (report.kind[0] != report.kind[1]) {
    out += "  recognised: " + Versus(report.recognition[0], report.recognition[1]) + "\n";
  }
  if (!report.files.empty()) {
    out += "  files, as d88cut would cut them:\n";
    for (const FileDiff& file : report.files) out += FileLine(file);
  }
  return out + "  sectors:    " + CountsText(report.counts) + "\n";
}

std::string TextDiskOnly(int index, int side) {
  return Format("\ndisk %d: only in image %d\n", index, side + 1);
}

std::string TextEnd(const RunTotals& totals, int disksOnly, bool same) {
  std::string out = Format("\nsummary:    %d disk pair%s, %d differing", totals.pairs,
                           totals.pairs == 1 ? "" : "s", totals.pairsDiffering);
  if (disksOnly > 0) out += Format(", %d disk%s in one image only", disksOnly, disksOnly == 1 ? "" : "s");
  out += "; sectors " + CountsText(totals.counts) + "\n";
  return out + (same ? "the images are the same\n" : "the images differ\n");
}
