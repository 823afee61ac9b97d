// d88info [-t] IMAGE: shows the disks of a D88 image as d88cut sees them.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "d88/d88_image.h"
#include "d88/user_path.h"
#include "disk_summary.h"
#include "options.h"
#include "text.h"

namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

// The reader says only that the open failed; the system's error from its
// attempt tells why. A directory is refused before any attempt.
std::string OpenFailureReason(const char* path, int error) {
  std::error_code ec;
  if (std::filesystem::is_directory(UserPath(path), ec)) return std::strerror(EISDIR);
  if (error != 0) return std::strerror(error);
  return "cannot be read";
}

// Everything went to stdout through its buffer; a full disk or a closed pipe
// shows only once it is flushed.
int FinishOutput(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "d88info: cannot write the listing: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return kStatusFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  switch (options.action) {
    case Action::kUsageError:
      std::fprintf(stderr, "d88info: %s\n%s", options.problem.c_str(),
                   kUsageLine);
      return kStatusUsage;
    case Action::kHelp:
      std::fputs(kHelpText, stdout);
      return FinishOutput(kStatusOk);
    case Action::kShow:
      break;
  }

  D88Image image;
  errno = 0;
  if (!image.Open(options.path)) {
    const int error = errno;
    std::fprintf(stderr, "d88info: %s: cannot open: %s\n", options.path,
                 OpenFailureReason(options.path, error).c_str());
    return kStatusFailed;
  }
  const int diskCount = image.GetDiskCount();
  std::fputs(Format("disks: %d\n", diskCount).c_str(), stdout);
  for (int i = 0; i < diskCount; ++i) {
    std::fputs(DescribeDisk(image, i, options.tracks).c_str(), stdout);
  }
  return FinishOutput(kStatusOk);
}
