#include "outside_bytes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "d88/track_view.h"
#include "report/text.h"

namespace {

using Run = std::pair<std::int64_t, std::int64_t>;  // [first, second)

// The bytes of one image outside every field, as runs in file order, those
// from `tailStart` on apart.
struct Outside {
  bool complete = true;
  std::vector<Run> inside;
  std::vector<Run> tail;
  // Bytes 9 to 13 of each record header, in the order of the walks.
  std::vector<unsigned char> reserved;
};

// Adds [from, to) to `covered`, joined to the run before when they touch.
void Cover(std::vector<Run>* covered, std::int64_t from, std::int64_t to) {
  if (from >= to) return;
  if (!covered->empty() && covered->back().second >= from && covered->back().first <= from) {
    covered->back().second = std::max(covered->back().second, to);
    return;
  }
  covered->push_back({from, to});
}

Outside FindOutside(ComparedImage& side) {
  Outside outside;
  D88Image& image = side.image;
  const std::int64_t size = side.file.size;
  std::vector<Run> covered;
  std::set<std::int64_t> walked;  // track starts: a track shared is walked once
  std::int64_t records = 0;
  std::int64_t tailStart = 0;
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    if (!image.SelectDisk(disk)) continue;
    const std::int64_t offset = image.GetDiskOffset();
    Cover(&covered, offset, std::min(size, offset + D88Image::kHeaderSize));
    // The disks follow each other by their size fields; the last one's
    // ends the disks (a directory listed again leads back, not past it).
    tailStart = std::max(tailStart, std::min(size, std::max(offset + D88Image::kHeaderSize,
                                                            offset + std::int64_t{image.GetDiskSize()})));
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      const std::int64_t start = image.GetTrackStart(track);
      if (start < 0 || !walked.insert(start).second) continue;
      const TrackView view = ViewTrack(image, track);
      records += static_cast<std::int64_t>(view.records.size());
      if (records > kOutsideRecords) {
        outside.complete = false;
        return outside;
      }
      for (const TrackRecord& record : view.records) {
        const std::int64_t at = record.headerOffset;
        Cover(&covered, at, std::min(size, record.header.dataOffset + record.held));
        // Bytes 9 to 13 of a record header are no field: compared apart.
        const unsigned char* header = side.file.data + at;
        outside.reserved.insert(outside.reserved.end(),
                                header + SectorRecordHeader::kStatusOffset + 1,
                                header + SectorRecordHeader::kDataLengthOffset);
      }
    }
  }
  // Tracks stored in the order of their table are in order already.
  if (!std::is_sorted(covered.begin(), covered.end())) std::sort(covered.begin(), covered.end());
  std::int64_t at = 0;
  const auto gap = [&](std::int64_t to) {
    for (std::int64_t from = at; from < to;) {
      // A gap across the tail's start is cut there.
      const std::int64_t end = from < tailStart ? std::min(to, tailStart) : to;
      (from < tailStart ? outside.inside : outside.tail).push_back({from, end});
      from = end;
    }
  };
  for (const Run& run : covered) {
    if (run.first > at) gap(run.first);
    at = std::max(at, run.second);
  }
  gap(size);
  return outside;
}

// Compares the bytes of the runs of both images as two sequences.
OutsideDiff CompareRuns(const ByteView (&files)[kSides], const std::vector<Run> (&runs)[kSides],
                        OutsideDiff::Where where) {
  OutsideDiff diff;
  diff.where = where;
  for (int s = 0; s < kSides; ++s) {
    for (const Run& run : runs[s]) diff.bytes[s] += run.second - run.first;
  }
  std::size_t index[kSides] = {0, 0};
  std::int64_t within[kSides] = {0, 0};  // into the current runs
  std::int64_t compared = 0;
  while (index[0] < runs[0].size() && index[1] < runs[1].size()) {
    const Run& a = runs[0][index[0]];
    const Run& b = runs[1][index[1]];
    const std::int64_t length =
        std::min(a.second - a.first - within[0], b.second - b.first - within[1]);
    const unsigned char* x = files[0].data + a.first + within[0];
    const unsigned char* y = files[1].data + b.first + within[1];
    if (length > 0 && std::memcmp(x, y, static_cast<std::size_t>(length)) != 0) {
      std::int64_t k = 0;
      while (x[k] == y[k]) ++k;
      diff.firstDiffering = compared + k;
      return diff;
    }
    compared += length;
    for (int s = 0; s < kSides; ++s) {
      within[s] += length;
      const Run& run = runs[s][index[s]];
      if (within[s] == run.second - run.first) {
        ++index[s];
        within[s] = 0;
      }
    }
  }
  return diff;
}

bool Differs(const OutsideDiff& diff) {
  return diff.bytes[0] != diff.bytes[1] || diff.firstDiffering >= 0;
}

}  // namespace

WholeFile CompareOutsideBytes(ComparedImage* images, bool identical, bool unlistedDisks) {
  WholeFile whole;
  whole.identical = identical;
  if (identical) return whole;
  const ByteView files[kSides] = {images[0].file, images[1].file};
  const int disks[kSides] = {images[0].image.GetDiskCount(), images[1].image.GetDiskCount()};
  if (disks[0] == 0 && disks[1] == 0) {
    const std::vector<Run> runs[kSides] = {{{0, files[0].size}}, {{0, files[1].size}}};
    const OutsideDiff diff = CompareRuns(files, runs, OutsideDiff::Where::kNotD88);
    if (Differs(diff)) whole.differences.push_back(diff);
    return whole;
  }
  // A disk in one image only already makes them differ, and so do disks past
  // the 64th in one image; in both, they are not compared unless the
  // directories list the same disks again.
  if (disks[0] == 0 || disks[1] == 0 || unlistedDisks) return whole;
  Outside outside[kSides];
  for (int s = 0; s < kSides; ++s) {
    outside[s] = FindOutside(images[s]);
    if (!outside[s].complete) {
      whole.complete = false;
      return whole;
    }
  }
  const std::vector<Run> inside[kSides] = {outside[0].inside, outside[1].inside};
  const std::vector<Run> tail[kSides] = {outside[0].tail, outside[1].tail};
  const ByteView held[kSides] = {
      {outside[0].reserved.data(), static_cast<std::int64_t>(outside[0].reserved.size())},
      {outside[1].reserved.data(), static_cast<std::int64_t>(outside[1].reserved.size())}};
  const std::vector<Run> all[kSides] = {{{0, held[0].size}}, {{0, held[1].size}}};
  for (const OutsideDiff& diff :
       {CompareRuns(files, inside, OutsideDiff::Where::kOutsideFields),
        CompareRuns(held, all, OutsideDiff::Where::kRecordReserved),
        CompareRuns(files, tail, OutsideDiff::Where::kAfterLastDisk)}) {
    if (Differs(diff)) whole.differences.push_back(diff);
  }
  return whole;
}

std::string OutsideDiffText(const OutsideDiff& diff) {
  const char* label = "";
  const char* at = "byte";
  const char* of = " of them";
  switch (diff.where) {
    case OutsideDiff::Where::kNotD88:
      label = "not D88 images";
      at = "offset";
      of = "";
      break;
    case OutsideDiff::Where::kOutsideFields:
      label = "outside every header and record";
      break;
    case OutsideDiff::Where::kRecordReserved:
      label = "bytes 9-13 of the record headers";
      break;
    case OutsideDiff::Where::kAfterLastDisk:
      label = "after the last disk";
      break;
  }
  const long long a = diff.bytes[0];
  const long long b = diff.bytes[1];
  const long long first = diff.firstDiffering;
  if (a == 0 || b == 0) {
    return Format("%s: %lld byte%s in image %d only", label, a + b, a + b == 1 ? "" : "s",
                  a == 0 ? 2 : 1);
  }
  std::string text = a == b ? Format("%s: %lld bytes each", label, a)
                            : Format("%s: %lld vs %lld bytes", label, a, b);
  if (first >= 0) return text + Format(", they differ at %s %lld%s", at, first, of);
  return text + Format(", the first %lld the same", std::min(a, b));
}

const char* OutsideDiffName(OutsideDiff::Where where) {
  switch (where) {
    case OutsideDiff::Where::kNotD88:
      return "not_d88_images";
    case OutsideDiff::Where::kOutsideFields:
      return "outside_the_fields";
    case OutsideDiff::Where::kRecordReserved:
      return "record_header_bytes_9_13";
    case OutsideDiff::Where::kAfterLastDisk:
      return "after_the_last_disk";
  }
  return "";
}
