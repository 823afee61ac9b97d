#include "run_ls.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "d88/d88_image.h"
#include "digest/digests.h"
#include "diskfiles/file_read.h"
#include "n88/fault_text.h"
#include "options.h"
#include "report/cut_rows.h"
#include "report/digest_verdict.h"
#include "report/file_listing.h"
#include "report/json_bytes.h"
#include "report/n88_listing.h"
#include "tablefile/chosen_table.h"
#include "usertext/console_text.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;

int Finish(int status) { return FinishOutput("d88ls", "listing", status, kStatusFailed); }

// One file of a disk as its read found it.
struct ListedFile {
  FileRead read;
  std::string stopReason;  // why the read stops: "not found"; empty for a whole read
  HashJob job;       // its SHA-1, when the table gives one to judge it by
  DigestVerdict verdict = DigestVerdict::kNone;
};

struct ListedDisk {
  int index = 0;
  std::string name;                   // the name field's text
  const DiskFiles* kind = nullptr;  // what recognised it; null: nothing
  // Its files, which the listed files' reads point into: held in one place
  // while the list grows. Its file system, when no table names the disk.
  std::unique_ptr<FilesOfDisk> own;
  const FilesOfDisk* fileSystem() const { return own && own->OfFileSystem() ? own.get() : nullptr; }
  std::vector<ListedFile> files;
};

std::vector<ListedDisk> ListDisks(D88Image& image, const FileTable& table) {
  std::vector<ListedDisk> disks;
  // The reads of files that no SHA-1 judges, whose bytes are not kept.
  std::vector<unsigned char> scratch;
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    ListedDisk disk;
    disk.index = i;
    if (!image.SelectDisk(i)) continue;
    disk.name = image.GetDiskName();
    disk.own = std::make_unique<FilesOfDisk>();
    TakeFilesOfSelectedDisk(image, table, disk.own.get());
    disk.kind = disk.own->recognised;
    const DiskFiles* files = disk.own->files;
    if (files != nullptr) {
      const auto largest = static_cast<std::size_t>(std::max(files->LargestRead(), 0));
      scratch.resize(std::max(scratch.size(), largest));
      for (const DiskFile& file : files->files) {
        ListedFile listed;
        listed.read =
            file.sha1.empty() ? ReadDiskFile(image, file, scratch.data()) : ReadDiskFile(image, file);
        if (listed.read.stops()) listed.stopReason = StopReason(image, listed.read.stop);
        // Only a whole file's bytes are kept, to be judged by the table's SHA-1.
        if (listed.read.stops()) std::vector<unsigned char>().swap(listed.read.bytes);
        disk.files.push_back(std::move(listed));
      }
    }
    disks.push_back(std::move(disk));
  }
  return disks;
}

// Hashes the files the table gives a SHA-1, all at once.
bool JudgeDigests(std::vector<ListedDisk>& disks) {
  std::vector<HashJob*> jobs;
  for (ListedDisk& disk : disks) {
    for (ListedFile& file : disk.files) {
      if (file.read.bytes.empty()) continue;
      file.job.runs.push_back({file.read.bytes.data(), file.read.bytes.size()});
      jobs.push_back(&file.job);
    }
  }
  if (jobs.empty()) return true;
  if (!StartHashing("d88ls")) return false;
  HashAll(jobs);
  for (ListedDisk& disk : disks) {
    for (ListedFile& file : disk.files) {
      if (!file.job.runs.empty()) file.verdict = JudgeDigest(*file.read.row, file.job.digests.sha1);
    }
  }
  return true;
}

void PrintText(const std::vector<ListedDisk>& disks) {
  for (const ListedDisk& disk : disks) {
    std::string kind = "not recognised";
    const FilesOfDisk* fs = disk.fileSystem();
    if (disk.kind != nullptr || fs != nullptr) {
      kind = disk.kind != nullptr ? EscapeBytes(disk.kind->name) : N88KindText(fs->fs);
      kind += ", " + FileCountText(disk.files.size());
    }
    PrintUtf8(stdout, "disk %d \"%s\": %s\n", disk.index, EscapeBytes(disk.name).c_str(),
              kind.c_str());
    if (fs != nullptr) {
      for (const N88Fault& fault : fs->fs.faults) {
        PrintUtf8(stdout, "  note: %s\n", N88FaultText(fault, fs->fs).c_str());
      }
    }
    // The names in a column as wide as the longest.
    int width = kLeastNameWidth;
    for (const ListedFile& listed : disk.files) {
      width = std::max(width, ShownNameWidth(listed.read.row->name));
    }
    for (std::size_t i = 0; i < disk.files.size(); ++i) {
      const ListedFile& listed = disk.files[i];
      std::string how = listed.read.stops() ? "reads " + WrittenText(listed.read, listed.stopReason)
                                            : std::string("reads whole");
      const std::string verdict = DigestVerdictText(listed.verdict);
      if (!verdict.empty()) how += "; " + verdict;
      if (fs != nullptr) how += "; " + N88FileWords(fs->fs.files[i]);
      PrintUtf8(stdout, "  %s\n",
                FileLineText(*listed.read.row, listed.read.sectorsAsked, width, how).c_str());
    }
  }
}

Json FileJson(const ListedFile& listed) {
  Json out = FileLineJson(*listed.read.row, listed.read.sectorsAsked);
  out["complete"] = !listed.read.stops();
  out["stop"] = listed.read.stops() ? Json(WrittenText(listed.read, listed.stopReason)) : Json();
  switch (listed.verdict) {
    case DigestVerdict::kMatches:
      out["sha1"] = "matches";
      break;
    case DigestVerdict::kDiffers:
      out["sha1"] = "differs";
      break;
    case DigestVerdict::kNone:
      out["sha1"] = nullptr;
      break;
  }
  return out;
}

void PrintJson(const std::vector<ListedDisk>& disks) {
  Json list = Json::array();
  for (const ListedDisk& disk : disks) {
    Json out;
    out["index"] = disk.index;
    out["name"] = BytesJson(disk.name);
    out["recognised"] = disk.kind != nullptr ? Json(disk.kind->name) : Json();
    // A disk's own file system, for a disk no table names.
    out["filesystem"] = disk.fileSystem() ? N88FileSystemJson(disk.fileSystem()->fs) : Json();
    Json files = Json::array();
    for (std::size_t i = 0; i < disk.files.size(); ++i) {
      Json file = FileJson(disk.files[i]);
      if (const FilesOfDisk* own = disk.fileSystem()) {
        AddN88FileFields(own->fs, own->fs.files[i], &file);
      }
      files.push_back(std::move(file));
    }
    out["files"] = std::move(files);
    list.push_back(std::move(out));
  }
  const Json document{{"disks", std::move(list)}};
  // Names from a table are UTF-8; a byte that is not stands replaced.
  WriteUtf8(stdout, document.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n");
}

}  // namespace

int RunD88Ls(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kLsCommandLine, options.line, Finish);
  }
  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) {
    PrintUtf8(stderr, "d88ls: %s\n", ShownText(problem).c_str());
    return kStatusFailed;
  }
  D88Image image;
  if (!image.Open(options.image)) {
    return CannotOpen("d88ls", options.image, image.OpenFailedInRead(), image.GetOpenError(),
                      kStatusFailed);
  }
  std::vector<ListedDisk> disks = ListDisks(image, chosen.table());
  if (!JudgeDigests(disks)) return kStatusFailed;
  if (options.json) {
    PrintJson(disks);
  } else {
    PrintText(disks);
  }
  return Finish(kStatusOk);
}
