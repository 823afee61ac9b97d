/*
 * Sets out d88ls's command line as one set of rules and turns the parsed result into an Options.
 * ParseOptions passes kLsCommandLine, with CheckValue and CheckOperands as its callbacks, to
 * ParseCommandLine, then copies what the run needs out of the returned line.
 */
#include "options.h"

#include <string>
#include <vector>

#include "usertext/shown_text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

const char kHelpText[] =
    "Usage: d88ls [--table FILE] [--json] IMAGE\n"
    "Lists each disk of the D88 image IMAGE: its number, its name field, which\n"
    "disk of the table recognises it, and the files the table gives it: name,\n"
    "size, where it starts, how many sectors, and whether it reads whole (else\n"
    "where and why the read stops). Without --table, the game's own table.\n"
    "\n"
    D88_TABLE_OPTION_HELP
    "      --json        one JSON document instead of the listing\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "\n"
    "Exit status: 0 when the image was listed, 1 when it or the table cannot\n"
    "be read, 2 for a wrong command line.\n";

enum OptionId { kTable, kJson };

// An empty string stands for no complaint; only the value of --table is judged.
std::string CheckValue(const GivenOption& given) {
  if (given.id == kTable) return TableValueProblem(given.value);
  return std::string();
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() != 1) return operands.empty() ? "IMAGE expected" : "only IMAGE expected";
  if (*operands[0] == '\0') return "IMAGE needs a file name";
  return std::string();
}

}  // namespace

const CommandLineRules kLsCommandLine = {
    "d88ls",
    kD88Version,
    kHelpText,
    {TableOption(kTable), {kJson, '\0', "json", nullptr}},
    CheckValue,
    CheckOperands,
    EscapeBytes,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kLsCommandLine, argc, argv);
  for (const GivenOption& given : options.line.options) {
    // Options are taken in the order they stand, so a later --table replaces an earlier one.
    if (given.id == kTable) options.table = given.value;
    if (given.id == kJson) options.json = true;
  }
  // Only a run is bound to have the one operand CheckOperands demands; with --help or --version
  // the list may be empty and must not be indexed.
  if (options.line.action == CommandAction::kRun) options.image = options.line.operands[0];
  return options;
}
