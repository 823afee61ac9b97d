#ifndef DIFF_DIFF_OPTIONS_H_
#define DIFF_DIFF_OPTIONS_H_

// d88diff's command line: [--ignore-header] [--json] [--pair] IMAGE1 IMAGE2,
// -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h).

#include "diff_report.h"
#include "usertext/option_parser.h"

struct DiffOptions {
  CommandLine line;
  bool ignoreHeader = false;  // header fields shown but not counted
  bool json = false;          // one JSON document instead of text
  bool pair = false;          // disks in another order compared as matched
  const char* table = nullptr;  // --table: the table file; null: the game's
  const char* paths[kSides] = {nullptr, nullptr};  // for a run
};

DiffOptions ParseDiffOptions(int argc, char** argv);

// d88diff's options, texts and checks, also for answering a command line
// that asks for no run.
extern const CommandLineRules kDiffCommandLine;

#endif  // DIFF_DIFF_OPTIONS_H_
