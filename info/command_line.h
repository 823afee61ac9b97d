#ifndef INFO_COMMAND_LINE_H_
#define INFO_COMMAND_LINE_H_

// The command line and the exit of the report tools: flags without values,
// -h/--help and --version, a set number of operands, and the last flush.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class D88Image;

enum class Action { kShow, kHelp, kVersion, kUsageError };

// One option: its short and long spelling (either may be null) and the flag
// it sets.
struct OptionFlag {
  const char* shortName;
  const char* longName;
  bool* set;
};

struct CommandLine {
  Action action = Action::kShow;
  std::vector<const char*> operands;  // in order, for kShow
  std::string problem;                // escaped, for kUsageError
};

// Sets the flag of every option given and collects the other arguments as
// operands: a lone "-" is an operand like any other, and after "--" every
// argument is one. An unknown option is an error even next to -h; -h wins
// over --version and both over a count of operands other than `wanted`,
// whose problem `wrongCount(given)` words.
CommandLine ScanCommandLine(int argc, const char* const* argv,
                            const std::vector<OptionFlag>& options, std::size_t wanted,
                            const std::function<std::string(std::size_t)>& wrongCount);

// Flushes standard output, through whose buffer everything went (a full disk
// or a closed pipe shows only then): `status`, or when it failed one line
// "PROGRAM: cannot write the WHAT: REASON" and `failed`. `written`: false
// when a write past the buffer (to a Windows console) failed.
int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written = true);

// Why `image` did not open `path`: "PROGRAM: PATH: cannot open: REASON", or
// "cannot read" when a read of the opened file failed (the path escaped, the
// reason the system's for the reader's errno value, EIO for none); returns
// `failed`.
int CannotOpen(const char* program, const char* path, const D88Image& image, int failed);

#endif  // INFO_COMMAND_LINE_H_
