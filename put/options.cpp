#include "options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

const char kUsageLine[] =
    "Usage: d88put [-C DIR] [--disk N] IMAGE OUTPUT (d88put --help for more)\n";

const char kHelpText[] =
    "Usage: d88put [-C DIR] [--disk N] IMAGE OUTPUT\n"
    "Writes OUTPUT: the D88 image IMAGE with the sectors that d88cut cuts for\n"
    "PROG1, PROG2, NORMAL, SASURAI and POCO replaced by the files of those\n"
    "names found in DIR; every other byte stays as it is. A file missing from\n"
    "DIR leaves its sectors unchanged. Each file must hold exactly the bytes\n"
    "d88cut cuts for it, and the new image must cut back to the files, or\n"
    "nothing is written.\n"
    "\n"
    "  -C DIR        read the files from DIR (default: the current directory)\n"
    "      --disk N  put them into disk N, numbered from 0 as d88info numbers\n"
    "                disks (needed when IMAGE holds several Disk A)\n"
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 when OUTPUT was written, 1 when the put was refused or\n"
    "failed (nothing written), 2 for a wrong command line.\n";

namespace {

constexpr int kDiskOption = 1000;
constexpr int kVersionOption = 1001;

Options UsageError(std::string problem) {
  Options options;
  options.action = Action::kUsageError;
  options.problem = std::move(problem);
  return options;
}

// A disk index: decimal digits only, within int.
bool ParseDisk(const char* text, int* disk) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > INT_MAX) return false;
  *disk = static_cast<int>(value);
  return true;
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  static const option kLongOptions[] = {
      {"disk", required_argument, nullptr, kDiskOption},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  Options options;
  bool help = false;
  bool version = false;
  opterr = 0;  // the problems are worded here
  optind = 0;  // a fresh scan, also for a second call
  for (;;) {
    const int c = getopt_long(argc, argv, ":C:h", kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'C':
        if (*optarg == '\0') return UsageError("-C needs a directory");
        options.directory = optarg;
        break;
      case kDiskOption:
        if (!ParseDisk(optarg, &options.disk)) {
          return UsageError(std::string("--disk takes a disk number, not: ") + optarg);
        }
        break;
      case 'h':
        help = true;
        break;
      case kVersionOption:
        version = true;
        break;
      case ':':
        return UsageError(optopt == 'C' ? "-C needs a directory" : "--disk needs a number");
      default:
        // optind has moved past the argument that was not understood.
        if (optopt != 0 && optopt != '?') {
          return UsageError(std::string("unknown option: -") + static_cast<char>(optopt));
        }
        return UsageError(std::string("unknown option: ") + argv[optind - 1]);
    }
  }
  const std::vector<const char*> operands(argv + optind, argv + argc);
  if (help) {
    options.action = Action::kHelp;
  } else if (version) {
    options.action = Action::kVersion;
  } else if (operands.size() != 2) {
    return UsageError(operands.size() < 2 ? "IMAGE and OUTPUT expected"
                                          : "only IMAGE and OUTPUT expected");
  } else {
    options.image = operands[0];
    options.output = operands[1];
  }
  return options;
}
