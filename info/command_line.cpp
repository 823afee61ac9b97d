#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "d88/d88_image.h"
#include "text.h"
#include "usertext/console_text.h"

namespace {

bool Spells(const char* arg, const char* name) {
  return name != nullptr && std::strcmp(arg, name) == 0;
}

CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ScanCommandLine(int argc, const char* const* argv,
                            const std::vector<OptionFlag>& options, std::size_t wanted,
                            const std::function<std::string(std::size_t)>& wrongCount) {
  CommandLine line;
  bool help = false;
  bool version = false;
  std::vector<OptionFlag> known = options;
  known.push_back({"-h", "--help", &help});
  known.push_back({nullptr, "--version", &version});
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
      line.operands.push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    bool matched = false;
    for (const OptionFlag& option : known) {
      if (Spells(arg, option.shortName) || Spells(arg, option.longName)) {
        *option.set = true;
        matched = true;
      }
    }
    if (!matched) return UsageError("unknown option: " + EscapeBytes(arg));
  }
  if (help) {
    line.action = Action::kHelp;
  } else if (version) {
    line.action = Action::kVersion;
  } else if (line.operands.size() != wanted) {
    return UsageError(wrongCount(line.operands.size()));
  }
  return line;
}

int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written) {
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "%s: cannot write the %s: %s\n", program, what,
                 std::strerror(errno != 0 ? errno : EIO));
    return failed;
  }
  return status;
}

int CannotOpen(const char* program, const char* path, const D88Image& image, int failed) {
  const int error = image.GetOpenError();
  // Through PrintUtf8, as every tool's lines with a name in them go, the
  // name escaped as the reports show it.
  PrintUtf8(stderr, "%s: %s: %s: %s\n", program, EscapeBytes(path).c_str(),
            image.OpenFailedInRead() ? "cannot read" : "cannot open",
            std::strerror(error != 0 ? error : EIO));
  return failed;
}
