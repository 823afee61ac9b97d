#include "run_get.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "d88/d88_image.h"
#include "d88/user_path.h"
#include "digest/digests.h"
#include "diskfiles/file_read.h"
#include "diskfiles/plain_name.h"
#include "diskfiles/sector_marks.h"
#include "n88/ascii_text.h"
#include "n88/attribute.h"
#include "n88/fault_text.h"
#include "n88/host_name.h"
#include "options.h"
#include "output/folder_file.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "report/cut_rows.h"
#include "report/digest_verdict.h"
#include "tablefile/chosen_table.h"
#include "usertext/diagnostics.h"
#include "usertext/tool_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr ToolLines kLines("d88get");
constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;

int Finish(int status) { return kLines.Finish(status); }

// The files asked for, in the order given (once each), or all of the disk's.
bool WantedFiles(const Options& options, const DiskFiles& files, int disk,
                 std::vector<const DiskFile*>* wanted) {
  if (options.names.empty()) {
    for (const DiskFile& file : files.files) wanted->push_back(&file);
    return true;
  }
  for (const char* name : options.names) {
    const DiskFile* file = files.Named(name);
    if (file == nullptr) {
      kLines.Fail("%s: no such file on disk %d; its files are %s", name, disk,
                  files.Names().c_str());
      return false;
    }
    bool again = false;
    for (const DiskFile* earlier : *wanted) again = again || earlier == file;
    if (!again) wanted->push_back(file);
  }
  return true;
}

bool FolderReady(const char* directory) {
  if (directory == nullptr) return true;
  std::error_code ec;
  const fs::file_status status = fs::status(UserPath(directory), ec);
  if (status.type() == fs::file_type::not_found) {
    kLines.Fail("%s: no such directory", directory);
    return false;
  }
  if (!ec && !fs::is_directory(status)) {
    kLines.Fail("%s: not a directory", directory);
    return false;
  }
  return true;
}

// What the table's SHA-1 says of the `length` bytes at `bytes`: "; matches
// the table", or empty when it gives none. False when the digests cannot be
// computed.
bool VerdictOf(const DiskFile& file, const unsigned char* bytes, std::size_t length,
               std::string* text) {
  text->clear();
  if (file.sha1.empty()) return true;
  static bool started = false;
  if (!started && !StartHashing("d88get")) return false;
  started = true;
  HashJob job;
  job.runs.push_back({bytes, length});
  std::vector<HashJob*> jobs{&job};
  HashAll(jobs);
  *text = "; " + DigestVerdictText(JudgeDigest(file, job.digests.sha1));
  return true;
}

// A file this run wrote (or found holding the disk's bytes), at `path`.
struct GotFile {
  std::string name;
  std::string key;  // N88HostNameKey of the name
  std::string path;
};

// Whether `path` is the file of one this run wrote: two of the disk's files
// of one host name, or of names that differ in case alone where names ignore
// case, are one file here, which keeps the first and is never replaced by
// the other's bytes. Says so. `key` is the file's N88HostNameKey.
bool WrittenBefore(const DiskFile& file, const N88File* fsFile, const N88FileSystem* fs,
                   const std::string& key, const std::string& path,
                   const std::vector<GotFile>& got) {
  for (const GotFile& earlier : got) {
    if (earlier.key != key) continue;
    std::error_code ec;
    if (earlier.path != path &&
        !fs::equivalent(UserPath(earlier.path.c_str()), UserPath(path.c_str()), ec)) {
      continue;
    }
    const std::string same = fsFile != nullptr ? N88WhyNotPutBack(*fs, *fsFile) : "";
    if (earlier.name == file.name && !same.empty()) {
      kLines.Fail("%s: not written: %s", file.name.c_str(), same.c_str());
    } else {
      kLines.Fail("%s: not written: %s is %s here, where names that differ in case alone are one "
                  "file; it holds %s",
                  file.name.c_str(), path.c_str(), earlier.path.c_str(), earlier.name.c_str());
    }
    return true;
  }
  return false;
}

// Writes one file, read into `buffer` (the disk's largest read); false when
// it was not written and holds other bytes than the disk's. `fsFile` is the
// file system's entry of a file of one.
bool GetFile(D88Image& image, const DiskFile& file, const N88File* fsFile, const N88FileSystem* fs,
             const Options& options, unsigned char* buffer, bool* hashing,
             std::vector<GotFile>* got) {
  const char* name = file.name.c_str();
  if (fsFile != nullptr && !fsFile->whole) {
    kLines.Fail("%s: not written: %s", name, N88WhyNotWhole(*fs, *fsFile).c_str());
    return false;
  }
  // A files value made from a disk's own directory may name anything.
  const std::string why = WhyNotPlainName(file.name);
  if (!why.empty()) {
    kLines.Fail("%s: not written: not one plain file name: %s", name, why.c_str());
    return false;
  }
  const std::string path = FilePath(options.directory, file.name);
  const std::string key = N88HostNameKey(file.name);
  if (WrittenBefore(file, fsFile, fs, key, path, *got)) return false;
  const FileRead read = ReadDiskFile(image, file, buffer);
  if (read.stops()) {
    kLines.Fail("%s: not written: it reads %s", name,
                WrittenText(read, StopReason(image, read.stop)).c_str());
    return false;
  }
  auto length = static_cast<std::size_t>(read.length);
  // --text: an ASCII save up to its end mark, for reading.
  if (options.text && fsFile != nullptr && N88IsAscii(fsFile->attribute)) {
    length = N88TextLength(buffer, length);
  }
  std::string verdict;
  if (!VerdictOf(file, buffer, length, &verdict)) {
    *hashing = false;
    return false;
  }
  std::error_code ec;
  if (fs::is_regular_file(UserPath(path.c_str()), ec)) {
    std::vector<unsigned char> old;
    const int error = ReadUpTo(UserPath(path.c_str()), length + 1, &old);
    if (error == 0 && old.size() == length && std::equal(old.begin(), old.end(), buffer)) {
      kLines.Print("%s: unchanged%s", name, verdict.c_str());
      got->push_back({file.name, key, path});
      return true;
    }
    if (!options.force) {
      kLines.Fail("%s: exists with other bytes; kept (give --force to replace it)", path.c_str());
      return false;
    }
  }
  std::string reason;
  const ReadOnlyFile readOnly = options.force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (!ReplaceFile(path.c_str(), buffer, length, &reason, readOnly)) {
    kLines.Fail("%s: cannot write: %s", path.c_str(), reason.c_str());
    return false;
  }
  got->push_back({file.name, key, path});
  kLines.Print("%s: written, %d bytes%s", name, static_cast<int>(length), verdict.c_str());
  // The file holds exactly the stored bytes; the image says how they were read.
  const std::string marks = DescribeMarkedSectors(read);
  if (!marks.empty()) {
    std::fflush(stdout);
    kLines.Fail("%s: warning: %s", name, marks.c_str());
  }
  return true;
}

}  // namespace

int RunD88Get(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kGetCommandLine, options.line, Finish);
  }
  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) return kLines.Fail("%s", problem.c_str());
  D88Image image;
  if (!image.Open(options.image)) {
    return kLines.CannotOpen(options.image, image.OpenFailedInRead(), image.GetOpenError());
  }
  ChosenFiles choice;
  ChooseFiles(image, chosen.table(), options.disk, &choice);
  if (choice.disk < 0) return kLines.Fail("%s: %s", options.image, choice.problem.c_str());
  std::vector<const DiskFile*> wanted;
  if (!WantedFiles(options, *choice.files, choice.disk, &wanted)) return kStatusFailed;
  if (!FolderReady(options.directory)) return kStatusFailed;

  InstallInterruptCleanup();
  int status = kStatusOk;
  bool hashing = true;
  // One buffer for every file's bytes, as large as the largest read.
  std::vector<unsigned char> buffer(
      static_cast<std::size_t>(std::max(choice.files->LargestRead(), 1)));
  std::vector<GotFile> got;
  for (const DiskFile* file : wanted) {
    if (!GetFile(image, *file, choice.EntryOf(*file), &choice.fs, options, buffer.data(),
                 &hashing, &got)) {
      status = kStatusFailed;
    }
    if (!hashing) return kStatusFailed;
  }
  return Finish(status);
}
