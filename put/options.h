#ifndef PUT_OPTIONS_H_
#define PUT_OPTIONS_H_

// d88put's command line: [-C DIR] [--disk N] IMAGE OUTPUT, -h|--help, or
// --version.

#include <string>

enum class Action { kPut, kHelp, kVersion, kUsageError };

struct Options {
  Action action = Action::kPut;
  const char* directory = nullptr;  // -C: where the files are read; null: here
  int disk = -1;                    // --disk: the disk to put into; -1: the one Disk A
  const char* image = nullptr;
  const char* output = nullptr;
  std::string problem;              // what is wrong, for kUsageError
};

// Parsed with the C library's getopt_long. An unknown option or a bad
// argument is an error even next to -h; -h wins over --version and both over
// a wrong number of operands. After "--" every argument is an operand.
Options ParseOptions(int argc, char** argv);

// Printed under the problem on a usage error.
extern const char kUsageLine[];
// Printed for -h.
extern const char kHelpText[];

#endif  // PUT_OPTIONS_H_
