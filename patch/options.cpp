/*
 * Turns d88patch's arguments into an Options in two stages. ParseCommandLine applies the rules in
 * kPatchCommandLine, which carry the help text, the option list and the two check functions;
 * ParseOptions then copies the option values and, for a run, hands the operands to the fields of
 * the command given. One row of kCommands holds a command's name, enum value and operand count, so
 * the check and the later lookup agree on what a command is.
 */
#include "options.h"

#include <cstring>
#include <string>
#include <vector>

#include "usertext/shown_text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

const char kHelpText[] =
    "Usage: d88patch make [-f] [--disk N] ORIGINAL EDITED PATCH\n"
    "       d88patch apply [-f] [--disk N] PATCH IMAGE OUTPUT\n"
    "       d88patch show PATCH\n"
    "A patch of the five files d88cut cuts from Disk A (PROG1, PROG2, NORMAL,\n"
    "SASURAI, POCO), which fits every dump whose files are the same, whatever\n"
    "its headers, other disks or other tracks hold. On a disk of the N88-BASIC\n"
    "file system that no table names, of its files, by their host names.\n"
    "\n"
    "make   writes PATCH: for each file that differs between the D88 images\n"
    "       ORIGINAL and EDITED, its size, digests before and after, and the\n"
    "       bytes that changed. Nothing outside the files goes into it; a line\n"
    "       says what was left out.\n"
    "apply  writes OUTPUT: IMAGE with the patched files' sectors changed, once\n"
    "       each of its files is checked to be the one the patch was made from.\n"
    "show   prints what PATCH changes and the digests it expects.\n"
    "\n"
    "  -f, --force   replace PATCH or OUTPUT if it exists (never an image given)\n"
    "      --disk N  the disk of each image, numbered from 0 as d88info numbers\n"
    "                disks (needed when an image holds several Disk A)\n"
    "      --table FILE  the disks and files of another game (d88table(5)); a\n"
    "                patch made with it records its game\n"
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 when PATCH or OUTPUT was written or PATCH shown, 1 when\n"
    "the command was refused or failed (nothing written), 2 for a wrong\n"
    "command line.\n";

// These ids tie the option list in kPatchCommandLine to the tests on `given.id` in CheckValue and
// ParseOptions.
enum OptionId { kForce, kDisk, kTable };

// `count` leaves out the command word itself, which is why CheckOperands compares it with the
// list's size less one.
struct CommandForm {
  const char* name;
  PatchCommand command;
  const char* operands;  // as the problem names them
  std::size_t count;
};

// ParseOptions indexes operands by these counts: 3 lets it read operands[1] to operands[3].
// Lowering a count without changing the reads there would run past the end.
const CommandForm kCommands[] = {
    {"make", PatchCommand::kMake, "ORIGINAL, EDITED and PATCH", 3},
    {"apply", PatchCommand::kApply, "PATCH, IMAGE and OUTPUT", 3},
    {"show", PatchCommand::kShow, "PATCH", 1},
};

const CommandForm* CommandNamed(const char* name) {
  for (const CommandForm& form : kCommands) {
    if (std::strcmp(form.name, name) == 0) return &form;
  }
  return nullptr;
}

// An empty string means the value is accepted; --force, which has no value, ends up there too.
std::string CheckValue(const GivenOption& given) {
  if (given.id == kTable) return TableValueProblem(given.value);
  return given.id == kDisk ? DiskNumberProblem(given.value) : std::string();
}

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.empty()) return "a command expected: make, apply or show";
  const CommandForm* form = CommandNamed(operands[0]);
  if (form == nullptr) {
    return std::string("no command ") + operands[0] + ": make, apply or show expected";
  }
  // The subtraction cannot wrap, since an empty list has returned above. "make A B" has 2 of 3 and
  // gives "make: ORIGINAL, EDITED and PATCH expected"; "show P Q" has 2 of 1 and gives "show: only
  // PATCH expected".
  if (operands.size() - 1 != form->count) {
    return std::string(form->name) + (operands.size() - 1 < form->count ? ": " : ": only ") +
           form->operands + " expected";
  }
  // Starts at 1 because operands[0] has matched a command's name and so is not empty.
  for (std::size_t i = 1; i < operands.size(); ++i) {
    if (*operands[i] == '\0') return std::string(form->name) + ": an operand is empty";
  }
  return std::string();
}

}  // namespace

const CommandLineRules kPatchCommandLine = {
    "d88patch",
    kD88Version,
    kHelpText,
    {{kForce, 'f', "force", nullptr}, {kDisk, '\0', "disk", "a number"}, TableOption(kTable)},
    CheckValue,
    CheckOperands,
    ShownText,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kPatchCommandLine, argc, argv);
  for (const GivenOption& given : options.line.options) {
    if (given.id == kForce) options.force = true;
    if (given.id == kDisk) ParseWholeNumber(given.value, &options.disk);
    if (given.id == kTable) options.table = given.value;
  }
  // Without a run there may be no operands to index, so the command keeps its default and the file
  // names stay null.
  if (options.line.action != CommandAction::kRun) return options;
  const std::vector<const char*>& operands = options.line.operands;
  // CommandNamed can return nullptr; the lookup goes unchecked because CheckOperands refuses an
  // unknown command.
  options.command = CommandNamed(operands[0])->command;
  if (options.command == PatchCommand::kShow) {
    // show reads alone: an option meant for a write is a slip.
    bool forWrite = false;
    // --table passes, since it chooses the files a patch is read against: "show --table T P" runs,
    // while "show --disk 1 P" is refused.
    for (const GivenOption& given : options.line.options) forWrite = forWrite || given.id != kTable;
    if (forWrite) {
      // Changing the action makes RunD88Patch answer with the problem instead of running the
      // command.
      options.line.action = CommandAction::kUsageError;
      options.line.problem = "show takes no options";
      return options;
    }
    options.patch = operands[1];
  } else if (options.command == PatchCommand::kMake) {
    options.original = operands[1];
    options.edited = operands[2];
    options.patch = operands[3];
  } else {
    options.patch = operands[1];
    options.image = operands[2];
    options.output = operands[3];
  }
  return options;
}
