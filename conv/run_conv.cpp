#include "run_conv.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "convert/d88_writer.h"
#include "convert/disk_view.h"
#include "convert/hfe_writer.h"
#include "convert/raw_image.h"
#include "d88/d88_image.h"
#include "d88/user_path.h"
#include "gamedisk/disk_choice.h"
#include "options.h"
#include "output/interrupt_cleanup.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "problem_text.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"
#include "usertext/tool_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStatusOk = 0;

constexpr ToolLines kLines("d88conv");

int FinishOutput(int status) { return kLines.Finish(status); }

// Reads at most `limit` bytes of the file at `path` into `bytes`: 0, or the
// system's reason; `inRead` says whether the file opened.
int ReadUpTo(const char* path, std::size_t limit, std::vector<unsigned char>* bytes, bool* inRead) {
  *inRead = false;
  const fs::path name = UserPath(path);
  std::error_code ec;
  if (fs::is_directory(name, ec)) return EISDIR;
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) return errno != 0 ? errno : EIO;
  *inRead = true;
  bytes->resize(limit);
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(limit));
  if (in.bad()) return errno != 0 ? errno : EIO;
  bytes->resize(static_cast<std::size_t>(in.gcount()));
  return 0;
}

// How many bytes a raw INPUT holds, read up to one more than `wanted`.
std::string HeldBytesText(const char* path, std::size_t read, std::size_t wanted) {
  if (read <= wanted) return std::to_string(read);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(UserPath(path), ec);
  return ec ? "more than " + std::to_string(wanted) : std::to_string(size);
}

std::string DiskNames(const D88Image& image) {
  D88Image names;  // a second reader over the same bytes, so the choice's selection stays
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
  image.GetImageBytes(&data, &size);
  names.OpenBytes(data, size);
  std::string text;
  for (int i = 0; i < names.GetDiskCount(); ++i) {
    names.SelectDisk(i);
    text += (i > 0 ? ", " : "") + std::to_string(i) + " \"" + names.GetDiskName() + "\"";
  }
  return text;
}

// The disk converted: `requested`, or the image's only disk; -1 after the
// refusal's line.
int ChooseDisk(D88Image& image, const Options& options) {
  const int count = image.GetDiskCount();
  if (options.disk >= count || (options.disk < 0 && count == 0)) {
    kLines.Fail("%s: %s", options.input, NoDiskText(image, options.disk < 0 ? 0 : options.disk).c_str());
    return -1;
  }
  if (options.disk < 0 && (count > 1 || image.HasMoreDisks())) {
    kLines.Fail("%s: holds %d disks (%s%s): choose one with --disk N", options.input, count,
                DiskNames(image).c_str(), image.HasMoreDisks() ? ", and more" : "");
    return -1;
  }
  const int disk = options.disk < 0 ? 0 : options.disk;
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
  std::vector<unsigned char> fromRaw;  // the D88 made of a raw INPUT, which the reader walks
  if (options.inputFormat.format == ImageFormat::kRaw) {
    const MediaGeometry& geometry = *options.inputFormat.geometry;
    std::vector<unsigned char> raw;
    bool inRead = false;
    const std::size_t wanted = static_cast<std::size_t>(geometry.Bytes());
    if (const int error = ReadUpTo(options.input, wanted + 1, &raw, &inRead)) {
      return kLines.Fail("%s: %s: %s", options.input, OpenFailureWord(inRead), ReasonText(error));
    }
    if (raw.size() != wanted) {
      return kLines.Fail("%s: holds %s bytes; a raw %s image holds %lld (%d x %d x %d x %d)",
                         options.input, HeldBytesText(options.input, raw.size(), wanted).c_str(),
                         geometry.name, static_cast<long long>(wanted), geometry.cylinders,
                         geometry.heads, geometry.sectors, geometry.SectorBytes());
    }
    D88FromRaw(raw.data(), geometry, &fromRaw);
    image.OpenBytes(fromRaw.data(), static_cast<std::int64_t>(fromRaw.size()));
  } else if (!image.Open(options.input)) {
    return kLines.Fail("%s: %s: %s", options.input, OpenFailureWord(image.OpenFailedInRead()),
                       ReasonText(image.GetOpenError()));
  }
  if (IsSameFile(options.input, options.output)) {
    return kLines.Fail("%s: is the same file as %s; the image is never overwritten", options.output,
                       options.input);
  }
  if (!options.force && WouldReplace(options.output)) {
    return kLines.Fail("%s: exists; give --force to replace it", options.output);
  }
  const int disk = ChooseDisk(image, options);
  if (disk < 0) return 1;

  DiskView view;
  ConvertProblem problem;
  if (!ViewDisk(image, &view, &problem)) {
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
      if (!IsRegularDisk(view, geometry, &problem)) {
        return kLines.Fail("%s: disk %d is not a regular %s disk: %s; an .hfe keeps it",
                           options.input, disk, geometry.name,
                           ProblemText(problem, &geometry).c_str());
      }
      WriteRaw(view, geometry, &made);
      break;
    }
    default:
      if (!WriteD88Disk(image, view, &made, &problem)) {
        return kLines.Fail("%s: disk %d: %s", options.input, disk,
                           ProblemText(problem, nullptr).c_str());
      }
  }

  InstallInterruptCleanup();
  std::string reason;
  const ReadOnlyFile readOnly = options.force ? ReadOnlyFile::kReplace : ReadOnlyFile::kRefuses;
  if (!ReplaceFile(options.output, made.data(), made.size(), &reason, readOnly)) {
    return kLines.Fail("%s: cannot write: %s", options.output, reason.c_str());
  }
  kLines.Print("%s: written: %s", options.output,
               WrittenText(options, disk, view, made.size(), hfe).c_str());
  if (unkept.count > 0) {
    std::fflush(stdout);
    kLines.Fail("%s: warning: HFE has no form for these marks; written as read cleanly: %s",
                options.output, UnkeptMarksText(unkept).c_str());
  }
  return FinishOutput(kStatusOk);
}
