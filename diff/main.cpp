// d88diff [--ignore-header] [--json] IMAGE1 IMAGE2: says what differs between
// two D88 images, sector by sector, and whether the five files do.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "compared_image.h"
#include "diff_json.h"
#include "diff_options.h"
#include "diff_report.h"
#include "diff_text.h"
#include "disk_compare.h"
#include "image_shape.h"
#include "usertext/arguments.h"
#include "usertext/console_text.h"

namespace {

// As cmp and diff: same, different, trouble.
constexpr int kStatusSame = 0;
constexpr int kStatusDifferent = 1;
constexpr int kStatusTrouble = 2;

bool g_written = true;  // false once a write to a Windows console failed

int FinishOutput(int status) {
  return ::FinishOutput("d88diff", "comparison", status, kStatusTrouble, g_written);
}

int CannotOpen(const char* path, const D88Image& image) {
  return ::CannotOpen("d88diff", path, image, kStatusTrouble);
}

// A name in UTF-8 reaches a Windows console as Unicode.
void Put(const std::string& text) {
  if (!WriteUtf8(stdout, text)) g_written = false;
}

// Compares the images' disks pair by pair, writing each pair out, as text or
// as JSON, as soon as it is done; true when the images are the same.
bool CompareImages(ComparedImage* images, const ImageSide (&sides)[kSides],
                   const DiffOptions& options) {
  Put(options.json ? JsonStart(sides, options.ignoreHeader) : TextStart(sides));
  RunTotals totals;
  const int pairs = std::min(sides[0].diskCount, sides[1].diskCount);
  DiskComparer comparer(images);
  for (int index = 0; index < pairs; ++index) {
    const PairReport report = comparer.Compare(index);
    ++totals.pairs;
    if (!report.Same(options.ignoreHeader)) ++totals.pairsDiffering;
    totals.counts.Add(report.counts);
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
  const bool same = totals.pairsDiffering == 0 && disksOnly.empty() &&
                    sides[0].moreDisks == sides[1].moreDisks;
  Put(options.json ? JsonEnd(totals, disksOnly, same)
                   : TextEnd(totals, static_cast<int>(disksOnly.size()), same));
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  const DiffOptions options = ParseDiffOptions(args.argc(), args.argv());
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kDiffCommandLine, options.line, FinishOutput);
  }

  ComparedImage images[kSides];
  ImageSide sides[kSides];
  for (int s = 0; s < kSides; ++s) {
    int error = 0;
    if (!images[s].Open(options.paths[s], &error)) {
      return CannotOpen(options.paths[s], images[s].image);
    }
    sides[s].path = options.paths[s];
    sides[s].bytes = images[s].file.size;
    sides[s].diskCount = images[s].image.GetDiskCount();
    sides[s].moreDisks = images[s].image.HasMoreDisks();
    const std::string notD88 = NotD88Note(images[s].image, images[s].file.size);
    if (!notD88.empty()) sides[s].notes.push_back(notD88);
  }
  const bool same = CompareImages(images, sides, options);
  return FinishOutput(same ? kStatusSame : kStatusDifferent);
}
