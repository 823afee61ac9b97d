// The option rules every tool shares, read in-process: what a command line
// asks for, its options and operands, or the problem of a usage error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "usertext/option_parser.h"

namespace {

enum { kFlag, kDirectory, kCount };

std::string RefuseBad(const GivenOption& given) {
  return std::string(given.value) == "bad" ? "refused: bad" : "";
}

std::string TwoOperands(const std::vector<const char*>& operands) {
  return operands.size() == 2 ? "" : "two expected, " + std::to_string(operands.size()) + " given";
}

const CommandLineRules kRules = {
    "tool",
    "1.0",
    "Usage: tool [-f] A B\n       tool -C DIR A B\nhelp\n       not the synopsis\n",
    {{kFlag, 'f', "flag", nullptr}, {kDirectory, 'C', "dir", "a directory"},
     {kCount, '\0', "count", "a number"}},
    RefuseBad,
    TwoOperands,
    nullptr,
};

// The command line in one line: "run f C=dir | a b", "help", "version", or
// "usage: PROBLEM".
std::string Summary(const CommandLine& line) {
  switch (line.action) {
    case CommandAction::kHelp:
      return "help";
    case CommandAction::kVersion:
      return "version";
    case CommandAction::kUsageError:
      return "usage: " + line.problem;
    case CommandAction::kRun:
      break;
  }
  std::string text = "run";
  const char* const names[] = {"f", "C", "count"};
  for (const GivenOption& given : line.options) {
    text += std::string(" ") + names[given.id];
    if (given.value != nullptr) text += std::string("=") + given.value;
  }
  text += " |";
  for (const char* operand : line.operands) text += std::string(" ") + operand;
  return text;
}

struct Arguments {
  explicit Arguments(std::vector<std::string> args) : texts(std::move(args)) {
    texts.insert(texts.begin(), "tool");
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(texts.size()); }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

std::string Parse(const std::vector<std::string>& args) {
  Arguments arguments(args);
  return Summary(ParseCommandLine(kRules, arguments.argc(), arguments.pointers.data()));
}

TEST(OptionParser, OptionsAndOperands) {
  const struct {
    std::vector<std::string> args;
    std::string parsed;
  } cases[] = {
      {{"a", "b"}, "run | a b"},
      {{"-f", "a", "--flag", "b"}, "run f f | a b"},
      {{"a", "b", "-f"}, "run f | a b"},
      // A value as the next argument, after "=", or joined to a short name.
      {{"-C", "x", "a", "b"}, "run C=x | a b"},
      {{"a", "-Cx", "b"}, "run C=x | a b"},
      {{"--dir=x", "a", "--dir", "-f", "b"}, "run C=x C=-f | a b"},
      {{"--count=", "a", "b"}, "run count= | a b"},
      // "--" ends the options; a lone "-" and an empty argument are operands.
      {{"--", "-f", "--"}, "run | -f --"},
      {{"-", "-f", "--count", "3", ""}, "run f count=3 | - "},
      {{"-f", "--", "-h"}, "usage: two expected, 1 given"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.args), c.parsed);
}

TEST(OptionParser, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string parsed;
  } cases[] = {
      {{"a"}, "usage: two expected, 1 given"},
      {{"-x", "a", "b"}, "usage: unknown option: -x"},
      {{"a", "b", "--nope=1"}, "usage: unknown option: --nope=1"},
      // Spelled in full, one per argument.
      {{"--fl", "a", "b"}, "usage: unknown option: --fl"},
      {{"--he"}, "usage: unknown option: --he"},
      {{"--di=x", "a", "b"}, "usage: unknown option: --di=x"},
      {{"-fC", "x", "a", "b"}, "usage: unknown option: -fC"},
      {{"-hf"}, "usage: unknown option: -hf"},
      {{"-ff", "a", "b"}, "usage: unknown option: -ff"},
      {{"-hh"}, "usage: unknown option: -hh"},
      {{"-fx", "a", "b"}, "usage: unknown option: -fx"},
      // A flag takes no value.
      {{"--flag=1", "a", "b"}, "usage: unknown option: --flag=1"},
      {{"--help=1"}, "usage: unknown option: --help=1"},
      {{"--version=1"}, "usage: unknown option: --version=1"},
      // A missing value, worded as the option was spelled.
      {{"a", "b", "-C"}, "usage: -C needs a directory"},
      {{"a", "b", "--dir"}, "usage: --dir needs a directory"},
      {{"a", "b", "--count"}, "usage: --count needs a number"},
      {{"--fl", "a", "b", "--count"}, "usage: unknown option: --fl"},
      // The tool's refusal of a value.
      {{"-C", "bad", "a", "b"}, "usage: refused: bad"},
      {{"a", "b", "--count=bad"}, "usage: refused: bad"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.args), c.parsed);
}

// A usage error's lines under its problem are the help's synopsis.
TEST(OptionParser, UsageTextIsTheHelpsSynopsis) {
  EXPECT_EQ(UsageText(kRules), "Usage: tool [-f] A B\n       tool -C DIR A B (tool --help for more)\n");
}

// The first problem stops the scan, even next to -h; otherwise -h wins over
// --version, and both over the operands.
TEST(OptionParser, HelpAndVersionPrecedence) {
  const struct {
    std::vector<std::string> args;
    std::string parsed;
  } cases[] = {
      {{"-h"}, "help"},
      {{"--help", "a", "b", "c"}, "help"},
      {{"--version", "-h"}, "help"},
      {{"a", "--version"}, "version"},
      {{"-h", "-x"}, "usage: unknown option: -x"},
      {{"-x", "-h"}, "usage: unknown option: -x"},
      {{"--version", "-C", "bad"}, "usage: refused: bad"},
      {{"-h", "-C"}, "usage: -C needs a directory"},
      {{"--", "-h", "--version"}, "run | -h --version"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.args), c.parsed);
}

// The arguments stay in their order, a second scan starts afresh, and
// POSIXLY_CORRECT, which makes some C libraries stop at the first operand,
// changes nothing.
TEST(OptionParser, ScanLeavesArgumentsAndStateAsTheyWere) {
  Arguments arguments({"a", "-f", "b", "-Cx"});
  const std::vector<char*> before = arguments.pointers;
  const std::string first =
      Summary(ParseCommandLine(kRules, arguments.argc(), arguments.pointers.data()));
  EXPECT_EQ(first, "run f C=x | a b");
  EXPECT_EQ(arguments.pointers, before);
  EXPECT_EQ(Summary(ParseCommandLine(kRules, arguments.argc(), arguments.pointers.data())), first);
  EXPECT_EQ(Parse({"-f"}), "usage: two expected, 0 given");  // after a full scan

#ifdef _WIN32
  _putenv_s("POSIXLY_CORRECT", "1");
#else
  setenv("POSIXLY_CORRECT", "1", 1);
#endif
  EXPECT_EQ(Parse({"a", "-f", "b", "-Cx"}), first);
#ifdef _WIN32
  _putenv_s("POSIXLY_CORRECT", "");
#else
  unsetenv("POSIXLY_CORRECT");
#endif
}

}  // namespace
