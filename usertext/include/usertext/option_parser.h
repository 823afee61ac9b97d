#ifndef USERTEXT_OPTION_PARSER_H_
#define USERTEXT_OPTION_PARSER_H_

// The command line of every tool that takes options, read with the C
// library's getopt_long, and the rules they share:
// - -h/--help and --version come with every tool; -h wins over --version,
//   and both over the operands' check;
// - the scan stops at the first problem (an unknown option, a missing or
//   refused value), even next to -h: that is a usage error, status 2, one
//   line "PROGRAM: PROBLEM" and the usage line on standard error;
// - an option is spelled in full, one per argument: no abbreviation of a long
//   name, no short options run together ("-th"); a value follows as the next
//   argument, after "=" ("--disk=2"), or joined to a short name ("-Cdir");
// - options and operands mix in any order; "--" ends the options, and a lone
//   "-" is an operand.
// The same holds under every C library the tools are built with (glibc,
// MinGW-w64, emscripten's musl), whatever POSIXLY_CORRECT says.

#include <string>
#include <vector>

// One option besides -h/--help and --version.
struct OptionForm {
  int id;                // what GivenOption reports for it
  char shortName;        // '\0' for none
  const char* longName;  // without "--"; null for none
  // Null for a flag; otherwise the option takes a value, and without one the
  // problem is "OPTION needs NEEDS" ("-C needs a directory").
  const char* needs;
};

struct GivenOption {
  int id;
  const char* value;  // null for a flag
};

enum class CommandAction { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::vector<GivenOption> options;   // in command-line order, for kRun
  std::vector<const char*> operands;  // in order, for kRun
  std::string problem;                // for kUsageError, arguments as given
};

struct CommandLineRules {
  const char* program;    // "d88put"
  const char* version;    // printed after the program's name for --version
  // Printed for -h; its first lines, "Usage: ..." and those under it that
  // start with spaces, are the synopsis a usage error also prints.
  const char* helpText;
  std::vector<OptionForm> options;
  // The problem with an option's value, or empty when the tool takes it.
  // Null: every value is taken.
  std::string (*checkValue)(const GivenOption& given);
  // The problem with the operands (their number, an empty one), or empty.
  std::string (*checkOperands)(const std::vector<const char*>& operands);
  // How a usage error's line shows the arguments in it.
  std::string (*shown)(const std::string& text);
};

constexpr int kUsageErrorStatus = 2;

// A whole number as an option's value: decimal digits only, within int.
bool ParseWholeNumber(const char* text, int* number);

// The problem with a --disk value of the tools that write an image (a whole
// number; which disks exist is the image's to say), or empty.
std::string DiskNumberProblem(const char* value);

// Why a disk number past the image's last is not there, in every tool's
// words: "no disk 5: the image holds disks 0 to 1" (or "disk 0 only", "no
// disk"). `more`: the image lists more disks than the `count` read.
std::string NoDiskText(int disk, int count, bool more);

// Why disks past the first `read` are not there: "the image lists more than
// 64 disks; only the first 64 are read".
std::string MoreDisksText(int read);

// Reads argv[1..argc-1] by `rules`. argv is not reordered.
CommandLine ParseCommandLine(const CommandLineRules& rules, int argc, char** argv);

// What a usage error prints under its problem: the help's synopsis, its
// last line ending "(PROGRAM --help for more)".
std::string UsageText(const CommandLineRules& rules);

// Answers a command line that asks for no run: a usage error on standard
// error, returning kUsageErrorStatus; the help or the version on standard
// output, returning `finish(0)` (the tool's last flush of standard output and
// the status it gives), or 0 when `finish` is null.
int AnswerCommandLine(const CommandLineRules& rules, const CommandLine& line,
                      int (*finish)(int status));

#endif  // USERTEXT_OPTION_PARSER_H_
