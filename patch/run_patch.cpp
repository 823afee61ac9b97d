#include "run_patch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "chosenfiles/put_files_of_disk.h"
#include "d88/d88_image.h"
#include "d88/user_path.h"
#include "digest/digests.h"
#include "diskfiles/file_read.h"
#include "diskfiles/disk_choice.h"
#include "diskfiles/put.h"
#include "gamedisk/game_table.h"
#include "n88/fault_text.h"
#include "tablefile/chosen_table.h"
#include "options.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "patchfile/file_patch.h"
#include "patchfile/patch_json.h"
#include "report/cut_rows.h"
#include "report/header_fields.h"
#include "report/image_shape.h"
#include "report/text.h"
#include "usertext/diagnostics.h"
#include "usertext/tool_lines.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;

// A patch is a few megabytes at most: five files, each byte changed twice
// over as hex with a run's keys around it. A larger file is no patch, and is
// not read whole into memory.
constexpr std::int64_t kLargestPatch = 64 << 20;

constexpr ToolLines kLines("d88patch");

// A free function because AnswerCommandLine takes it as a callback.
int FinishOutput(int status) { return kLines.Finish(status); }

bool OpenImage(D88Image& image, const char* path) {
  if (image.Open(path)) return true;
  kLines.CannotOpen(path, image.OpenFailedInRead(), image.GetOpenError());
  return false;
}

// Reads the patch file whole into `text`.
bool ReadPatchFile(const char* path, std::string* text) {
  errno = 0;
  std::ifstream in(UserPath(path), std::ios::binary);
  if (!in) {
    kLines.Fail("%s: cannot open: %s", path, ReasonText(errno));
    return false;
  }
  // One allocation for a file that states its size, so that a patch near
  // the limit costs its size in memory once, not a growing string's copies.
  std::error_code ec;
  const std::uintmax_t stated = std::filesystem::file_size(UserPath(path), ec);
  if (!ec && stated > static_cast<std::uintmax_t>(kLargestPatch)) {
    kLines.Fail("%s: more than %lld bytes: too large for a patch", path,
                static_cast<long long>(kLargestPatch));
    return false;
  }
  if (!ec) text->reserve(static_cast<std::size_t>(stated));
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text->append(chunk, static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::int64_t>(text->size()) > kLargestPatch) {
      kLines.Fail("%s: more than %lld bytes: too large for a patch", path,
                  static_cast<long long>(kLargestPatch));
      return false;
    }
  }
  if (in.bad()) {
    kLines.Fail("%s: cannot read: %s", path, ReasonText(errno));
    return false;
  }
  return true;
}

// The table of the run, and the files of its disks that patches are made of.
struct RunTable {
  const FileTable* table = nullptr;
  const DiskFiles* files = nullptr;
};

// Whether `text`, no patch, holds a D88 image: apply's operands given in
// another order.
bool LooksLikeImage(const std::string& text) {
  D88Image image;
  image.OpenBytes(reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<std::int64_t>(text.size()));
  return image.GetDiskCount() > 0 &&
         NotD88Note(image, static_cast<std::int64_t>(text.size())).empty();
}

// Reads the patch `text` of the file at `path` against `known`; `applying`:
// the run is apply's, whose first operand, when it is an image, is told to
// come second.
bool ReadPatch(const char* path, const std::string& text, const DiskFiles& known, Patch* patch,
               bool applying) {
  std::string problem;
  if (ReadPatchText(text, known, patch, &problem)) return true;
  if (applying && LooksLikeImage(text)) {
    kLines.Fail("%s looks like a D88 image: the patch comes first: d88patch apply PATCH IMAGE "
                "OUTPUT",
                path);
    return false;
  }
  kLines.Fail("%s: %s", path, problem.c_str());
  return false;
}

// "five" for 5: how the lines count a disk's files.
std::string CountWord(std::size_t count) {
  static const char* const kWords[] = {"no", "one", "two", "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
  return count < 10 ? kWords[count] : std::to_string(count);
}

// The disk's files, as d88cut reads them.
using DiskRows = std::vector<FileRead>;

DiskRows ReadRows(D88Image& image, const DiskFiles& files) {
  DiskRows rows;
  for (const DiskFile& file : files.files) rows.push_back(ReadDiskFile(image, file));
  return rows;
}

// "4096 of 12288 bytes (stops at track 68 R 3 (C 34 H 0): not found)".
std::string CutShortText(const D88Image& image, const FileRead& cut) {
  return WrittenText(cut, StopReason(image, cut.stop));
}

std::string DigestsText(const FileDigests& digests) {
  return "CRC32 " + digests.crc32 + ", SHA-1 " + digests.sha1;
}

// The chosen disk and its files into *chosen, false after saying why there
// is none: a table's disk, which must be the run's, or else a disk's own
// file system.
bool ChooseDiskFiles(D88Image& image, const char* path, int requested, const RunTable& run,
                     ChosenFiles* chosen) {
  ChooseFiles(image, *run.table, requested, chosen);
  if (chosen->disk < 0) {
    kLines.Fail("%s: %s", path, chosen->problem.c_str());
    return false;
  }
  if (!chosen->OfFileSystem() && chosen->files != run.files) {
    kLines.Fail("%s: disk %d is a %s; patches are of the files of %s", path, chosen->disk,
                chosen->files->name.c_str(), run.files->name.c_str());
    return false;
  }
  return true;
}

// What the lines say of the disk chosen, after "disk N": "is a Disk A",
// "holds an N88-BASIC file system".
std::string KindText(const ChosenFiles& chosen) {
  return chosen.OfFileSystem()
             ? std::string("holds an N88-BASIC file system")
             : "is a " + chosen.files->name;
}

// Why a file of a file system cannot be patched in place, as the put says
// it (a chain not whole, a host name that another entry has); empty when it
// can, and for a table's file.
std::string WhyNotPatched(const ChosenFiles& chosen, const DiskFile& file) {
  const N88File* entry = chosen.EntryOf(file);
  return entry != nullptr ? N88WhyNotPutBack(chosen.fs, *entry) : std::string();
}

// Refuses an output that would overwrite one of `inputs`, or an existing
// file without --force.
bool OutputAllowed(const char* output, const std::vector<const char*>& inputs, bool force) {
  // Tested first and whatever `force` says, so --force cannot turn an input into the output. Hard
  // links and symbolic links to an input count as the input too.
  for (const char* input : inputs) {
    if (IsSameFile(input, output)) {
      kLines.Fail("%s: is the same file as %s; an input is never overwritten", output, input);
      return false;
    }
  }
  if (!force && WouldReplace(output)) {
    kLines.Fail("%s: exists; give --force to replace it", output);
    return false;
  }
  return true;
}

bool WriteOutput(const char* path, const void* data, std::size_t size, bool force) {
  // The handlers go in just before the write: until then there is no temporary file for an
  // interrupt to leave behind.
  InstallInterruptCleanup();
  std::string reason;
  // --force covers a read-only file at the name as well as an ordinary one.
  const ReadOnlyFile readOnly = force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (ReplaceFile(path, data, size, &reason, readOnly)) return true;
  kLines.Fail("%s: cannot write: %s", path, reason.c_str());
  return false;
}

// What differs between the two chosen disks and images outside the five
// files, which a patch leaves out: the header fields, in d88diff's words,
// and any other byte.
struct LeftOut {
  std::vector<std::string> header;
  bool outside = false;
};

LeftOut FindLeftOut(D88Image& original, int originalDisk, const DiskRows& originalRows,
                    D88Image& edited, int editedDisk, const DiskRows& editedRows) {
  LeftOut left;
  original.SelectDisk(originalDisk);
  edited.SelectDisk(editedDisk);
  const unsigned char* bytes[2] = {nullptr, nullptr};
  std::int64_t sizes[2] = {0, 0};
  original.GetImageBytes(&bytes[0], &sizes[0]);
  edited.GetImageBytes(&bytes[1], &sizes[1]);
  // d88diff's comparison of the header fields, and so its words.
  left.header = CompareHeaderFields(ReadHeaderFields(original, sizes[0]),
                                    ReadHeaderFields(edited, sizes[1]))
                    .Words();

  // Every byte but the files' data and the chosen disks' headers up to the
  // track table, compared: the header fields are said above. d88diff shows
  // every other byte that differs, or says that the same records are stored
  // at other places.
  if (sizes[0] != sizes[1]) {
    left.outside = true;
    return left;
  }
  const DiskRows* rows[2] = {&originalRows, &editedRows};
  const std::int64_t headers[2] = {original.GetListedDiskOffset(originalDisk),
                                   edited.GetListedDiskOffset(editedDisk)};
  std::vector<unsigned char> blanked[2];
  for (int side = 0; side < 2; ++side) {
    blanked[side].assign(bytes[side], bytes[side] + sizes[side]);
    const auto blank = [&](std::int64_t from, std::int64_t length) {
      if (from < 0 || from > sizes[side]) return;
      const std::int64_t to = std::min(sizes[side], from + length);
      std::fill(blanked[side].begin() + from, blanked[side].begin() + to, 0);
    };
    blank(headers[side], D88Image::kTrackTableOffset);
    for (const FileRead& cut : *rows[side]) {
      for (const SectorWrite& write : PlanWrites(cut)) blank(write.imageOffset, write.length);
    }
  }
  left.outside = blanked[0] != blanked[1];
  return left;
}

// A file's line: how much of it the patch changes.
void PrintFileChange(const FilePatch& file) {
  const int runs = static_cast<int>(file.runs.size());
  kLines.Print("%s: %d of %d bytes changed, in %d run%s", file.row->name.c_str(), file.BytesChanged(),
               file.size, runs, runs == 1 ? "" : "s");
}

// The files of the two disks that a patch is made of, met in pairs: a
// table's files row by row; a file system's by host name, with those on one
// disk only named.
struct MetFiles {
  std::vector<FileRead> rows[2];
  std::vector<std::string> onlyIn[2];
};

// The files of two file systems met by host name, or false after saying why
// a file both hold cannot be patched.
bool MeetByName(const ChosenFiles (&chosen)[2], const DiskRows (&rows)[2],
                const char* const (&paths)[2], MetFiles* met) {
  std::vector<bool> taken(rows[1].size(), false);
  for (const FileRead& cut : rows[0]) {
    const DiskFile* other = chosen[1].files->Named(cut.row->name);
    if (other == nullptr) {
      met->onlyIn[0].push_back(cut.row->name);
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(other - chosen[1].files->files.data());
    taken[at] = true;
    const FileRead* pair[2] = {&cut, &rows[1][at]};
    for (int side = 0; side < 2; ++side) {
      const std::string why = WhyNotPatched(chosen[side], *pair[side]->row);
      if (why.empty()) continue;
      kLines.Fail("%s: %s: cannot be patched: %s", paths[side], cut.row->name.c_str(),
                  why.c_str());
      return false;
    }
    if (pair[0]->length != pair[1]->length) {
      kLines.Fail("%s: %d bytes in %s, %d bytes in %s; a patch keeps each file's size",
                  cut.row->name.c_str(), pair[0]->length, paths[0], pair[1]->length, paths[1]);
      return false;
    }
    met->rows[0].push_back(*pair[0]);
    met->rows[1].push_back(*pair[1]);
  }
  for (std::size_t k = 0; k < rows[1].size(); ++k) {
    if (!taken[k]) met->onlyIn[1].push_back(rows[1][k].row->name);
  }
  return true;
}

int RunMake(const Options& options, const RunTable& run) {
  D88Image images[2];
  const char* const paths[2] = {options.original, options.edited};
  for (int side = 0; side < 2; ++side) {
    if (!OpenImage(images[side], paths[side])) return kStatusFailed;
  }
  if (!OutputAllowed(options.patch, {options.original, options.edited}, options.force)) {
    return kStatusFailed;
  }
  ChosenFiles chosen[2];
  DiskRows rows[2];
  for (int side = 0; side < 2; ++side) {
    if (!ChooseDiskFiles(images[side], paths[side], options.disk, run, &chosen[side])) {
      return kStatusFailed;
    }
    rows[side] = ReadRows(images[side], *chosen[side].files);
  }
  const bool fileSystem = chosen[0].OfFileSystem();
  if (chosen[1].OfFileSystem() != fileSystem) {
    return kLines.Fail("%s: disk %d %s, but %s's disk %d %s; a patch is of one kind of disk's "
                       "files",
                       paths[1], chosen[1].disk, KindText(chosen[1]).c_str(), paths[0],
                       chosen[0].disk, KindText(chosen[0]).c_str());
  }
  MetFiles met;
  if (fileSystem) {
    if (!MeetByName(chosen, rows, paths, &met)) return kStatusFailed;
  } else {
    // A patch of a file cut short would be a patch of part of it.
    for (int side = 0; side < 2; ++side) {
      for (const FileRead& cut : rows[side]) {
        if (!cut.stops()) continue;
        return kLines.Fail("%s: %s: d88cut cuts %s; a patch is made of whole files only",
                           paths[side], cut.row->name.c_str(),
                           CutShortText(images[side], cut).c_str());
      }
      met.rows[side] = rows[side];
    }
  }
  if (!StartHashing("d88patch")) return kStatusFailed;
  Patch patch = MakePatch(met.rows[0], met.rows[1]);
  if (patch.files.empty() && met.onlyIn[0].empty() && met.onlyIn[1].empty()) {
    return kLines.Fail("%s: holds the same %s files as %s; no patch written", options.edited,
                       CountWord(met.rows[0].size()).c_str(), options.original);
  }
  if (patch.files.empty()) {
    return kLines.Fail("%s: no file that %s also holds differs; no patch written (a patch "
                       "neither adds nor removes a file)",
                       options.edited, options.original);
  }
  if (fileSystem) {
    patch.fileSystem = kN88FileSystem;
  } else if (run.table != &GameTable()) {
    // A patch made by a table given says which game's.
    patch.game = run.table->game;
  }
  const LeftOut left =
      FindLeftOut(images[0], chosen[0].disk, rows[0], images[1], chosen[1].disk, rows[1]);
  const std::string text = PatchText(patch);
  if (!WriteOutput(options.patch, text.data(), text.size(), options.force)) return kStatusFailed;

  std::string unchanged;
  for (const FileRead& cut : met.rows[0]) {
    const FilePatch* file = nullptr;
    for (const FilePatch& each : patch.files) {
      if (each.row == cut.row) file = &each;
    }
    if (file == nullptr) {
      unchanged += (unchanged.empty() ? "" : ", ") + std::string(cut.row->name);
      continue;
    }
    PrintFileChange(*file);
  }
  if (!unchanged.empty()) kLines.Print("%s: unchanged", unchanged.c_str());
  for (int side = 0; side < 2; ++side) {
    for (const std::string& name : met.onlyIn[side]) {
      kLines.Print("left out: %s: only in %s", name.c_str(), paths[side]);
    }
  }
  if (!left.header.empty()) {
    kLines.Print("left out: %s header differs: %s", fileSystem ? "the disk's" : "Disk A's",
                 JoinItems(left.header, left.header.size()).c_str());
  }
  if (left.outside) {
    kLines.Print("left out: bytes outside the %s differ (d88diff %s %s shows them)",
                 fileSystem ? "files" : "five files", options.original, options.edited);
  }
  return FinishOutput(kStatusOk);
}

// Says why a file of IMAGE does not take its patch.
void SayMisfit(const FileApply& apply, const D88Image& image, const Options& options) {
  const FilePatch& file = *apply.patch;
  const char* name = file.row->name.c_str();
  switch (apply.fit) {
    case FileFit::kCutShort:
      kLines.Fail("%s: %s: d88cut cuts %s; the patch is for all %d bytes", options.image, name,
                  CutShortText(image, *apply.cut).c_str(), file.size);
      break;
    case FileFit::kOtherSize:
      kLines.Fail("%s: %s: %d bytes, but the patch is for a %s of %d bytes", options.image, name,
                  apply.cut->length, name, file.size);
      break;
    case FileFit::kWrongBase:
      kLines.Fail("%s: %s: wanted %s, found %s: not the file the patch was made from",
                  options.image, name, DigestsText(file.before).c_str(),
                  DigestsText(apply.found).c_str());
      break;
    case FileFit::kAlreadyPatched:
      kLines.Fail("%s: %s: wanted %s, found %s: already patched", options.image, name,
                  DigestsText(file.before).c_str(), DigestsText(apply.found).c_str());
      break;
    case FileFit::kRunsDisagree:
      kLines.Fail("%s: %s: its runs do not give the bytes its \"after\" digests name",
                  options.patch, name);
      break;
    case FileFit::kFits:
      break;
  }
}

// d88cut's warning for a file with marked sectors, after its line.
void WarnOfMarks(const FileChange& change) {
  if (change.marks.empty()) return;
  std::fflush(stdout);
  kLines.Fail("%s: warning: %s", change.row->name.c_str(), change.marks.c_str());
}

int RunApply(const Options& options, const RunTable& run) {
  std::string text;
  if (!ReadPatchFile(options.patch, &text)) return kStatusFailed;
  PatchSource source;
  const bool ofFileSystem = ReadPatchSource(text, &source) && source.fileSystem == kN88FileSystem;
  Patch patch;
  // A table's patch is read against the table's files before the image is
  // opened (and so is one of a file system not known, which that read
  // refuses); a file system's names the image's files.
  if (!ofFileSystem && !ReadPatch(options.patch, text, *run.files, &patch, true)) {
    return kStatusFailed;
  }
  D88Image image;
  if (!OpenImage(image, options.image)) return kStatusFailed;
  if (!OutputAllowed(options.output, {options.image, options.patch}, options.force)) {
    return kStatusFailed;
  }
  ChosenFiles chosen;
  if (!ChooseDiskFiles(image, options.image, options.disk, run, &chosen)) return kStatusFailed;
  const int disk = chosen.disk;
  if (ofFileSystem != chosen.OfFileSystem()) {
    return kLines.Fail("%s: disk %d %s, but the patch is of %s", options.image, disk,
                       KindText(chosen).c_str(),
                       ofFileSystem ? "an N88-BASIC file system's files"
                                    : ("the files of " + run.files->name).c_str());
  }
  if (ofFileSystem) {
    if (!ReadPatch(options.patch, text, *chosen.files, &patch, true)) return kStatusFailed;
    for (const FilePatch& file : patch.files) {
      const std::string why = WhyNotPatched(chosen, *file.row);
      if (why.empty()) continue;
      return kLines.Fail("%s: %s: not patched: %s", options.image, file.row->name.c_str(),
                         why.c_str());
    }
  }
  const DiskRows rows = ReadRows(image, *chosen.files);
  if (!StartHashing("d88patch")) return kStatusFailed;

  const std::vector<FileApply> met = MeetFiles(patch, rows);
  bool fits = true;
  for (const FileApply& apply : met) {
    if (apply.fit == FileFit::kFits) continue;
    SayMisfit(apply, image, options);
    fits = false;
  }
  if (!fits) return kStatusFailed;

  std::vector<GivenFile> given;
  for (const FileApply& apply : met) given.push_back({apply.patch->row, apply.patched});
  ImageBytes result;
  const PutResult put = PutFilesOfDisk(image, disk, chosen, given, &result);
  if (put.refusal != PutRefusal::kNone) {
    PutNames names;
    names.game = options.table == nullptr;
    names.image = options.image;
    names.output = options.output;
    names.disk = disk;
    return kLines.Fail("%s", PutRefusalText(put, names).c_str());
  }
  image.Open(nullptr);  // the new image holds every byte now
  if (!WriteOutput(options.output, result.data(), static_cast<std::size_t>(result.size()),
                   options.force)) {
    return kStatusFailed;
  }
  for (const FileChange& change : put.changes) {
    kLines.Print("%s", FileChangeText(change).c_str());
    WarnOfMarks(change);
  }
  return FinishOutput(kStatusOk);
}

int RunShow(const Options& options, const RunTable& run) {
  std::string text;
  if (!ReadPatchFile(options.patch, &text)) return kStatusFailed;
  PatchSource source;
  const bool ofFileSystem = ReadPatchSource(text, &source) && source.fileSystem == kN88FileSystem;
  // A file system's patch is shown with no disk: its files are those it names.
  DiskFiles named;
  for (const std::string& name : source.names) {
    if (named.Named(name) != nullptr) continue;
    DiskFile file;
    file.name = name;
    named.files.push_back(file);
  }
  Patch patch;
  if (!ReadPatch(options.patch, text, ofFileSystem ? named : *run.files, &patch, false)) {
    return kStatusFailed;
  }
  const int files = static_cast<int>(patch.files.size());
  std::string game;
  if (!patch.fileSystem.empty()) {
    game = ", of an " + patch.fileSystem + " file system";
  } else if (!patch.game.empty()) {
    game = ", for " + patch.game;
  }
  kLines.Print("%s: format %d%s, %d file%s", options.patch, kPatchFormat, game.c_str(), files,
               files == 1 ? "" : "s");
  for (const FilePatch& file : patch.files) {
    PrintFileChange(file);
    ItemList places;
    for (const ChangedRun& run : file.runs) {
      places.Add([&] {
        const int length = static_cast<int>(run.bytes.size());
        return Format("offset %d (%d byte%s)", run.offset, length, length == 1 ? "" : "s");
      });
    }
    if (!places.empty()) kLines.Print("  runs:   %s", places.Joined().c_str());
    kLines.Print("  before: %s", DigestsText(file.before).c_str());
    kLines.Print("  after:  %s", DigestsText(file.after).c_str());
  }
  return FinishOutput(kStatusOk);
}

}  // namespace

int RunD88Patch(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kPatchCommandLine, options.line, FinishOutput);
  }
  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) return kLines.Fail("%s", problem.c_str());
  RunTable run;
  run.table = &chosen.table();
  run.files = FirstDiskWithFiles(chosen.table());
  if (run.files == nullptr) {
    return kLines.Fail("%s: the table gives no disk any file", options.table);
  }
  switch (options.command) {
    case PatchCommand::kMake:
      return RunMake(options, run);
    case PatchCommand::kApply:
      return RunApply(options, run);
    case PatchCommand::kShow:
      return RunShow(options, run);
  }
  return kStatusFailed;
}
