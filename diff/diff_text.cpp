/*
 * Renders comparison results as the plain listing, one block of finished lines per call. Each
 * function works from its arguments alone and returns a string, so the caller decides the order of
 * the blocks and writes them out. TextPair makes the largest block: the verdict, the header fields
 * that differ, tracks and records, recognition and file systems, files, and last the record
 * counts. The helpers build fragments without a newline or whole lines with one, and a line helper
 * must keep its newline because the blocks are simply appended. Sides are 0 and 1 in the data but
 * printed as image 1 and image 2.
 */
#include "diff_text.h"

#include <algorithm>
#include <vector>

#include "d88/d88_image.h"
#include "diskfiles/sector_address.h"
#include "diskfiles/sector_marks.h"
#include "listing_store.h"
#include "report/text.h"
#include "report/words.h"
#include "usertext/hex_digits.h"

namespace {

std::string Quoted(const std::string& bytes) { return "\"" + EscapeBytes(bytes) + "\""; }

std::string Versus(const std::string& a, const std::string& b) { return a + " vs " + b; }

// Decimal first, then hexadecimal: 688 gives "688 (0x2B0)".
std::string SizeText(int size) {
  return Format("%d (0x%X)", size, static_cast<unsigned>(size));
}

// The casts make the arguments match %lld, since std::int64_t may be long rather than long long.
std::string CountsText(const SectorCounts& counts) {
  return Format("%lld compared, %lld differing, %lld in one image only",
                static_cast<long long>(counts.compared),
                static_cast<long long>(counts.differing),
                static_cast<long long>(counts.oneOnly));
}

// The occurrence is added only where the ID alone would be ambiguous, as in "R 1 (C 0 H 0 N 1),
// record 2 with this ID".
std::string IdText(const RecordId& id) {
  std::string text = Format("R %d (C %d H %d N %d)", id.r, id.c, id.h, id.n);
  if (id.repeated) text += Format(", record %d with this ID", id.occurrence);
  return text;
}

std::string SectorName(const SectorDiff& diff) {
  return Format("track %d ", diff.track) + IdText(diff.id);
}

// Leaves the occurrence out on purpose, so that RunRange can tell a run lying within a single ID.
bool SameId(const RecordId& a, const RecordId& b) {
  return a.c == b.c && a.h == b.h && a.r == b.r && a.n == b.n;
}

// The records of a run, first to last in the track's order.
std::string RunRange(const RecordRun& run) {
  // Runs are ordered by ID and then occurrence, so equal IDs at both ends mean that every record
  // between them has that ID too. It is then written once, with the occurrences as the range:
  // "records 3 to 40 with this ID".
  const RecordId& a = run.first;
  const RecordId& b = run.last;
  if (SameId(a, b)) {
    return Format("track %d R %d (C %d H %d N %d), records %d to %d with this ID", run.track,
                  a.r, a.c, a.h, a.n, a.occurrence, b.occurrence);
  }
  // The comma before "to" closes the ", record N with this ID" that IdText adds for a repeated ID.
  return Format("track %d ", run.track) + IdText(a) + (a.repeated ? ", to " : " to ") +
         IdText(b);
}

std::string RunLine(const RecordRun& run) {
  std::string what;
  if (run.presence != Presence::kBoth) {
    what = Format("%lld records only in image %d", static_cast<long long>(run.records),
                  run.presence == Presence::kFirstOnly ? 1 : 2);
  } else {
    // One record can differ in several fields and is counted under each, so these numbers may add
    // up to more than run.records.
    const std::pair<const char*, std::int64_t> counted[] = {
        {"data", run.data},       {"data length", run.length},   {"status", run.status},
        {"deleted mark", run.deleted}, {"density", run.density}, {"record count", run.count}};
    std::string joined;
    for (const auto& [field, records] : counted) {
      if (records == 0) continue;
      joined += (joined.empty() ? "" : ", ") +
                Format("%s %lld", field, static_cast<long long>(records));
    }
    what = Format("%lld records differ (", static_cast<long long>(run.records)) + joined + ")";
  }
  return "  " + RunRange(run) + ": " + what + "\n";
}

// Sorted track numbers as ranges: 3, 7-163.
std::string TrackRanges(const std::vector<int>& tracks) {
  // Input must be ascending for neighbours to join. For 3, 7, 8, 9 the first pass stops at once
  // and writes "3"; the second moves j from 7 to 9, writes "7-9" and leaves i past the end.
  std::string out;
  for (std::size_t i = 0; i < tracks.size();) {
    std::size_t j = i;
    while (j + 1 < tracks.size() && tracks[j + 1] == tracks[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") +
           (j == i ? Format("%d", tracks[i]) : Format("%d-%d", tracks[i], tracks[j]));
    i = j + 1;
  }
  return out;
}

// Gathers tracks by reason, giving at most one line for each instead of one per track. The budget
// comes first, and an entry marked kNone would print nothing.
std::string ShortfallLines(const std::vector<TrackShortfall>& shortfalls) {
  std::string out;
  for (const Shortfall why : {Shortfall::kBudget, Shortfall::kWalkLimit}) {
    std::vector<int> tracks;
    for (const TrackShortfall& track : shortfalls) {
      if (track.why == why) tracks.push_back(track.track);
    }
    if (tracks.empty()) continue;
    out += Format("  track%s %s: not compared in full: ", tracks.size() == 1 ? "" : "s",
                  TrackRanges(tracks).c_str()) +
           ShortfallText(why) + "\n";
  }
  return out;
}

// The shorter held count is shown beside the stored length, as in "256 (the file holds 100)",
// because only held bytes can be compared.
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
  // The total is the smaller held count, as bytes that one image lacks are not part of
  // bytesDiffering; they show up as a length difference instead.
  if (diff.bytesDiffering > 0) {
    facts.push_back(Format("data: %d of %d bytes differ, first at offset %d",
                           diff.bytesDiffering, std::min(a.held, b.held),
                           diff.firstOffset));
  }
  // This also holds when the stored lengths agree but the held bytes do not. LengthText then makes
  // the difference visible: "256 vs 256 (the file holds 100)".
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
  if (diff.DensityDiffers()) {
    facts.push_back("density: " + Versus(DensityText(a.record.density),
                                         DensityText(b.record.density)));
  }
  if (diff.CountDiffers()) {
    facts.push_back(Format("record count: %d vs %d", a.record.count, b.record.count));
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
    // Only here do both sides hold a record, which RecordDifferences needs; for the other two
    // cases the presence is the whole finding.
    case Presence::kBoth:
      what = RecordDifferences(diff);
      break;
  }
  return "  " + SectorName(diff) + ": " + what + "\n";
}

// Takes no notice of --ignore-header: differing fields are listed either way, and Verdict decides
// whether they count. Equal fields give no line, so equal headers give an empty string.
std::string HeaderLines(const PairReport& report) {
  const DiskHeader& a = report.header[0];
  const DiskHeader& b = report.header[1];
  std::string out;
  if (report.nameDiffers) {
    // Names the same to their NULs differ after them: all 17 bytes shown.
    const bool pastNul = a.name == b.name;
    out += "  name:       " +
           (pastNul ? Versus(Quoted(a.nameField), Quoted(b.nameField))
                    : Versus(Quoted(a.name), Quoted(b.name))) +
           "\n";
  }
  if (report.reservedDiffers) {
    out += "  header:     reserved bytes 0x11-0x19: " +
           Versus(HexDigits(a.reserved), HexDigits(b.reserved)) + "\n";
  }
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

std::string SectorsText(const std::vector<SectorAddress>& sectors) {
  ItemList items;
  for (const SectorAddress& at : sectors) {
    items.Add([&] { return SectorAddressText(at); });
  }
  return Format("%zu sector%s: ", items.size(), items.size() == 1 ? "" : "s") + items.Joined();
}

// A file system's file that is not compared: on one disk only, or its
// chain not whole on either.
std::string NotComparedText(const FileDiff& file) {
  // Presence is tested before the chains, so a file on one disk only is reported as that even if
  // its chain is broken as well.
  if (file.presence == Presence::kFirstOnly) return "only in image 1";
  if (file.presence == Presence::kSecondOnly) return "only in image 2";
  std::string out;
  for (int s = 0; s < kSides; ++s) {
    if (file.notWhole[s].empty()) continue;
    out += (out.empty() ? "" : "; ") + Format("not whole in image %d: ", s + 1) + file.notWhole[s];
  }
  return out;
}

// Characters of a shown name: its bytes but UTF-8's continuation bytes, one
// column each for the half-width katakana and the yen sign of a host name.
std::size_t Columns(const std::string& shown) {
  // Adds 1 for each byte that does not have the form 10xxxxxx. A half-width katakana takes three
  // bytes in UTF-8, two of them continuation bytes, so it counts as one column.
  std::size_t columns = 0;
  for (const char c : shown) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The tests run from weakest to strongest knowledge: not comparable, then same, then differs.
// Lengths and byte counts are used only after Compared() holds, since before that they need not
// describe the whole file.
std::string FileLine(const FileDiff& file, int width) {
  const CutRowReport& a = file.cut[0];
  const CutRowReport& b = file.cut[1];
  const std::string name = EscapeBytes(file.row->name);
  const std::size_t columns = Columns(name);
  // The comparison guards the unsigned subtraction, which would wrap to a huge pad for a name
  // wider than the column. Such a name is printed in full and pushes its text to the right.
  const std::size_t pad = columns < static_cast<std::size_t>(width) ? width - columns : 0;
  std::string out = "    " + name + std::string(pad, ' ') + " ";
  if (!file.Compared()) {
    // Not whole on one side while the other's is gone: only in one image.
    return out + NotComparedText(file) + "\n";
  }
  if (file.Same()) {
    // Same() requires equal lengths, so image 1's read can speak for both from here on.
    if (!a.read.stops()) return out + "same\n";
    if (a.read.length == 0) return out + "same: d88cut writes nothing from either\n";
    return out + Format("same: both write %d of %d bytes\n", a.read.length, file.row->size);
  }
  out += "differs: ";
  // Only this common prefix was compared byte by byte. With lengths 1000 and 800, `both` is 800
  // and the other 200 bytes are covered by the length text.
  const int both = std::min(a.read.length, b.read.length);
  if (a.read.length != b.read.length) {
    out += "image 1 writes " + WrittenText(a.read, a.stopReason) + ", image 2 writes " +
           WrittenText(b.read, b.stopReason) + "; ";
    // The length is then the whole difference, and there is no first offset or sector to name.
    if (file.bytesDiffering == 0) {
      return out + Format("the %d bytes both write are the same\n", both);
    }
    out += Format("of the %d bytes both write ", both);
  }
  // bytesDiffering is above 0 on reaching this line: with equal lengths nothing else could have
  // made the file differ, and with unequal ones the zero case has returned. So firstOffset is
  // meaningful here.
  out += Format("%d of %d bytes differ, first at offset %d; ", file.bytesDiffering, both,
                file.firstOffset);
  return out + SectorsText(file.sectors) + "\n";
}

// The order matters: a difference found outranks an incomplete comparison, since more comparing
// could not undo it. The header answer can be reached only with ignoreHeader set, as otherwise
// Differs would have returned first. A header readable in one image only counts as a difference
// even then.
std::string Verdict(const PairReport& report, bool ignoreHeader) {
  if (report.Differs(ignoreHeader)) return "differs";
  if (!report.Complete()) return "not compared in full";
  if (report.HeaderDiffers()) return "same but for the header (--ignore-header)";
  return "same";
}

std::string SectorsLine(const PairReport& report) {
  // The counts hold nothing usable in this case, and printing them would look like a real result.
  if (report.uncounted) {
    return "  sectors:    not counted: the disks are the same bytes in both images\n";
  }
  return "  sectors:    " + CountsText(report.counts) + "\n";
}

std::string MoreDisksText(bool more) {
  return more ? Format(", more follow: only the first %d are compared", D88Image::kMaxDisks)
              : std::string();
}

// The tracks in one image only, the records, and the tracks not compared in
// full, in track order each.
std::string TrackLines(const PairReport& report) {
  std::string out;
  for (const TrackOnly& track : report.tracksOnly) {
    // A negative record count marks a track whose records were not listed, which must not be
    // confused with a track of 0 records.
    out += Format("  track %d:   only in image %d (", track.track, track.side + 1) +
           (track.records < 0 ? std::string("not listed")
                              : Format("%lld records", static_cast<long long>(track.records))) +
           ")\n";
  }
  for (const TableEntryDiff& entry : report.tableEntries) {
    out += Format("  track table: track %d: %lld vs %lld (absent in both)\n", entry.track,
                  static_cast<long long>(entry.entry[0]), static_cast<long long>(entry.entry[1]));
  }
  // Single records and runs, in track order.
  std::size_t run = 0;
  // Merges two lists that are each sorted by track. `run` carries over between records, so each
  // run is printed once: with runs on tracks 3 and 9 and a record on track 5, the order is 3, 5,
  // 9. The strict comparison puts a record before a run of the same track.
  for (const SectorDiff& diff : report.sectors) {
    for (; run < report.runs.size() && report.runs[run].track < diff.track; ++run) {
      out += RunLine(report.runs[run]);
    }
    out += SectorLine(diff);
  }
  // Prints the runs at or beyond the last single record's track, or all of them when there are no
  // single records.
  for (; run < report.runs.size(); ++run) out += RunLine(report.runs[run]);
  return out + ShortfallLines(report.shortfalls);
}

}  // namespace

// A disk that is not null must have its layout and geometry set, as both are followed unchecked.
// TextPair also compares these texts to decide whether two file systems differ.
std::string FileSystemText(const FilesOfDisk* disk) {
  if (disk == nullptr) return "none";
  return std::string("N88-BASIC ") + disk->fs.layout->geometry->name;
}

// Measures names after escaping and in columns, just as FileLine pads them; measuring raw bytes
// would misalign the list.
int FileNameWidth(const std::vector<FileDiff>& files) {
  std::size_t width = 8;
  for (const FileDiff& file : files) width = std::max(width, Columns(EscapeBytes(file.row->name)));
  return static_cast<int>(width);
}

// The limits come from the constants themselves, so the message follows when one is changed. kNone
// gives an empty string.
std::string ShortfallText(Shortfall why) {
  switch (why) {
    case Shortfall::kBudget:
      return Format("d88diff lists at most %lld records and compares at most %lld data bytes "
                    "in a run",
                    static_cast<long long>(ListingBudget::kRecords),
                    static_cast<long long>(ListingBudget::kBytes));
    case Shortfall::kWalkLimit:
      return Format("no count ends its walk within %d records, and the images differ after "
                    "it",
                    D88Image::kMaxWalkRecords);
    case Shortfall::kNone:
      break;
  }
  return "";
}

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

// Starts with a blank line to set the pair off from the block before it.
std::string TextPair(const PairReport& report, bool ignoreHeader) {
  std::string out = Format("\ndisk %d: ", report.index) + Verdict(report, ignoreHeader) + "\n";
  if (report.other != report.index) out += Format("  paired with image 2's disk %d\n", report.other);
  for (int s = 0; s < kSides; ++s) {
    if (!report.header[s].read) out += Format("  its header cannot be read in image %d\n", s + 1);
  }
  out += HeaderLines(report);
  // Only the track and record lines are replaced by the reference to the earlier disk. The header,
  // recognition, files and counts are still written for this pair.
  if (report.bodyOf >= 0) {
    out += Format("  as disk %d: its tracks start where disk %d's do, in both images\n",
                  report.bodyOf, report.bodyOf);
  } else {
    out += TrackLines(report);
  }
  // The table entries decide whether there is a line, by pointer; the recognition strings only
  // supply its words.
  if (report.recognised[0] != report.recognised[1]) {
    out += "  recognised: " + Versus(report.recognition[0], report.recognition[1]) + "\n";
  }
  // Compared as text because each disk may own a separate FilesOfDisk: different pointers would
  // not mean different kinds of file system. One missing on one side shows as "none".
  const std::string systems[kSides] = {FileSystemText(report.fileSystem[0].get()),
                                       FileSystemText(report.fileSystem[1].get())};
  if (systems[0] != systems[1]) out += "  file system: " + Versus(systems[0], systems[1]) + "\n";
  if (!report.files.empty()) {
    out += report.OfFileSystems() ? "  files of the N88-BASIC file systems:\n"
                                  : "  files, as d88cut would cut them:\n";
    // The five files' column stays as it was; a file system's is as wide as
    // its longest name.
    const int width = report.OfFileSystems() ? FileNameWidth(report.files) : 8;
    for (const FileDiff& file : report.files) out += FileLine(file, width);
  }
  return out + SectorsLine(report);
}

// Disk indexes are printed from 0 as stored, while the image number is raised by one.
std::string TextDiskOnly(int index, int side) {
  return Format("\ndisk %d: only in image %d\n", index, side + 1);
}

std::string TextDisksPast64(DisksPast64 past) {
  switch (past) {
    case DisksPast64::kFirstOnly:
    case DisksPast64::kSecondOnly:
      return Format("\nmore than %d disks: only in image %d\n", D88Image::kMaxDisks,
                    past == DisksPast64::kFirstOnly ? 1 : 2);
    case DisksPast64::kBoth:
      // Disks are numbered from 0, so with a limit of 64 the last one listed is disk 63.
      return Format("\nmore than %d disks: in both images, those after disk %d not compared\n",
                    D88Image::kMaxDisks, D88Image::kMaxDisks - 1);
    case DisksPast64::kNeither:
    case DisksPast64::kSame:
      break;
  }
  return "";
}

std::string TextWholeFile(const WholeFile& whole) {
  std::string out;
  for (const OutsideDiff& diff : whole.differences) out += "\n" + OutsideDiffText(diff) + "\n";
  // The note on the record limit appears only when no difference was listed. Otherwise the lines
  // above already show that the images differ outside the records.
  if (!whole.complete && whole.differences.empty()) {
    out += Format("\noutside every header and record: not compared: more than %lld "
                  "records in an image\n",
                  static_cast<long long>(kOutsideRecords));
  }
  // Independent of the tests above, so this line can follow listed differences.
  if (whole.storedDifferently) {
    out += "\nstored differently: the same records at other places in the file\n";
  }
  return out;
}

// The pair and differing counts are written even when zero, while the other remarks appear only
// when they apply. The closing sentence follows `outcome` as the caller worked it out; it is not
// derived from the totals here.
std::string TextEnd(const RunTotals& totals, int disksOnly, Outcome outcome) {
  std::string out = Format("\nsummary:    %d disk pair%s, %d differing", totals.pairs,
                           totals.pairs == 1 ? "" : "s", totals.pairsDiffering);
  if (totals.pairsShort > 0) out += Format(", %d not compared in full", totals.pairsShort);
  if (disksOnly > 0) out += Format(", %d disk%s in one image only", disksOnly, disksOnly == 1 ? "" : "s");
  out += "; sectors " + CountsText(totals.counts);
  // These pairs add no usable counts to the sector totals, so the reader is told how many were
  // left out.
  if (totals.pairsUncounted > 0) {
    out += Format(" (%d disk pair%s the same bytes, not counted)", totals.pairsUncounted,
                  totals.pairsUncounted == 1 ? "" : "s");
  }
  out += "\n";
  switch (outcome) {
    case Outcome::kSame:
      return out + "the images are the same\n";
    // Leaves the switch for the shared last line, so a difference is also the answer for a value
    // outside the enum.
    case Outcome::kDiffer:
      break;
    case Outcome::kNotInFull:
      return out + "no difference found, but the images are not compared in full\n";
  }
  return out + "the images differ\n";
}
