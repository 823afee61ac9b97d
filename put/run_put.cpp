#include "run_put.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "gamedisk/put.h"
#include "gamedisk/recognition.h"
#include "given_files.h"
#include "options.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "same_file.h"
#include "usertext/console_text.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;

// One line on standard error, "d88put: " first; the run has failed. (Only
// conversions that every printf knows, as MinGW checks against Microsoft's.)
// Every line goes through PrintUtf8, so that the names in it (UTF-8 on
// Windows) read right on a console, and through ShownText, so that no name
// can drive the terminal.
int Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Fail(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  PrintUtf8(stderr, "d88put: %s\n", ShownText(line).c_str());
  return kStatusFailed;
}

// Whether a line to standard output failed. A Windows console is written
// around the stream, whose error flag then knows nothing of a failure.
bool g_outFailed = false;

// A line on standard output, shown as Fail shows one, its failure kept for
// FinishOutput.
void PrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLine(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  if (!PrintUtf8(stdout, "%s\n", ShownText(line).c_str())) g_outFailed = true;
}

// A file or a pipe takes standard output through the stream's buffer, so a
// full disk or a closed pipe may show only once it is flushed.
int FinishOutput(int status) {
  // Cleared, so that only the flush's own failure gives its reason; a line
  // that failed before it is told as EIO.
  errno = 0;
  if (const int error = FlushStandardOutput(!g_outFailed)) {
    return Fail("standard output: %s", ReasonText(error));
  }
  return status;
}

std::string JoinIndexes(const std::vector<int>& indexes) {
  std::string joined;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) joined += i + 1 == indexes.size() ? " and " : ", ";
    joined += std::to_string(indexes[i]);
  }
  return joined;
}

// Why a disk past the reader's limit is not found: d88cut's words for an
// image that lists more disks than are read.
std::string MoreDisksClause() {
  const std::string limit = std::to_string(D88Image::kMaxDisks);
  return "the image lists more than " + limit + " disks; only the first " + limit + " are read";
}

// The disk to put into: the one named, or the image's one Disk A; -1 after
// saying why there is none.
int ChooseDisk(D88Image& image, const Options& options) {
  const std::vector<int> diskAs = FindDiskAs(image);
  const int count = image.GetDiskCount();
  if (options.disk >= 0) {
    if (options.disk >= count) {
      if (image.HasMoreDisks()) {
        Fail("%s: no disk %d: %s", options.image, options.disk, MoreDisksClause().c_str());
      } else if (count == 0) {
        Fail("%s: no disk %d: the image holds no disk", options.image, options.disk);
      } else if (count == 1) {
        Fail("%s: no disk %d: the image holds disk 0 only", options.image, options.disk);
      } else {
        Fail("%s: no disk %d: the image holds disks 0 to %d", options.image, options.disk,
             count - 1);
      }
      return -1;
    }
    for (const int index : diskAs) {
      if (index == options.disk) return index;
    }
    Fail("%s: disk %d is not a Disk A", options.image, options.disk);
    return -1;
  }
  if (diskAs.size() == 1) return diskAs[0];
  if (diskAs.empty() && image.HasMoreDisks()) {
    Fail("%s: no Disk A in the first %d disks: %s", options.image, count,
         MoreDisksClause().c_str());
  } else if (diskAs.empty()) {
    Fail("%s: no Disk A in the image", options.image);
  } else {
    Fail("%s: %d Disk A in the image, disks %s: choose one with --disk N", options.image,
         static_cast<int>(diskAs.size()), JoinIndexes(diskAs).c_str());
  }
  return -1;
}

std::string ShownDirectory(const char* directory) {
  return directory != nullptr ? directory : "the current directory";
}

// "PROG1, PROG2, NORMAL, SASURAI, POCO": the names a put looks for.
std::string TableNames() {
  std::string names;
  for (const CutEntry* row = kCutTable; row->size != 0; ++row) {
    names += (names.empty() ? "" : ", ") + std::string(row->name);
  }
  return names;
}

// Says why the put was refused.
int Refused(const PutResult& put, const GivenFiles& given, const Options& options, int disk) {
  std::string path;
  std::int64_t size = 0;
  for (std::size_t i = 0; i < given.files.size(); ++i) {
    if (given.files[i].row == put.row) {
      path = given.shownPaths[i];
      size = given.sizes[i];
    }
  }
  if (path.empty() && put.row != nullptr) path = put.row->name;
  switch (put.refusal) {
    case PutRefusal::kWrongSize: {
      if (put.fits == 0) {
        return Fail("%s: %s bytes, but disk %d holds no %s (d88cut cuts nothing for it: "
                    "its first sector cannot be read whole)",
                    path.c_str(), std::to_string(size).c_str(), disk, put.row->name);
      }
      const std::int64_t by = size > put.fits ? size - put.fits : put.fits - size;
      const std::string howFar = std::to_string(by) + (by == 1 ? " byte" : " bytes") +
                                 (size > put.fits ? " too many" : " too few");
      // A row that stops short on this disk takes fewer bytes than its size.
      const std::string why = put.fits < put.row->size
                                  ? " (disk " + std::to_string(disk) + " holds only " +
                                        std::to_string(put.fits) + " bytes of " + put.row->name +
                                        ")"
                                  : std::string();
      return Fail("%s: %s bytes, %s: it must be exactly %d%s", path.c_str(),
                  std::to_string(size).c_str(), howFar.c_str(), put.fits, why.c_str());
    }
    case PutRefusal::kNoSignature:
      return Fail("%s: bytes 256 to 259 are not the Disk A signature, so the new image "
                  "would not be recognised",
                  path.c_str());
    case PutRefusal::kOnDiskHeader:
      return Fail("%s: its sector at track %d R %d overlaps disk %d's %s; the image is never "
                  "rewritten there",
                  path.c_str(), put.sector.track, put.sector.r, put.headerDisk,
                  put.onTrackTable ? "track table" : "header");
    case PutRefusal::kOutsideChanged:
      return Fail("%s: would differ from %s outside the sectors written", options.output,
                  options.image);
    case PutRefusal::kLostDiskA:
      return Fail("%s: disk %d of the new image would no longer be a Disk A", options.image, disk);
    case PutRefusal::kNotReadBack:
      return Fail("%s: would not read back as given from the new image: its sectors overlap "
                  "records that the write changes",
                  path.c_str());
    case PutRefusal::kOtherChanged:
      return Fail("%s: not given, but would read differently from the new image: its sectors "
                  "overlap those written",
                  put.row->name);
    case PutRefusal::kNoImage:
      return Fail("%s: no image is open", options.image);
    case PutRefusal::kNoMemory:
      return Fail("%s: no memory for the new image: %s", options.output, ReasonText(ENOMEM));
    case PutRefusal::kNoSuchDisk:
    case PutRefusal::kNotDiskA:
      return Fail("%s: disk %d is not a Disk A", options.image, disk);
    case PutRefusal::kNone:
      break;
  }
  return kStatusFailed;
}

// d88cut's warning for a file with marked sectors, after its line.
void WarnOfMarks(const FileChange& change) {
  if (change.marks.empty()) return;
  std::fflush(stdout);
  PrintUtf8(stderr, "d88put: %s: warning: %s\n", change.row->name, change.marks.c_str());
}

// The lines of a put that was written: one per file changed, one that names
// those that did not (with --verbose one per file put), each file's marks as
// d88cut words them, and a line when no byte changed.
void Report(const PutResult& put, const Options& options) {
  int changed = 0;
  std::string unchangedNames;
  std::vector<const FileChange*> unchanged;
  for (const FileChange& change : put.changes) {
    changed += change.bytesChanged;
    if (change.bytesChanged == 0 && !options.verbose) {
      unchangedNames += (unchangedNames.empty() ? "" : ", ") + std::string(change.row->name);
      unchanged.push_back(&change);
      continue;
    }
    PrintLine("%s: %d of %d bytes changed, in %d of %d sectors", change.row->name,
              change.bytesChanged, change.length, change.sectorsChanged, change.sectors);
    WarnOfMarks(change);
  }
  if (!unchanged.empty()) {
    PrintLine("%s: unchanged", unchangedNames.c_str());
    for (const FileChange* change : unchanged) WarnOfMarks(*change);
  }
  if (changed == 0) {
    PrintLine("nothing changed: %s holds the same bytes as %s", options.output, options.image);
  }
}

}  // namespace

int RunD88Put(int argc, char** argv) {
  g_outFailed = false;
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kPutCommandLine, options.line, FinishOutput);
  }

  D88Image image;
  if (!image.Open(options.image)) {
    return Fail("%s: %s: %s", options.image, OpenFailureWord(image.OpenFailedInRead()),
                ReasonText(image.GetOpenError()));
  }
  if (IsSameFile(options.image, options.output)) {
    return Fail("%s: is the same file as %s; the image is never overwritten", options.output,
                options.image);
  }
  // Before the put's work, which would be wasted: IMAGE and OUTPUT given
  // the wrong way round are told at once.
  if (!options.force && WouldReplace(options.output)) {
    return Fail("%s: exists; give --force to replace it", options.output);
  }
  const int disk = ChooseDisk(image, options);
  if (disk < 0) return kStatusFailed;

  const GivenFiles given = ReadGivenFiles(options.directory);
  const std::string folder = ShownDirectory(options.directory);
  switch (given.problem) {
    case GivenProblem::kNoDirectory:
      return Fail("%s: no such directory", folder.c_str());
    case GivenProblem::kNotDirectory:
      return Fail("%s: not a directory", folder.c_str());
    case GivenProblem::kCannotRead:
      return Fail("%s: cannot read: %s", given.failedPath.c_str(), ReasonText(given.error));
    case GivenProblem::kMisnamed:
      return Fail("%s: holds %s: names are matched exactly, rename it %s", folder.c_str(),
                  given.misnamed.c_str(), given.misnamedRow->name);
    case GivenProblem::kNone:
      break;
  }
  if (given.files.empty()) {
    return Fail("%s: holds none of %s", folder.c_str(), TableNames().c_str());
  }

  ImageBytes result;
  const PutResult put = PutFiles(image, disk, given.files, &result);
  if (put.refusal != PutRefusal::kNone) return Refused(put, given, options, disk);
  image.Open(nullptr);  // the new image holds every byte now

  InstallInterruptCleanup();
#ifdef SIGXFSZ
  // Under a file-size limit, a write past it then fails with EFBIG and is
  // reported, instead of killing the run with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::string reason;
  const unsigned char* const made = result.data();
  const ReadOnlyFile readOnly = options.force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (!ReplaceFile(options.output, made, static_cast<std::size_t>(result.size()), &reason,
                   readOnly)) {
    return Fail("%s: cannot write: %s", options.output, reason.c_str());
  }
  Report(put, options);
  return FinishOutput(kStatusOk);
}
