// d88info [-t] [--json] IMAGE: shows the disks of a D88 image as d88cut sees
// them, with the digests that identify a dump.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "byte_views.h"
#include "d88/d88_image.h"
#include "digest/digests.h"
#include "disk_report.h"
#include "hash_once.h"
#include "json_output.h"
#include "options.h"
#include "report.h"
#include "report/image_shape.h"
#include "text_output.h"
#include "usertext/arguments.h"
#include "usertext/console_text.h"
#include "tablefile/chosen_table.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;

// The leading :: is needed: inside this namespace the plain name finds this wrapper and hides the
// shared function.
int FinishOutput(int status, bool written = true) {
  return ::FinishOutput("d88info", "listing", status, kStatusFailed, written);
}

int CannotOpen(const char* path, const D88Image& image) {
  return ::CannotOpen("d88info", path, image.OpenFailedInRead(), image.GetOpenError(),
                      kStatusFailed);
}

// Every disk, each read once: a disk at the offset of an earlier one (size
// fields that lead back) is that disk again.
void ReadDisks(D88Image& image, ByteView file, ImageReport* report) {
  std::map<std::int64_t, std::size_t> byOffset;
  ReportCache cache;
  std::vector<std::size_t> sameAs(static_cast<std::size_t>(report->diskCount));
  for (int i = 0; i < report->diskCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    sameAs[index] = index;
    if (image.SelectDisk(i)) {
      const auto found = byOffset.find(image.GetDiskOffset());
      if (found != byOffset.end()) {
        sameAs[index] = found->second;
        report->disks.emplace_back();
        continue;
      }
      byOffset.emplace(image.GetDiskOffset(), index);
    }
    report->disks.push_back(ReadDiskReport(image, *report->table, file, i, report->withTracks,
                                           report->withMap, report->disks, &cache));
  }

  std::vector<HashJob*> jobs;
  for (std::size_t i = 0; i < report->disks.size(); ++i) {
    if (sameAs[i] != i) continue;
    DiskReport& disk = report->disks[i];
    jobs.push_back(&disk.stored.job);
    if (disk.bodyOf >= 0) continue;
    jobs.push_back(&disk.payload.job);
    for (HashedCutRow& row : disk.cutRows) jobs.push_back(&row.hashed.job);
  }
  HashEachOnce(jobs);

  for (DiskReport& disk : report->disks) {
    if (disk.bodyOf < 0) continue;
    const DiskReport& from = report->disks[static_cast<std::size_t>(disk.bodyOf)];
    disk.payload.job.digests = from.payload.job.digests;
    for (std::size_t k = 0; k < disk.cutRows.size(); ++k) {
      disk.cutRows[k].hashed.job.digests = from.cutRows[k].hashed.job.digests;
    }
  }

  for (std::size_t i = 0; i < report->disks.size(); ++i) {
    if (sameAs[i] == i) continue;
    report->disks[i] = report->disks[sameAs[i]];
    report->disks[i].index = static_cast<int>(i);
    report->disks[i].sameAs = static_cast<int>(sameAs[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  const Options options = ParseOptions(args.argc(), args.argv());
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kInfoCommandLine, options.line,
                             [](int status) { return FinishOutput(status); });
  }
  const bool views = !options.views.dumps.empty() || !options.views.finds.empty();
  if (!views && !StartHashing("d88info")) return kStatusFailed;

  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) {
    PrintUtf8(stderr, "d88info: %s\n", ShownText(problem).c_str());
    return kStatusFailed;
  }
  const auto usageError = [&options](const std::string& why) {
    CommandLine line = options.line;
    line.action = CommandAction::kUsageError;
    line.problem = why;
    return AnswerCommandLine(kInfoCommandLine, line,
                             [](int status) { return FinishOutput(status); });
  };
  // A NAME of --dump is a file of the run's table, known only now, or else
  // one of a disk's own file system, known once the image is open.
  ByteViewOptions viewOptions = options.views;
  viewOptions.table = &chosen.table();
  std::vector<std::pair<DumpTarget*, std::string>> unresolved;
  for (DumpTarget& target : viewOptions.dumps) {
    if (ResolveDumpTarget(chosen.table(), &target, &problem)) continue;
    if (!MayNameFileSystemFile(target)) return usageError(problem);
    unresolved.emplace_back(&target, problem);
  }
  D88Image image;
  if (!image.Open(options.path)) {
    // A NAME no table knows stays the command line's fault, said first.
    if (!unresolved.empty()) return usageError(unresolved.front().second);
    return CannotOpen(options.path, image);
  }
  for (auto& [target, why] : unresolved) {
    if (!ResolveFileSystemName(image, chosen.table(), viewOptions.disk, target, &why)) {
      return usageError(why);
    }
  }
  if (views) {
    bool complete = true;
    const bool written =
        ByteViews(image, options.path, viewOptions,
                  [](const std::string& text) { return WriteUtf8(stdout, text); }, &complete);
    return FinishOutput(complete ? kStatusOk : kStatusFailed, written);
  }
  // The digests are of the bytes the reader walks, which an open image holds.
  ByteView file;
  image.GetImageBytes(&file.data, &file.size);

  ImageReport report;
  report.path = options.path;
  report.table = &chosen.table();
  report.withTracks = options.tracks;
  report.withMap = options.map;
  report.fileSize = file.size;
  report.diskCount = image.GetDiskCount();
  report.moreDisks = image.HasMoreDisks();
  const std::string notD88 = NotD88Note(image, file.size);
  if (!notD88.empty()) report.notes.push_back(notD88);
  ReadDisks(image, file, &report);

  const std::string out =
      options.json || options.map ? JsonReport(report) : TextReport(report);
  // A name in UTF-8 reaches a Windows console as Unicode.
  return FinishOutput(kStatusOk, WriteUtf8(stdout, out));
}
