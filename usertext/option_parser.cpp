#include "usertext/option_parser.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "usertext/console_text.h"

namespace {

// getopt_long's value for the long spelling of option i: past every char.
constexpr int kLongBase = 256;

CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.action = CommandAction::kUsageError;
  line.problem = std::move(problem);
  return line;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Whether `arg`, the argument getopt_long took option `form` from, spells it
// in full and alone: getopt_long also takes an abbreviated long name and
// short options run together.
bool SpelledInFull(const OptionForm& form, const std::string& arg, bool asLong) {
  if (asLong) {
    const std::string name = std::string("--") + form.longName;
    return arg == name || (form.needs != nullptr && StartsWith(arg, name + "="));
  }
  const std::string name = std::string("-") + form.shortName;
  return form.needs != nullptr ? StartsWith(arg, name) : arg == name;
}

// The option that takes a value and that `arg` names exactly, or null.
const OptionForm* TakingValue(const std::vector<OptionForm>& forms, const std::string& arg) {
  for (const OptionForm& form : forms) {
    if (form.needs == nullptr) continue;
    if ((form.shortName != '\0' && arg == std::string("-") + form.shortName) ||
        (form.longName != nullptr && arg == std::string("--") + form.longName)) {
      return &form;
    }
  }
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const CommandLineRules& rules, int argc, char** argv) {
  std::vector<OptionForm> forms = rules.options;
  const std::size_t helpAt = forms.size();
  forms.push_back({0, 'h', "help", nullptr});
  const std::size_t versionAt = forms.size();
  forms.push_back({0, '\0', "version", nullptr});

  // "-": every operand comes back in order as option 1, so that no C library
  // reorders the arguments or stops at the first operand (POSIXLY_CORRECT);
  // ":": a missing value is told from an unknown option.
  std::string shorts = "-:";
  std::vector<option> longs;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const OptionForm& form = forms[i];
    if (form.shortName != '\0') {
      shorts += form.shortName;
      if (form.needs != nullptr) shorts += ':';
    }
    if (form.longName != nullptr) {
      longs.push_back({form.longName, form.needs != nullptr ? required_argument : no_argument,
                       nullptr, kLongBase + static_cast<int>(i)});
    }
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  CommandLine line;
  bool help = false;
  bool version = false;
  opterr = 0;  // the problems are worded here
  optind = 0;  // a fresh scan, also for a second call
  for (;;) {
    // The argument this call reads (0 asks for a fresh start at 1).
    const int at = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
    if (c == -1) {
      const bool endedByDashes = at < argc && std::strcmp(argv[at], "--") == 0 && optind == at + 1;
      // musl's getopt stops at a lone "-", an operand like any other here.
      if (!endedByDashes && optind < argc && std::strcmp(argv[optind], "-") == 0) {
        line.operands.push_back(argv[optind++]);
        continue;
      }
      // After "--" every argument is an operand.
      while (optind < argc) line.operands.push_back(argv[optind++]);
      break;
    }
    if (c == 1) {
      line.operands.push_back(optarg);
      continue;
    }
    const std::string arg = at < argc ? argv[at] : "";
    if (c == ':') {
      const OptionForm* form = TakingValue(forms, arg);
      if (form != nullptr) return UsageError(arg + " needs " + form->needs);
      return UsageError("unknown option: " + arg);  // a flag given a value
    }
    std::size_t index = forms.size();
    if (c >= kLongBase) {
      index = static_cast<std::size_t>(c - kLongBase);
    } else {
      for (std::size_t i = 0; i < forms.size(); ++i) {
        if (c != '?' && forms[i].shortName == c) index = i;
      }
    }
    if (index >= forms.size() || !SpelledInFull(forms[index], arg, c >= kLongBase)) {
      return UsageError("unknown option: " + arg);
    }
    if (index == helpAt) {
      help = true;
    } else if (index == versionAt) {
      version = true;
    } else {
      const GivenOption given{forms[index].id, forms[index].needs != nullptr ? optarg : nullptr};
      if (given.value != nullptr && rules.checkValue != nullptr) {
        std::string problem = rules.checkValue(given);
        if (!problem.empty()) return UsageError(std::move(problem));
      }
      line.options.push_back(given);
    }
  }

  if (help) {
    line.action = CommandAction::kHelp;
  } else if (version) {
    line.action = CommandAction::kVersion;
  } else if (rules.checkOperands != nullptr) {
    std::string problem = rules.checkOperands(line.operands);
    if (!problem.empty()) return UsageError(std::move(problem));
  }
  return line;
}

int AnswerCommandLine(const CommandLineRules& rules, const CommandLine& line,
                      int (*finish)(int status)) {
  switch (line.action) {
    case CommandAction::kUsageError: {
      const std::string problem = rules.shown != nullptr ? rules.shown(line.problem) : line.problem;
      PrintUtf8(stderr, "%s: %s\n%s", rules.program, problem.c_str(), UsageText(rules).c_str());
      return kUsageErrorStatus;
    }
    case CommandAction::kHelp:
      std::fputs(rules.helpText, stdout);
      break;
    case CommandAction::kVersion:
      std::printf("%s %s\n", rules.program, rules.version);
      break;
    case CommandAction::kRun:
      return 0;
  }
  return finish != nullptr ? finish(0) : 0;
}

std::string UsageText(const CommandLineRules& rules) {
  const std::string help = rules.helpText;
  std::size_t end = 0;
  while (end < help.size() && (StartsWith(help.substr(end), "Usage: ") ||
                               (end > 0 && StartsWith(help.substr(end), "       ")))) {
    const std::size_t line = help.find('\n', end);
    end = line == std::string::npos ? help.size() : line + 1;
  }
  std::string usage = help.substr(0, end);
  if (!usage.empty() && usage.back() == '\n') usage.pop_back();
  return usage + " (" + rules.program + " --help for more)\n";
}

bool ParseWholeNumber(const char* text, int* number) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > INT_MAX) return false;
  *number = static_cast<int>(value);
  return true;
}

std::string DiskNumberProblem(const char* value) {
  int disk = 0;
  if (ParseWholeNumber(value, &disk)) return std::string();
  return std::string("--disk takes a disk number, not: ") + value;
}

std::string NoDiskText(int disk, int count, bool more) {
  const std::string no = "no disk " + std::to_string(disk) + ": ";
  if (more) return no + MoreDisksText(count);
  if (count <= 0) return no + "the image holds no disk";
  if (count == 1) return no + "the image holds disk 0 only";
  return no + "the image holds disks 0 to " + std::to_string(count - 1);
}

std::string MoreDisksText(int read) {
  const std::string limit = std::to_string(read);
  return "the image lists more than " + limit + " disks; only the first " + limit + " are read";
}
