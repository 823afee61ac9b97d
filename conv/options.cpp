/*
 * Holds d88conv's command line as data for the shared parser, and turns the parsed line into
 * Options. The parser gets the help text, the option table and two checks; ParseOptions then
 * copies the options given and, for a run only, the operands and their formats. What depends on an
 * option and an operand together is checked last, since neither of the two checks sees both.
 */
#include "options.h"

#include <string>
#include <vector>

#include "usertext/shown_text.h"
#include "version.h"

namespace {

// The raw sizes here are plain text. The run compares INPUT with MediaGeometry, so a changed
// geometry needs this text changed as well.
const char kHelpText[] =
    "Usage: d88conv [-f] [--disk N] [--double-step] INPUT OUTPUT\n"
    "Writes one disk of INPUT to OUTPUT in the format its name ends in (letter\n"
    "case ignored):\n"
    "  .d88  a D88 image of the one disk, its records as read\n"
    "  .2d   a raw image, 40 x 2 x 16 x 256 = 327680 bytes\n"
    "  .2dd  a raw image, 80 x 2 x 16 x 256 = 655360 bytes\n"
    "  .2hd  a raw image, 77 x 2 x 26 x 256 = 1025024 bytes\n"
    "  .hfe  an HFE image (version 1) for floppy emulators, with the sectors'\n"
    "        marks: CRC errors, missing data fields, deleted data\n"
    "INPUT is a D88 image or a raw image of one of those sizes. A raw image is\n"
    "written only from a regular disk (sectors 1 up of 256 bytes on every track,\n"
    "none marked); otherwise the first sector that is not is named. An existing\n"
    "OUTPUT is replaced only with -f.\n"
    "\n"
    "  -f, --force       replace OUTPUT if it exists (never INPUT itself)\n"
    "      --disk N      convert disk N, numbered from 0 as d88info numbers\n"
    "                    disks (needed when INPUT holds several)\n"
    "      --double-step HFE only: write each cylinder of a disk of at most 42\n"
    "                    twice, over 80 tracks, for firmware that refuses a\n"
    "                    40-track file\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "\n"
    "Exit status: 0 when OUTPUT was written, 1 when the conversion was refused\n"
    "or failed (nothing written), 2 for a wrong command line.\n";

// The ids tie the rows of kConvCommandLine to the comparisons in CheckValue and ParseOptions.
enum OptionId { kForce, kDisk, kDoubleStep };

// An empty text means no problem; only --disk carries a value to judge.
std::string CheckValue(const GivenOption& given) {
  if (given.id == kDisk) return DiskNumberProblem(given.value);
  return std::string();
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() != 2) {
    return operands.size() < 2 ? "INPUT and OUTPUT expected" : "only INPUT and OUTPUT expected";
  }
  const ImageFormat in = FormatOf(operands[0]).format;
  // HFE is written but never read, so it is refused as INPUT though FormatOf knows it.
  if (in == ImageFormat::kNone || in == ImageFormat::kHfe) {
    return std::string(operands[0]) + ": INPUT must end in .d88, .2d, .2dd or .2hd";
  }
  if (FormatOf(operands[1]).format == ImageFormat::kNone) {
    return std::string(operands[1]) + ": OUTPUT must end in .d88, .2d, .2dd, .2hd or .hfe";
  }
  return std::string();
}

}  // namespace

// Filled by position, so the order must follow CommandLineRules. In an option's row '\0' stands
// for no short letter and a null last field for an option without a value.
const CommandLineRules kConvCommandLine = {
    "d88conv",
    kD88Version,
    kHelpText,
    {{kForce, 'f', "force", nullptr},
     {kDisk, '\0', "disk", "a number"},
     {kDoubleStep, '\0', "double-step", nullptr}},
    CheckValue,
    CheckOperands,
    ShownText,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kConvCommandLine, argc, argv);
  for (const GivenOption& given : options.line.options) {
    if (given.id == kForce) options.force = true;
    if (given.id == kDoubleStep) options.doubleStep = true;
    if (given.id == kDisk) ParseWholeNumber(given.value, &options.disk);
  }
  // Without a run the operands may be absent, so they are not indexed: input and output stay null
  // and the formats at their defaults. A run has both, as CheckOperands accepts exactly two.
  if (options.line.action != CommandAction::kRun) return options;
  options.input = options.line.operands[0];
  options.output = options.line.operands[1];
  options.inputFormat = FormatOf(options.input);
  options.outputFormat = FormatOf(options.output);
  if (options.doubleStep && options.outputFormat.format != ImageFormat::kHfe) {
    // Turns the run into a usage error, which RunD88Conv answers before it opens any file;
    // "--double-step a.d88 b.2d" ends here.
    options.line.action = CommandAction::kUsageError;
    options.line.problem = "--double-step needs an .hfe OUTPUT";
  }
  return options;
}
