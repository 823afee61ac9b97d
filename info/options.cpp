/*
 * Turns d88info's command line into an Options. ParseOptions passes the rules in kInfoCommandLine
 * to ParseCommandLine, then goes through the options found and stores their values. CheckValue
 * tries a value with the same parsers that ParseOptions runs again to keep the result, so bad
 * values are worded in one place. Last come the rules between options, which turn a run into a
 * usage error when the report's options are mixed with those of --dump and --find.
 */
#include "options.h"

#include <cstring>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "report/text.h"
#include "usertext/table_option.h"
#include "version.h"

namespace {

// D88_TABLE_OPTION_HELP is joined in as a string literal, so no comma may stand beside it. The
// options listed here and those in kInfoCommandLine are kept in step by hand.
const char kHelpText[] =
    "Usage: d88info [-t] [--json] [--map] IMAGE\n"
    "       d88info [--json] [--disk N] [--text SET] [--dump WHAT]... [--find TEXT]... IMAGE\n"
    "Shows what d88cut finds in the D88 image IMAGE: for every disk its file\n"
    "offset, name, media type, write protection, size, the tracks present,\n"
    "its marked sectors, CRC32, MD5 and SHA-1 of its stored bytes and of its\n"
    "sector data, and whether it is recognised as Disk A or Disk B; for a\n"
    "Disk A, how many sectors of each of its five files can be read, and the\n"
    "size and digests of the bytes d88cut writes.\n"
    "\n"
    "  -t, --tracks  also list every present track: C/H, sector count, range\n"
    "                of R, sizes N, and anything unusual in its records\n"
    "      --json    print the report as one JSON document\n"
    "      --map     print it as JSON with each disk's map too: the first\n"
    "                records of its tracks, and where its files' sectors lie\n"
    D88_TABLE_OPTION_HELP
    "\n"
    "With --dump or --find it shows those instead of the report:\n"
    "      --dump WHAT  a hexdump of [DISK:]TRACK:R (every record of the track\n"
    "                   with that R), [DISK:]TRACK (every record), * for every\n"
    "                   track or R, or [DISK:]NAME, a cut file (PROG1, PROG2,\n"
    "                   NORMAL, SASURAI, POCO) as d88cut cuts it, or with\n"
    "                   --table a file of that table, else a file of a disk's\n"
    "                   own N88-BASIC file system, named as d88ls lists it\n"
    "      --find TEXT  every place of TEXT (UTF-8) in Shift_JIS and in the\n"
    "                   8-bit set, or of hex:4142...: disk, track, R, offset,\n"
    "                   and the cut file and offset in it\n"
    "      --text SET   the dump's text column: 8bit (ASCII and half-width\n"
    "                   katakana, the default) or sjis (Shift_JIS)\n"
    "      --disk N     the disk, numbered from 0, for a WHAT without DISK\n"
    "                   (else disk 0, or the only disk of its kind, or whose\n"
    "                   file system holds it, for a NAME)\n"
    "                   and the only one --find searches\n"
    "\n"
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 after the listing, 1 when IMAGE cannot be opened, a WHAT\n"
    "is not in it or the listing cannot be written, 2 for a wrong command line.\n";

enum OptionId { kTracks, kJson, kMap, kDump, kFind, kText, kDisk, kTable };

// A disk index: a whole number below the most disks an image holds.
bool ParseDisk(const char* text, int* disk) {
  // *disk is compared only once a number has been parsed. When the range test fails it already
  // holds that number, so callers must go by the result.
  return ParseWholeNumber(text, disk) && *disk < D88Image::kMaxDisks;
}

bool ParseTextSet(const char* text, TextSet* set) {
  if (std::strcmp(text, "8bit") == 0) {
    *set = TextSet::kPc88;
  } else if (std::strcmp(text, "sjis") == 0) {
    *set = TextSet::kShiftJis;
  } else {
    return false;
  }
  return true;
}

// Gives the problem with one option's value, or an empty string when there is none. What the
// parsers produce goes into locals and is dropped, since only the verdict is wanted here.
std::string CheckValue(const GivenOption& given) {
  std::string problem;
  int disk = 0;
  TextSet set = TextSet::kPc88;
  DumpTarget target;
  FindText find;
  switch (given.id) {
    case kTable:
      return TableValueProblem(given.value);
    case kDump:
      if (!ParseDumpTarget(given.value, &target, &problem)) return problem;
      break;
    case kFind:
      if (*given.value == '\0') return "--find needs a text";
      if (!ParseSearchText(given.value, &find.forms, &problem)) {
        return "--find " + std::string(given.value) + ": " + problem;
      }
      break;
    case kText:
      if (!ParseTextSet(given.value, &set)) {
        return "--text takes 8bit or sjis, not: " + std::string(given.value);
      }
      break;
    case kDisk:
      if (!ParseDisk(given.value, &disk)) {
        // The value is appended after formatting, so a percent sign in it is not read as a format.
        return Format("--disk takes a disk number 0 to %d, not: ", D88Image::kMaxDisks - 1) +
               given.value;
      }
      break;
    default:
      break;
  }
  return std::string();
}

// Accepts exactly one operand, which is what lets ParseOptions take operands[0] unchecked. Three
// give "one IMAGE expected, 3 given".
std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() == 1) return std::string();
  return operands.empty() ? std::string("no IMAGE given")
                          : Format("one IMAGE expected, %zu given", operands.size());
}

}  // namespace

// An entry with '\0' has no short letter; its last text describes the value, and nullptr marks an
// option without one. A new option needs an entry here, an OptionId and a branch in ParseOptions,
// plus a case in CheckValue if it takes a value.
const CommandLineRules kInfoCommandLine = {
    "d88info",
    kD88Version,
    kHelpText,
    {{kTracks, 't', "tracks", nullptr},
     {kJson, '\0', "json", nullptr},
     {kMap, '\0', "map", nullptr},
     {kDump, '\0', "dump", "a sector, track or file"},
     {kFind, '\0', "find", "a text"},
     {kText, '\0', "text", "8bit or sjis"},
     {kDisk, '\0', "disk", "a number"},
     TableOption(kTable)},
    CheckValue,
    CheckOperands,
    EscapeBytes,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kInfoCommandLine, argc, argv);
  // Repeated --dump and --find add up in order, while a later --table, --text or --disk overwrites
  // an earlier one. The parsers' results are ignored because CheckValue reports bad values.
  for (const GivenOption& given : options.line.options) {
    if (given.id == kTracks) options.tracks = true;
    if (given.id == kTable) options.table = given.value;
    if (given.id == kJson) options.json = true;
    if (given.id == kMap) options.map = true;
    if (given.id == kDump) {
      options.views.dumps.emplace_back();
      std::string problem;
      ParseDumpTarget(given.value, &options.views.dumps.back(), &problem);
    }
    if (given.id == kFind) {
      options.views.finds.push_back({given.value, {}});
      std::string problem;
      ParseSearchText(given.value, &options.views.finds.back().forms, &problem);
    }
    if (given.id == kText) ParseTextSet(given.value, &options.views.set);
    if (given.id == kDisk) ParseDisk(given.value, &options.views.disk);
  }
  options.views.json = options.json;
  // With another action the operands may be empty, so operands[0] must not be reached; path stays
  // unset.
  if (options.line.action != CommandAction::kRun) return options;
  const bool views = !options.views.dumps.empty() || !options.views.finds.empty();
  // The views replace the report, and their options mean nothing to it.
  std::string problem;
  // Judged by the stored values: --disk 0 without a view is refused because 0 is not negative, and
  // 8bit, the default set, counts as no --text. --json is allowed with both the report and the
  // views.
  if (views && (options.tracks || options.map)) {
    problem = "-t and --map show the report, which --dump and --find replace";
  } else if (!views && (options.views.disk >= 0 || options.views.set != TextSet::kPc88)) {
    problem = "--disk and --text go with --dump or --find";
  }
  if (!problem.empty()) {
    // Stored as the parser's own problems are, so main answers it in its first check, before IMAGE
    // is opened.
    options.line.action = CommandAction::kUsageError;
    options.line.problem = problem;
    return options;
  }
  options.path = options.line.operands[0];
  return options;
}
