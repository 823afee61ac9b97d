#ifndef LS_OPTIONS_H_
#define LS_OPTIONS_H_

// d88ls's command line: [--table FILE] [--json] IMAGE, -h|--help, or
// --version, by the rules every tool shares (usertext/option_parser.h).

#include "usertext/option_parser.h"

struct Options {
  CommandLine line;
  const char* table = nullptr;  // --table: the table file; null: the game's
  bool json = false;            // --json: the listing as one JSON document
  const char* image = nullptr;  // for a run
};

Options ParseOptions(int argc, char** argv);

extern const CommandLineRules kLsCommandLine;

#endif  // LS_OPTIONS_H_
