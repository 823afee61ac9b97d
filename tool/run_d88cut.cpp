#include "d88cut/run_d88cut.h"

#include <cerrno>

#include "console.h"
#include "d88cut/cut_file.h"
#include "d88cut/globals.h"
#include "d88cut/messages.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"
#include "output/interrupt_cleanup.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

// The pass over the open image's disks: reports Disk A and Disk B and cuts
// each Disk A. False when any output could not be written.
bool VisitDisks(D88Image& image, unsigned char* buffer, int bufferSize) {
  bool allWritten = true;
  const int diskCount = image.GetDiskCount();
  for (int i = 0; i < diskCount; ++i) {
    image.SelectDisk(i);
    const int delivered = ReadIdentificationSector(image, buffer);
    switch (IdentifyDisk(buffer, delivered)) {
      case DiskKind::kDiskA:
        PutOut(kDiskARecognised);
        if (!CutAllFiles(image, GameDiskA(), buffer, bufferSize)) allWritten = false;
        break;
      case DiskKind::kDiskB:
        PutOut(kDiskBRecognised);
        break;
      case DiskKind::kUnknown:
        break;
    }
  }
  return allWritten;
}

}  // namespace

int RunD88Cut(int argc, char** argv) {
  if (argc != 2) {
    // Linux hands an empty argv[0] to a program started without one.
    const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0'
                              ? argv[0]
                              : kFallbackProgramName;
    PrintErr(kUsageFormat, program);
    return 1;
  }
  StartConsole();
  if (!g_image.Open(argv[1])) {
    PutErr(kCannotOpen);
    // The open message alone reads as "no such file"; these reasons are not
    // the file's but the image's.
    const int error = g_image.GetOpenError();
    if (g_image.OpenFailedInRead()) {
      PrintErr(kCannotReadFormat, ShownText(argv[1]).c_str(), ReasonText(error));
    } else if (error == EFBIG || error == ENOMEM) {
      PrintErr(kCannotOpenReasonFormat, ShownText(argv[1]).c_str(), ReasonText(error));
    }
    return 1;
  }
  InstallInterruptCleanup();
  bool ok = VisitDisks(g_image, g_buffer, kDataBufferSize);
  if (g_image.HasMoreDisks()) {
    FlushOut();
    PrintErr(kMoreDisksFormat, ShownText(argv[1]).c_str(), D88Image::kMaxDisks,
             D88Image::kMaxDisks);
  }
  // The files are cut either way; lines that never reached standard output
  // make the run a failure all the same.
  if (const int error = FinishOut()) {
    PrintErr(kStandardOutputFormat, ReasonText(error));
    ok = false;
  }
  return ok ? 0 : 1;
}
