#include "diff_options.h"

#include "command_line.h"
#include "text.h"

const char kDiffUsageLine[] =
    "Usage: d88diff [--ignore-header] [--json] IMAGE1 IMAGE2 (d88diff --help for more)\n";

const char kDiffHelpText[] =
    "Usage: d88diff [--ignore-header] [--json] IMAGE1 IMAGE2\n"
    "Compares two D88 images disk by disk (disk 0 with disk 0, ...): the header\n"
    "fields that differ (name, media type, write protection, size), the tracks\n"
    "present in one only, and every sector present in one only or whose data,\n"
    "data length, status, deleted mark, density or record count differ (runs\n"
    "of them on a crowded track as one line each). Sectors are matched by track\n"
    "and ID (C, H, R, N), a repeated ID by its order on the track, so the order\n"
    "in which a track stores its records does not matter. For two Disk A it\n"
    "says whether each of the five files d88cut would cut is the same.\n"
    "\n"
    "      --ignore-header  show header fields that differ but do not count them\n"
    "      --json           print the comparison as one JSON document\n"
    "  -h, --help           print this help and exit\n"
    "      --version        print the version and exit\n"
    "\n"
    "Exit status: 0 when the images are the same, 1 when they differ, 2 when\n"
    "nothing compared differs but they were not compared in full (a line says\n"
    "what was not), an image cannot be opened, the output cannot be written, or\n"
    "the command line is wrong.\n";

DiffOptions ParseDiffOptions(int argc, const char* const* argv) {
  DiffOptions options;
  const CommandLine line = ScanCommandLine(
      argc, argv,
      {{nullptr, "--ignore-header", &options.ignoreHeader}, {nullptr, "--json", &options.json}},
      kSides, [](std::size_t given) { return Format("two IMAGEs expected, %zu given", given); });
  options.action = line.action;
  options.problem = line.problem;
  if (line.action == Action::kShow) {
    for (int s = 0; s < kSides; ++s) options.paths[s] = line.operands[static_cast<std::size_t>(s)];
  }
  return options;
}
