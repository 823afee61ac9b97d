#ifndef GET_OPTIONS_H_
#define GET_OPTIONS_H_

// d88get's command line: [--table FILE] [--disk N] [-C DIR] [-f|--force] [--text]
// IMAGE [NAME...], -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h).

#include <vector>

#include "usertext/option_parser.h"

struct Options {
  CommandLine line;
  const char* table = nullptr;      // --table: the table file; null: the game's
  int disk = -1;                    // --disk: the disk; -1: the one disk with files
  const char* directory = nullptr;  // -C: where the files go; null: here
  bool force = false;               // -f: a file with other bytes may be replaced
  bool text = false;                // --text: an ASCII save up to its end mark
  const char* image = nullptr;      // for a run
  std::vector<const char*> names;   // the files to write; none: all of the disk's
};

Options ParseOptions(int argc, char** argv);

extern const CommandLineRules kGetCommandLine;

#endif  // GET_OPTIONS_H_
