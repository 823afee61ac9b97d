/*
 * Puts files from a directory into one disk of a D88 image and writes the outcome as a new image.
 * The run goes in a fixed order: command line, table, image, checks on the output name, choice of
 * the disk, reading the files, the put in memory, the write, the report. A step that fails prints
 * its reason and returns, so OUTPUT is written only after all the checks have passed. The helpers
 * turn a PutResult into lines, for a refusal or for a finished put.
 */
#include "run_put.h"

#include <cstdio>
#include <string>
#include <vector>

#include "chosenfiles/chosen_files.h"
#include "chosenfiles/put_files_of_disk.h"
#include "d88/d88_image.h"
#include "diskfiles/put.h"
#include "given_files.h"
#include "options.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "tablefile/chosen_table.h"
#include "usertext/console_text.h"
#include "usertext/diagnostics.h"
#include "usertext/tool_lines.h"

namespace {

constexpr int kStatusOk = 0;

constexpr ToolLines kLines("d88put");

// A plain function, so that AnswerCommandLine can be handed it and end its output the way a run
// does.
int FinishOutput(int status) { return kLines.Finish(status); }

std::string ShownDirectory(const char* directory) {
  return directory != nullptr ? directory : "the current directory";
}

// Says why the put was refused.
int Refused(const PutResult& put, const GivenFiles& given, const Options& options, int disk) {
  PutNames names;
  names.game = options.table == nullptr;
  names.image = options.image;
  names.output = options.output;
  names.disk = disk;
  // files, shownPaths and sizes run in parallel, so one index serves all three. When no given file
  // has the refused row, file and fileSize keep their defaults.
  for (std::size_t i = 0; i < given.files.size(); ++i) {
    if (given.files[i].row == put.row) {
      names.file = given.shownPaths[i];
      names.fileSize = given.sizes[i];
    }
  }
  return kLines.Fail("%s", PutRefusalText(put, names).c_str());
}

// d88cut's warning for a file with marked sectors, after its line.
void WarnOfMarks(const FileChange& change) {
  if (change.marks.empty()) return;
  // stdout may be buffered: without the flush the warning could come out ahead of the file's own
  // line when both streams go to one place.
  std::fflush(stdout);
  PrintUtf8(stderr, "d88put: %s: warning: %s\n", change.row->name.c_str(), change.marks.c_str());
}

// The lines of a put that was written: one per file changed, one that names
// those that did not (with --verbose one per file put), each file's marks as
// d88cut words them, and a line when no byte changed.
void Report(const PutResult& put, const Options& options) {
  int changed = 0;
  std::string unchangedNames;
  std::vector<const FileChange*> unchanged;
  for (const FileChange& change : put.changes) {
    // A sum of bytes, not of files; below, only a total of zero matters.
    changed += change.bytesChanged;
    if (change.bytesChanged == 0 && !options.verbose) {
      unchangedNames += (unchangedNames.empty() ? "" : ", ") + std::string(change.row->name);
      // Kept so that the warnings can follow the one joined line: A.BIN and B.BIN give "A.BIN,
      // B.BIN: unchanged", then the marks of each. The pointers hold because put.changes is not
      // altered here.
      unchanged.push_back(&change);
      continue;
    }
    kLines.Print("%s", FileChangeText(change).c_str());
    WarnOfMarks(change);
  }
  if (!unchanged.empty()) {
    kLines.Print("%s: unchanged", unchangedNames.c_str());
    for (const FileChange* change : unchanged) WarnOfMarks(*change);
  }
  if (changed == 0) {
    kLines.Print("nothing changed: %s holds the same bytes as %s", options.output, options.image);
  }
}

}  // namespace

int RunD88Put(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kPutCommandLine, options.line, FinishOutput);
  }

  ChosenTable chosen;
  std::string problem;
  if (!chosen.Load(options.table, &problem)) return kLines.Fail("%s", problem.c_str());
  D88Image image;
  if (!image.Open(options.image)) {
    return kLines.CannotOpen(options.image, image.OpenFailedInRead(), image.GetOpenError());
  }
  // Applies with --force too, which lifts only the next check.
  if (IsSameFile(options.image, options.output)) {
    return kLines.Fail("%s: is the same file as %s; the image is never overwritten", options.output,
                       options.image);
  }
  // Before the put's work, which would be wasted: IMAGE and OUTPUT given
  // the wrong way round are told at once.
  if (!options.force && WouldReplace(options.output)) {
    return kLines.Fail("%s: exists; give --force to replace it", options.output);
  }
  ChosenFiles choice;
  ChooseFiles(image, chosen.table(), options.disk, &choice);
  if (choice.disk < 0) return kLines.Fail("%s: %s", options.image, choice.problem.c_str());
  const int disk = choice.disk;

  const DiskFiles& files = *choice.files;
  const GivenFiles given = ReadGivenFiles(options.directory, files);
  const std::string folder = ShownDirectory(options.directory);
  // Every problem ends the run here; only kNone goes on to the put.
  switch (given.problem) {
    case GivenProblem::kNoDirectory:
      return kLines.Fail("%s: no such directory", folder.c_str());
    case GivenProblem::kNotDirectory:
      return kLines.Fail("%s: not a directory", folder.c_str());
    case GivenProblem::kCannotRead:
      return kLines.Fail("%s: cannot read: %s", given.failedPath.c_str(), ReasonText(given.error));
    case GivenProblem::kMisnamed:
      return kLines.Fail("%s: holds %s: names are matched exactly, rename it %s", folder.c_str(),
                         given.misnamed.c_str(), given.misnamedRow->name.c_str());
    case GivenProblem::kOneFileForTwo:
      return kLines.Fail("%s: is %s here, where names that differ in case alone are one file; "
                         "it cannot be put back as both",
                         given.failedPath.c_str(), given.samePath.c_str());
    case GivenProblem::kNone:
      break;
  }
  if (given.files.empty()) {
    return kLines.Fail("%s: holds none of %s", folder.c_str(), files.Names().c_str());
  }

  ImageBytes result;
  // The new image is built in result, so a refusal leaves nothing on disk to undo.
  const PutResult put = PutFilesOfDisk(image, disk, choice, given.files, &result);
  if (put.refusal != PutRefusal::kNone) return Refused(put, given, options, disk);
  image.Open(nullptr);  // the new image holds every byte now

  InstallInterruptCleanup();
  std::string reason;
  // Points into result, which must stay unchanged until ReplaceFile has returned.
  const unsigned char* const made = result.data();
  const ReadOnlyFile readOnly = options.force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (!ReplaceFile(options.output, made, static_cast<std::size_t>(result.size()), &reason,
                   readOnly)) {
    return kLines.Fail("%s: cannot write: %s", options.output, reason.c_str());
  }
  // Comes after the write has succeeded, so no line tells of a change that was not saved.
  Report(put, options);
  return FinishOutput(kStatusOk);
}
