#include "options.h"

#include "command_line.h"
#include "text.h"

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

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  const CommandLine line = ScanCommandLine(
      argc, argv, {{"-t", "--tracks", &options.tracks},
                   {nullptr, "--json", &options.json},
                   {nullptr, "--map", &options.map}}, 1,
      [](std::size_t given) {
        return given == 0 ? std::string("no IMAGE given")
                          : Format("one IMAGE expected, %zu given", given);
      });
  options.action = line.action;
  options.problem = line.problem;
  if (line.action == Action::kShow) options.path = line.operands[0];
  return options;
}
