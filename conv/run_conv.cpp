/*
 * Carries a conversion from the command line to the written file. INPUT is opened, a raw one first
 * being made into a D88 disk in memory, so that one path of choosing and viewing a disk serves
 * both kinds. The writer for OUTPUT's format then fills a buffer from that view. Each step that
 * refuses prints its line and ends the run, and OUTPUT is replaced only once the buffer is
 * complete.
 */
#include "run_conv.h"

#include <string>
#include <vector>

#include "convert/d88_writer.h"
#include "convert/disk_view.h"
#include "convert/hfe_writer.h"
#include "convert/raw_image.h"
#include "d88/d88_image.h"
#include "options.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "problem_text.h"
#include "usertext/diagnostics.h"
#include "usertext/option_parser.h"
#include "usertext/shown_text.h"
#include "usertext/tool_lines.h"

namespace {

constexpr int kStatusOk = 0;

constexpr ToolLines kLines("d88conv");

// A plain function, because AnswerCommandLine takes one to call and kLines.Finish is a member.
int FinishOutput(int status) { return kLines.Finish(status); }

// "0 "NAME", 1 "NAME"": the disks listed, each selected in turn.
std::string DiskNames(D88Image& image) {
  std::string text;
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    // The name is read from the selected disk, so the selection moves and ends on the last one.
    // ChooseDisk calls this only on its way to a refusal, where that no longer matters.
    image.SelectDisk(i);
    text += (i > 0 ? ", " : "") + std::to_string(i) + " \"" + image.GetDiskName() + "\"";
  }
  return text;
}

// The disk converted: the one --disk names, or the image's only disk; -1 after the
// refusal's line.
int ChooseDisk(D88Image& image, const Options& options) {
  const int count = image.GetDiskCount();
  if (options.disk < 0 && count == 0) {
    kLines.Fail("%s: the image holds no disk", options.input);
    return -1;
  }
  // Also catches --disk 0 on an image with no disks, as 0 >= 0. Without --disk the value is -1,
  // which is below every count.
  if (options.disk >= count) {
    kLines.Fail("%s: %s", options.input,
                NoDiskText(options.disk, count, image.HasMoreDisks()).c_str());
    return -1;
  }
  // One counted disk is not enough to choose it unasked: when the image reports more disks than it
  // counts, the user must still name one.
  if (options.disk < 0 && (count > 1 || image.HasMoreDisks())) {
    kLines.Fail("%s: holds %d disks (%s%s): choose one with --disk N", options.input, count,
                DiskNames(image).c_str(), image.HasMoreDisks() ? ", and more" : "");
    return -1;
  }
  const int disk = options.disk < 0 ? 0 : options.disk;
  // ViewDisk and WriteD88Disk take no disk number; they read whichever disk is selected here.
  image.SelectDisk(disk);
  return disk;
}

// What the written line says of the output.
std::string WrittenText(const Options& options, int disk, const DiskView& view,
                        std::size_t bytes, const HfeOptions& hfe) {
  const std::string of = "disk " + std::to_string(disk) + " (" + MediaText(view.mediaType) +
                         ") of " + options.input;
  switch (options.outputFormat.format) {
    case ImageFormat::kHfe: {
      // Worked out again from the same view and options that WriteHfe used, so the line and the
      // file agree.
      const HfeShape shape = ShapeOfHfe(view, hfe);
      return of + " as HFE: " + std::to_string(shape.tracks) + " tracks" +
             (hfe.doubleStep ? " (each cylinder twice)" : "") + ", 2 sides, " +
             std::to_string(shape.bitRate) + " kbit/s, " + std::to_string(shape.rpm) + " rpm";
    }
    case ImageFormat::kRaw:
      return of + " as a raw " + options.outputFormat.geometry->name + " image of " +
             std::to_string(bytes) + " bytes";
    default:
      return of + " as D88, " + std::to_string(bytes) + " bytes";
  }
}

}  // namespace

int RunD88Conv(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.line.action != CommandAction::kRun) {
    return AnswerCommandLine(kConvCommandLine, options.line, FinishOutput);
  }

  D88Image image;
  // A raw INPUT is read whole as every image is, then walked as the D88 disk
  // made of it.
  if (!image.Open(options.input)) {
    return kLines.CannotOpen(options.input, image.OpenFailedInRead(), image.GetOpenError());
  }
  // Declared at this level so that the bytes handed to OpenBytes stay in place for the rest of the
  // run; a vector inside the block below would be gone before the disk is viewed.
  std::vector<unsigned char> fromRaw;
  if (options.inputFormat.format == ImageFormat::kRaw) {
    const MediaGeometry& geometry = *options.inputFormat.geometry;
    const unsigned char* raw = nullptr;
    std::int64_t size = 0;
    image.GetImageBytes(&raw, &size);
    // The size must match exactly. For a geometry of 40 x 2 x 16 x 256 that is 327680 bytes, and a
    // file one byte shorter or longer is refused.
    if (size != geometry.Bytes()) {
      return kLines.Fail("%s: holds %lld bytes; a raw %s image holds %lld (%d x %d x %d x %d)",
                         options.input, static_cast<long long>(size), geometry.name,
                         static_cast<long long>(geometry.Bytes()), geometry.cylinders,
                         geometry.heads, geometry.sectors, geometry.SectorBytes());
    }
    // Has to come before OpenBytes, since raw belongs to the bytes the image was first opened
    // with.
    D88FromRaw(raw, geometry, &fromRaw);
    image.OpenBytes(fromRaw.data(), static_cast<std::int64_t>(fromRaw.size()));
  }
  // Comes before the --force test and does not look at it, so -f cannot turn INPUT into its own
  // output.
  if (IsSameFile(options.input, options.output)) {
    return kLines.Fail("%s: is the same file as %s; the image is never overwritten", options.output,
                       options.input);
  }
  if (!options.force && WouldReplace(options.output)) {
    return kLines.Fail("%s: exists; give --force to replace it", options.output);
  }
  const int disk = ChooseDisk(image, options);
  // ChooseDisk has already printed the reason.
  if (disk < 0) return 1;

  DiskView view;
  ConvertProblem problem;
  if (!ViewDisk(image, &view, &problem)) {
    // No geometry is needed: ViewDisk sets only kTrackUnended, kTrackLimit and kDataCut, whose
    // words do without one.
    return kLines.Fail("%s: disk %d: %s", options.input, disk, ProblemText(problem, nullptr).c_str());
  }
  std::vector<unsigned char> made;
  HfeOptions hfe;
  hfe.doubleStep = options.doubleStep;
  UnkeptMarks unkept;
  switch (options.outputFormat.format) {
    case ImageFormat::kHfe:
      if (!WriteHfe(view, hfe, &made, &problem, &unkept)) {
        return kLines.Fail("%s: disk %d: %s", options.input, disk,
                           ProblemText(problem, nullptr).c_str());
      }
      break;
    case ImageFormat::kRaw: {
      const MediaGeometry& geometry = *options.outputFormat.geometry;
      // WriteRaw is given no problem to fill in, so whatever a raw image cannot hold has to be
      // found here. The geometry goes to ProblemText because these faults quote its limits.
      if (!IsRegularDisk(view, geometry, &problem)) {
        return kLines.Fail("%s: disk %d is not a regular %s disk: %s; an .hfe keeps it",
                           options.input, disk, geometry.name,
                           ProblemText(problem, &geometry).c_str());
      }
      WriteRaw(view, geometry, &made);
      break;
    }
    // Means D88: CheckOperands has refused an OUTPUT whose format is kNone.
    default:
      if (!WriteD88Disk(image, view, &made, &problem)) {
        return kLines.Fail("%s: disk %d: %s", options.input, disk,
                           ProblemText(problem, nullptr).c_str());
      }
  }

  InstallInterruptCleanup();
  std::string reason;
  // Beyond allowing an existing OUTPUT, -f also selects how ReplaceFile treats a read-only one.
  const ReadOnlyFile readOnly = options.force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (!ReplaceFile(options.output, made.data(), made.size(), &reason, readOnly)) {
    return kLines.Fail("%s: cannot write: %s", options.output, reason.c_str());
  }
  kLines.Print("%s: written: %s", options.output,
               WrittenText(options, disk, view, made.size(), hfe).c_str());
  if (unkept.count > 0) {
    // Pushes the written line out before the warning, so the two keep their order where both
    // streams share a terminal.
    std::fflush(stdout);
    // The result of Fail is dropped on purpose of status: unkept marks are a warning, and the run
    // still ends with kStatusOk.
    kLines.Fail("%s: warning: HFE has no form for these marks; written as read cleanly: %s",
                options.output, UnkeptMarksText(unkept).c_str());
  }
  return FinishOutput(kStatusOk);
}
