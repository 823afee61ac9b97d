#ifndef INFO_OPTIONS_H_
#define INFO_OPTIONS_H_

// d88info's command line: [-t|--tracks] [--json] [--map] IMAGE, or
// [--json] [--disk N] [--text SET] (--dump WHAT | --find TEXT)... IMAGE,
// -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h).

#include "byte_views.h"
#include "usertext/option_parser.h"

struct Options {
  CommandLine line;
  bool tracks = false;         // -t: list every present track too
  bool json = false;           // --json: one JSON document instead of text
  bool map = false;            // --map: that document with each disk's map
  const char* path = nullptr;  // the image, for a run
  const char* table = nullptr;  // --table: the table file; null: the game's
  ByteViewOptions views;       // --dump, --find: their views instead of the report
};

Options ParseOptions(int argc, char** argv);

// d88info's options, texts and checks, also for answering a command line
// that asks for no run.
extern const CommandLineRules kInfoCommandLine;

#endif  // INFO_OPTIONS_H_
