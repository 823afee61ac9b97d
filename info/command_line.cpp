#include "command_line.h"

#include <cstring>

#include "text.h"

namespace {

bool Spells(const char* arg, const char* name) {
  return name != nullptr && std::strcmp(arg, name) == 0;
}

}  // namespace

bool ScanCommandLine(int argc, const char* const* argv,
                     const std::vector<OptionFlag>& options,
                     std::vector<const char*>* operands, std::string* problem) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
      operands->push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    bool known = false;
    for (const OptionFlag& option : options) {
      if (Spells(arg, option.shortName) || Spells(arg, option.longName)) {
        *option.set = true;
        known = true;
      }
    }
    if (!known) {
      *problem = "unknown option: " + EscapeBytes(arg);
      return false;
    }
  }
  return true;
}
