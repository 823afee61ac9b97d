#include "tool/run_d88cut.h"

#include <csignal>
#include <cstdio>

#include "tool/cut_file.h"
#include "tool/disk_kind.h"
#include "tool/globals.h"
#include "tool/messages.h"

int RunD88Cut(int argc, char** argv) {
  if (argc != 2) {
    // Linux hands an empty argv[0] to a program started without one.
    const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0'
                              ? argv[0]
                              : kFallbackProgramName;
    std::fprintf(stderr, kUsageFormat, program);
    return 1;
  }
  if (!g_image.Open(argv[1])) {
    std::fputs(kCannotOpen, stderr);
    return 1;
  }
#ifdef SIGXFSZ
  // Under a file-size limit, a write past it then fails with EFBIG and is
  // reported, instead of killing the run with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif

  bool allWritten = true;
  const int diskCount = g_image.GetDiskCount();
  for (int i = 0; i < diskCount; ++i) {
    g_image.SelectDisk(i);
    const int delivered = ReadIdentificationSector(g_image, g_buffer);
    switch (IdentifyDisk(g_buffer, delivered)) {
      case DiskKind::kDiskA:
        std::fputs(kDiskARecognised, stdout);
        if (!CutAllFiles()) allWritten = false;
        break;
      case DiskKind::kDiskB:
        std::fputs(kDiskBRecognised, stdout);
        break;
      case DiskKind::kUnknown:
        break;
    }
  }
  return allWritten ? 0 : 1;
}
