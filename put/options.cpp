/*
 * Turns d88put's command line into Options. The kPutCommandLine table gives the shared
 * ParseCommandLine the options, the help text and two checks, and ParseOptions copies what was
 * given into plain fields. The option ids tie the three together: table, value check and copying
 * all go by them.
 */
#include "options.h"

#include <string>
#include <vector>

#include "usertext/shown_text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

// One literal joined from many, so D88_TABLE_OPTION_HELP has to be a string literal too.
const char kHelpText[] =
    "Usage: d88put [-f] [-C DIR] [--disk N] [--verbose] IMAGE OUTPUT\n"
    "Writes OUTPUT: the D88 image IMAGE with the sectors that d88cut cuts for\n"
    "PROG1, PROG2, NORMAL, SASURAI and POCO replaced by the files of those\n"
    "names found in DIR; every other byte stays as it is. A file missing from\n"
    "DIR leaves its sectors unchanged. Each file must hold exactly the bytes\n"
    "d88cut cuts for it, and the new image must cut back to the files, or\n"
    "nothing is written. An existing OUTPUT is replaced only with -f.\n"
    "A disk no table names is put into by its own N88-BASIC file system: its\n"
    "files by their names as d88ls lists them, each of the size it has, in\n"
    "its sectors; a file whose chain is not whole is refused.\n"
    "\n"
    "  -f, --force   replace OUTPUT if it exists (never IMAGE itself)\n"
    "  -C DIR        read the files from DIR (default: the current directory)\n"
    "      --disk N  put them into disk N, numbered from 0 as d88info numbers\n"
    "                disks (needed when IMAGE holds several Disk A, or\n"
    "                several N88-BASIC disks)\n"
    "      --verbose a line for every file put, also those that did not change\n"
    D88_TABLE_OPTION_HELP
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 when OUTPUT was written, 1 when the put was refused or\n"
    "failed (nothing written), 2 for a wrong command line.\n";

enum OptionId { kForce, kDirectory, kDisk, kVerbose, kTable };

// Gives the reason a value is refused, or an empty text when it is accepted; options that take no
// value fall through to the empty text.
std::string CheckValue(const GivenOption& given) {
  if (given.id == kDirectory && *given.value == '\0') return "-C needs a directory";
  if (given.id == kDisk) return DiskNumberProblem(given.value);
  if (given.id == kTable) return TableValueProblem(given.value);
  return std::string();
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() != 2) {
    return operands.size() < 2 ? "IMAGE and OUTPUT expected" : "only IMAGE and OUTPUT expected";
  }
  // The count was checked above, so the second operand exists here.
  if (*operands[1] == '\0') return "OUTPUT needs a file name";
  return std::string();
}

}  // namespace

// '\0' stands for no short letter and a null name for no long one; the last text says what value
// is expected, null when the option takes none.
const CommandLineRules kPutCommandLine = {
    "d88put",
    kD88Version,
    kHelpText,
    {{kForce, 'f', "force", nullptr},
     {kDirectory, 'C', nullptr, "a directory"},
     {kDisk, '\0', "disk", "a number"},
     {kVerbose, '\0', "verbose", nullptr},
     TableOption(kTable)},
    CheckValue,
    CheckOperands,
    ShownText,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kPutCommandLine, argc, argv);
  // Goes through the options in the order of the list, so a later value replaces an earlier one of
  // the same option.
  for (const GivenOption& given : options.line.options) {
    if (given.id == kForce) options.force = true;
    if (given.id == kDirectory) options.directory = given.value;
    if (given.id == kVerbose) options.verbose = true;
    if (given.id == kTable) options.table = given.value;
    // The result is not looked at here; CheckValue is where a bad disk number gets its message.
    if (given.id == kDisk) ParseWholeNumber(given.value, &options.disk);
  }
  // Only a run has operands to take, and indexing both relies on CheckOperands having insisted on
  // exactly two.
  if (options.line.action == CommandAction::kRun) {
    options.image = options.line.operands[0];
    options.output = options.line.operands[1];
  }
  return options;
}
