/*
 * Turns d88diff's arguments into a DiffOptions by passing one table of rules to the shared
 * ParseCommandLine. The table joins the help text, the four options and two check callbacks, where
 * an empty string means the input is accepted and other text is the complaint. ParseDiffOptions
 * then maps the options given, by their OptionId, onto plain fields. A new option needs an id, a
 * table row, a line of help and a branch there.
 */
#include "diff_options.h"

#include <string>
#include <vector>

#include "report/text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

const char kDiffHelpText[] =
    "Usage: d88diff [--ignore-header] [--json] [--pair] IMAGE1 IMAGE2\n"
    "Compares two D88 images disk by disk (disk 0 with disk 0, ...): the header\n"
    "fields that differ (name, media type, write protection, size), the tracks\n"
    "present in one only, and every sector present in one only or whose data,\n"
    "data length, status, deleted mark, density or record count differ (runs\n"
    "of them on a crowded track as one line each). Sectors are matched by track\n"
    "and ID (C, H, R, N), a repeated ID by its order on the track, so the order\n"
    "in which a track stores its records does not matter. For two Disk A it\n"
    "says whether each of the five files d88cut would cut is the same. Images\n"
    "that hold the same disks in another order are said to in one line.\n"
    "\n"
    "      --ignore-header  show header fields that differ but do not count them\n"
    "      --json           print the comparison as one JSON document\n"
    "      --pair           compare the disks of images that hold them in another\n"
    "                       order disk with matching disk\n"
    "      --table FILE     the disks and files of another game (d88table(5))\n"
    "  -h, --help           print this help and exit\n"
    "      --version        print the version and exit\n"
    "\n"
    "Exit status: 0 when the images are the same, 1 when they differ, 2 when\n"
    "nothing compared differs but they were not compared in full (a line says\n"
    "what was not), an image cannot be opened, the output cannot be written, or\n"
    "the command line is wrong.\n";

enum OptionId { kIgnoreHeader, kJson, kPair, kTable };

// The other three options take no value, so there is nothing in them to check.
std::string CheckValue(const GivenOption& given) {
  return given.id == kTable ? TableValueProblem(given.value) : std::string();
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() == static_cast<std::size_t>(kSides)) return std::string();
  return Format("two IMAGEs expected, %zu given", operands.size());
}

}  // namespace

const CommandLineRules kDiffCommandLine = {
    "d88diff",
    kD88Version,
    kDiffHelpText,
    {{kIgnoreHeader, '\0', "ignore-header", nullptr},
     {kJson, '\0', "json", nullptr},
     {kPair, '\0', "pair", nullptr},
     TableOption(kTable)},
    CheckValue,
    CheckOperands,
    EscapeBytes,
};

// Options are applied in the order given: repeating a flag changes nothing, and the last of
// several --table values wins.
DiffOptions ParseDiffOptions(int argc, char** argv) {
  DiffOptions options;
  options.line = ParseCommandLine(kDiffCommandLine, argc, argv);
  for (const GivenOption& given : options.line.options) {
    if (given.id == kIgnoreHeader) options.ignoreHeader = true;
    if (given.id == kJson) options.json = true;
    if (given.id == kPair) options.pair = true;
    if (given.id == kTable) options.table = given.value;
  }
  // The loop indexes two operands, the count CheckOperands accepts. For any other action the
  // operands are left unread and both paths stay null, so callers must look at line.action first.
  if (options.line.action == CommandAction::kRun) {
    for (int s = 0; s < kSides; ++s) {
      options.paths[s] = options.line.operands[static_cast<std::size_t>(s)];
    }
  }
  return options;
}
