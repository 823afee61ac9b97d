#ifndef PATCH_OPTIONS_H_
#define PATCH_OPTIONS_H_

// d88patch's command line: a command and its operands,
//   make [-f] [--disk N] ORIGINAL EDITED PATCH
//   apply [-f] [--disk N] PATCH IMAGE OUTPUT
//   show PATCH
// -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h).

#include "usertext/option_parser.h"

enum class PatchCommand { kMake, kApply, kShow };

struct Options {
  CommandLine line;
  PatchCommand command = PatchCommand::kShow;
  bool force = false;  // -f: an existing output may be replaced
  int disk = -1;       // --disk: the disk of each image; -1: its one Disk A
  const char* table = nullptr;  // --table: the table file; null: the game's
  // The operands after the command, as the command names them.
  const char* original = nullptr;  // make
  const char* edited = nullptr;    // make
  const char* patch = nullptr;     // make: written; apply, show: read
  const char* image = nullptr;     // apply
  const char* output = nullptr;    // apply
};

Options ParseOptions(int argc, char** argv);

// d88patch's options, texts and checks, also for answering a command line
// that asks for no run.
extern const CommandLineRules kPatchCommandLine;

#endif  // PATCH_OPTIONS_H_
