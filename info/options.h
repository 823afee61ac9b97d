#ifndef INFO_OPTIONS_H_
#define INFO_OPTIONS_H_

// d88info's command line: [-t|--tracks] [--json] [--map] IMAGE, -h|--help,
// or --version.

#include <string>

#include "command_line.h"

struct Options {
  Action action = Action::kShow;
  bool tracks = false;         // -t: list every present track too
  bool json = false;           // --json: one JSON document instead of text
  bool map = false;            // --map: that document with each disk's map
  const char* path = nullptr;  // the image, for kShow
  std::string problem;         // what is wrong, for kUsageError; escaped
};

// An unknown option is an error even next to -h; -h wins over --version and
// both over a wrong number of images. After "--" every argument is an image
// path.
Options ParseOptions(int argc, const char* const* argv);

// Printed under the problem on a usage error.
extern const char kUsageLine[];
// Printed for -h.
extern const char kHelpText[];

#endif  // INFO_OPTIONS_H_
