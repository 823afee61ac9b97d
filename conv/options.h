#ifndef CONV_OPTIONS_H_
#define CONV_OPTIONS_H_

// d88conv's command line: [-f|--force] [--disk N] [--double-step] INPUT
// OUTPUT, -h|--help, or --version, by the rules every tool shares
// (usertext/option_parser.h). The formats come from the names' extensions.

#include "convert/image_format.h"
#include "usertext/option_parser.h"

struct Options {
  CommandLine line;
  bool force = false;       // -f: an existing OUTPUT may be replaced
  int disk = -1;            // --disk: the disk converted; -1: the only one
  bool doubleStep = false;  // --double-step: HFE of 40 cylinders over 80 tracks
  const char* input = nullptr;  // for a run
  const char* output = nullptr;
  FormatOfName inputFormat;
  FormatOfName outputFormat;
};

Options ParseOptions(int argc, char** argv);

// d88conv's options, texts and checks, also for answering a command line
// that asks for no run.
extern const CommandLineRules kConvCommandLine;

#endif  // CONV_OPTIONS_H_
