#ifndef DIFF_DIFF_OPTIONS_H_
#define DIFF_DIFF_OPTIONS_H_

// d88diff's command line: [--ignore-header] [--json] IMAGE1 IMAGE2,
// -h|--help, or --version.

#include <string>

#include "command_line.h"
#include "diff_report.h"

struct DiffOptions {
  Action action = Action::kShow;
  bool ignoreHeader = false;  // header fields shown but not counted
  bool json = false;          // one JSON document instead of text
  const char* paths[kSides] = {nullptr, nullptr};  // for kShow
  std::string problem;  // what is wrong, for kUsageError; escaped
};

// As d88info's: an unknown option is an error even next to -h; -h wins over
// --version and both over a wrong number of images; after "--" every
// argument is an image path.
DiffOptions ParseDiffOptions(int argc, const char* const* argv);

// Printed under the problem on a usage error.
extern const char kDiffUsageLine[];
// Printed for -h.
extern const char kDiffHelpText[];

#endif  // DIFF_DIFF_OPTIONS_H_
