// d88diff [--ignore-header] [--json] [--pair] IMAGE1 IMAGE2: says what differs between
// two D88 images, sector by sector, and whether the five files do.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "compared_image.h"
#include "diff_json.h"
#include "diff_options.h"
#include "diff_report.h"
#include "diff_text.h"
#include "disk_compare.h"
#include "disk_order.h"
#include "outside_bytes.h"
#include "report/image_shape.h"
#include "usertext/arguments.h"
#include "usertext/console_text.h"
#include "tablefile/chosen_table.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

// As cmp and diff: same, different, trouble; and not compared in full, for
// which the answer is not known.
constexpr int kStatusSame = 0;
constexpr int kStatusDifferent = 1;
constexpr int kStatusTrouble = 2;
constexpr int kStatusNotInFull = 2;

bool g_written = true;  // false once a write to a Windows console failed

int FinishOutput(int status) {
  return ::FinishOutput("d88diff", "comparison", status, kStatusTrouble, g_written);
}

int CannotOpen(const char* path, const D88Image& image) {
  return ::CannotOpen("d88diff", path, image.OpenFailedInRead(), image.GetOpenError(),
                      kStatusTrouble);
}

// A name in UTF-8 reaches a Windows console as Unicode.
void Put(const std::string& text) {
  if (!WriteUtf8(stdout, text)) g_written = false;
}

// The disk the directory lists after the 64th, when that is one of the 64
// again: from there on it lists them again in the same order. -1 otherwise.
int ListedAgainFrom(D88Image& image) {
  if (!image.SelectDisk(D88Image::kMaxDisks - 1)) return -1;
  const std::int64_t next =
      std::int64_t{image.GetDiskOffset()} + std::int64_t{image.GetDiskSize()};
  for (int index = 0; index < D88Image::kMaxDisks; ++index) {
    if (image.SelectDisk(index) && image.GetDiskOffset() == next) return index;
  }
  return -1;
}

DisksPast64 FindDisksPast64(ComparedImage* images, const ImageSide (&sides)[kSides],
                            const ByteMatch& match) {
  if (sides[0].moreDisks != sides[1].moreDisks) {
    return sides[0].moreDisks ? DisksPast64::kFirstOnly : DisksPast64::kSecondOnly;
  }
  if (!sides[0].moreDisks) return DisksPast64::kNeither;
  if (match.Identical()) return DisksPast64::kSame;
  const int again = ListedAgainFrom(images[0].image);
  return again >= 0 && again == ListedAgainFrom(images[1].image) ? DisksPast64::kSame
                                                                 : DisksPast64::kBoth;
}

// Compares the images' disks pair by pair, writing each pair out, as text or
// as JSON, as soon as it is done.
Outcome CompareImages(ComparedImage* images, const ImageSide (&sides)[kSides],
                      const DiffOptions& options, const FileTable& table) {
  Put(options.json ? JsonStart(sides, options.ignoreHeader) : TextStart(sides));
  const ByteMatch match(images[0].file, images[1].file, images[1].samePrefix);
  // The same disks in another order differ as the images do, in one line;
  // --pair compares them as they match.
  const std::vector<int> order = FindDiskOrder(images, match, options.ignoreHeader, table);
  if (!order.empty()) {
    if (!options.json) Put("\n" + DiskOrderText(order) + "\n");
    if (!options.pair) {
      Put(options.json ? JsonOrderOnly(order) : "\nthe images differ\n");
      return Outcome::kDiffer;
    }
  }
  RunTotals totals;
  bool headersDiffer = false;  // in a pair, whether or not counted
  const int pairs = std::min(sides[0].diskCount, sides[1].diskCount);
  DiskComparer comparer(images, &match, table);
  for (int index = 0; index < pairs; ++index) {
    const PairReport report =
        comparer.Compare(index, order.empty() ? index : order[static_cast<std::size_t>(index)]);
    ++totals.pairs;
    if (report.Differs(options.ignoreHeader)) {
      ++totals.pairsDiffering;
    } else if (!report.Complete()) {
      ++totals.pairsShort;
    }
    totals.complete = totals.complete && report.Complete();
    if (report.uncounted) ++totals.pairsUncounted;
    totals.counts.Add(report.counts);
    headersDiffer = headersDiffer || report.HeaderDiffers();
    Put(options.json ? JsonPair(report, options.ignoreHeader, index == 0)
                     : TextPair(report, options.ignoreHeader));
  }
  std::vector<std::pair<int, int>> disksOnly;  // index, side
  for (int s = 0; s < kSides; ++s) {
    for (int index = pairs; index < sides[s].diskCount; ++index) {
      disksOnly.emplace_back(index, s);
      if (!options.json) Put(TextDiskOnly(index, s));
    }
  }
  const DisksPast64 past = FindDisksPast64(images, sides, match);
  if (!options.json) Put(TextDisksPast64(past));
  if (past == DisksPast64::kBoth) totals.complete = false;
  WholeFile whole = CompareOutsideBytes(
      images, match.Identical(), past != DisksPast64::kNeither && past != DisksPast64::kSame);
  totals.complete = totals.complete && whole.complete;
  Outcome outcome = Outcome::kSame;
  if (!order.empty() || totals.pairsDiffering > 0 || !disksOnly.empty() || past == DisksPast64::kFirstOnly ||
      past == DisksPast64::kSecondOnly || !whole.differences.empty()) {
    outcome = Outcome::kDiffer;
  } else if (!totals.complete) {
    outcome = Outcome::kNotInFull;
  }
  whole.storedDifferently = outcome == Outcome::kSame && !whole.identical && !headersDiffer;
  if (!options.json) Put(TextWholeFile(whole));
  Put(options.json ? JsonEnd(totals, disksOnly, past, whole, order, outcome)
                   : TextEnd(totals, static_cast<int>(disksOnly.size()), outcome));
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  const DiffOptions options = ParseDiffOptions(args.argc(), args.argv());
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kDiffCommandLine, options.line, FinishOutput);
  }

  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) {
    PrintUtf8(stderr, "d88diff: %s\n", ShownText(problem).c_str());
    return kStatusTrouble;
  }
  ComparedImage images[kSides];
  ImageSide sides[kSides];
  for (int s = 0; s < kSides; ++s) {
    int error = 0;
    const bool opened = s == 0 ? images[s].Open(options.paths[s], &error)
                               : images[s].OpenAgainst(options.paths[s], images[0], &error);
    if (!opened) return CannotOpen(options.paths[s], images[s].image);
    sides[s].path = options.paths[s];
    sides[s].bytes = images[s].file.size;
    sides[s].diskCount = images[s].image.GetDiskCount();
    sides[s].moreDisks = images[s].image.HasMoreDisks();
    const std::string notD88 = NotD88Note(images[s].image, images[s].file.size);
    if (!notD88.empty()) sides[s].notes.push_back(notD88);
  }
  switch (CompareImages(images, sides, options, chosen.table())) {
    case Outcome::kSame:
      return FinishOutput(kStatusSame);
    case Outcome::kDiffer:
      return FinishOutput(kStatusDifferent);
    case Outcome::kNotInFull:
      break;
  }
  return FinishOutput(kStatusNotInFull);
}
