/*
 * Describes d88get's command line as one set of rules and turns the parsed result into Options.
 * ParseCommandLine works from kGetCommandLine, with its help text and check functions;
 * ParseOptions then sorts the given options into fields. RunD88Get hands the same rules to
 * AnswerCommandLine when there is nothing to run.
 */
#include "options.h"

#include <string>

#include "usertext/shown_text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

const char kHelpText[] =
    "Usage: d88get [--table FILE] [--disk N] [-C DIR] [-f] [--text] IMAGE [NAME...]\n"
    "Writes the files NAME of a disk of the D88 image IMAGE into DIR, each\n"
    "exactly as the disk holds it, all of the disk's files when no NAME is\n"
    "given. A file that does not read whole is not written. A file of that\n"
    "name with other bytes is kept unless -f. Without --table, the game's own\n"
    "table, whose files are the five d88cut cuts; a disk no table names is\n"
    "read by its own N88-BASIC file system, its files named NAME.EXT (a byte\n"
    "no system takes as %XX). A file whose chain is not whole is not written.\n"
    "\n"
    D88_TABLE_OPTION_HELP
    "      --disk N      the disk, numbered from 0 as d88info numbers disks\n"
    "                    (needed when IMAGE holds several disks with files)\n"
    "  -C DIR            write the files into DIR (default: the current directory)\n"
    "  -f, --force       replace a file of the same name that holds other bytes\n"
    "      --text        an N88-BASIC ASCII file up to its end mark (0x1A), for\n"
    "                    reading\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "\n"
    "Exit status: 0 when every file was written or already held its bytes, 1\n"
    "when any was not (or the image or the table cannot be read), 2 for a\n"
    "wrong command line.\n";

// These ids tie each option row in kGetCommandLine to its tests in CheckValue and ParseOptions, so
// a new option needs its id in each place that handles it.
enum OptionId { kTable, kDisk, kDirectory, kForce, kText };

// Returns the problem with an option's value, or an empty string when there is none; --force and
// --text take no value and fall through to that.
std::string CheckValue(const GivenOption& given) {
  if (given.id == kTable) return TableValueProblem(given.value);
  if (given.id == kDirectory && *given.value == '\0') return "-C needs a directory";
  if (given.id == kDisk) return DiskNumberProblem(given.value);
  return std::string();
}

// Looks at IMAGE alone. The names after it can be judged only once the disk's files are known,
// which WantedFiles does.
std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.empty()) return "IMAGE expected";
  if (*operands[0] == '\0') return "IMAGE needs a file name";
  return std::string();
}

}  // namespace

// In each row '\0' means no short letter, a null long name means no long form (as for -C), and a
// null last field means the option takes no value.
const CommandLineRules kGetCommandLine = {
    "d88get",
    kD88Version,
    kHelpText,
    {TableOption(kTable),
     {kDisk, '\0', "disk", "a number"},
     {kDirectory, 'C', nullptr, "a directory"},
     {kForce, 'f', "force", nullptr},
     {kText, '\0', "text", nullptr}},
    CheckValue,
    CheckOperands,
    ShownText,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kGetCommandLine, argc, argv);
  // Later entries overwrite earlier ones, and the fields keep pointers to the argument text, not
  // copies.
  for (const GivenOption& given : options.line.options) {
    if (given.id == kTable) options.table = given.value;
    if (given.id == kDisk) ParseWholeNumber(given.value, &options.disk);
    if (given.id == kDirectory) options.directory = given.value;
    if (given.id == kForce) options.force = true;
    if (given.id == kText) options.text = true;
  }
  // Only a run is sure to have an operand: with --help alone, operands[0] would not exist. For
  // "a.d88 PROG1 POCO" the image is a.d88 and the names are PROG1 and POCO.
  if (options.line.action == CommandAction::kRun) {
    options.image = options.line.operands[0];
    options.names.assign(options.line.operands.begin() + 1, options.line.operands.end());
  }
  return options;
}
