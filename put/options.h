#ifndef PUT_OPTIONS_H_
#define PUT_OPTIONS_H_

// d88put's command line: [-f|--force] [-C DIR] [--disk N] [--verbose] IMAGE
// OUTPUT, -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h).

#include "usertext/option_parser.h"

struct Options {
  CommandLine line;
  bool force = false;               // -f: an existing OUTPUT may be replaced
  const char* directory = nullptr;  // -C: where the files are read; null: here
  int disk = -1;                    // --disk: the disk to put into; -1: the one Disk A
  bool verbose = false;             // --verbose: a line for each file put, changed or not
  const char* table = nullptr;      // --table: the table file; null: the game's
  const char* image = nullptr;      // for a run
  const char* output = nullptr;
};

Options ParseOptions(int argc, char** argv);

// d88put's options, texts and checks, also for answering a command line that
// asks for no run.
extern const CommandLineRules kPutCommandLine;

#endif  // PUT_OPTIONS_H_
