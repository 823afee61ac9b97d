#include "options.h"

#include <string>
#include <vector>

#include "report/text.h"
#include "version.h"

namespace {

const char kUsageLine[] =
    "Usage: d88info [-t] [--json] IMAGE (d88info --help for more)\n";

const char kHelpText[] =
    "Usage: d88info [-t] [--json] IMAGE\n"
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
    "  -h, --help    print this help and exit\n"
    "      --version print the version and exit\n"
    "\n"
    "Exit status: 0 after the listing, 1 when IMAGE cannot be opened or the\n"
    "listing cannot be written, 2 for a wrong command line.\n";

enum OptionId { kTracks, kJson, kMap };

std::string CheckOperands(const std::vector<const char*>& operands) {
  if (operands.size() == 1) return std::string();
  return operands.empty() ? std::string("no IMAGE given")
                          : Format("one IMAGE expected, %zu given", operands.size());
}

}  // namespace

const CommandLineRules kInfoCommandLine = {
    "d88info",
    kD88Version,
    kUsageLine,
    kHelpText,
    {{kTracks, 't', "tracks", nullptr},
     {kJson, '\0', "json", nullptr},
     {kMap, '\0', "map", nullptr}},
    nullptr,
    CheckOperands,
    EscapeBytes,
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.line = ParseCommandLine(kInfoCommandLine, argc, argv);
  for (const GivenOption& given : options.line.options) {
    if (given.id == kTracks) options.tracks = true;
    if (given.id == kJson) options.json = true;
    if (given.id == kMap) options.map = true;
  }
  if (options.line.action == CommandAction::kRun) options.path = options.line.operands[0];
  return options;
}
