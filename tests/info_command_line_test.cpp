// The built d88info's command line: usage errors, help, and an image that
// cannot be opened.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/info_e2e_support.h"

namespace d88test {
namespace {

// The tests compare the whole of standard error, so this must match the program's second line to
// the last character.
const char kUsageLine[] = "Usage: d88info [-t] IMAGE (d88info --help for more)\n";

TEST(InfoCommandLine, WrongCommandLinesAreStatus2) {
  struct UsageCase {
    std::vector<std::string> args;
    std::string problem;
  };
  // An unknown option is reported even next to --help, and joined letters such as -th are not
  // split. After -- an option is a plain operand, so -t and a.d88 count as two images.
  const UsageCase cases[] = {
      {{}, "no IMAGE given"},
      {{"-t"}, "no IMAGE given"},
      {{"a.d88", "b.d88"}, "one IMAGE expected, 2 given"},
      {{"-x", "a.d88"}, "unknown option: -x"},
      {{"a.d88", "--track"}, "unknown option: --track"},
      {{"-th", "a.d88"}, "unknown option: -th"},
      {{"--help", "-v"}, "unknown option: -v"},
      {{"--", "-t", "a.d88"}, "one IMAGE expected, 2 given"},
  };
  for (const UsageCase& c : cases) {
    // Nothing is written here, so a.d88 does not exist: status 2 instead of 1 shows that the
    // arguments are judged before the image is opened.
    TempDir dir;
    const RunResult r = RunProgram(D88INFO_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "d88info: " + c.problem + "\n" + kUsageLine);
  }
}

TEST(InfoCommandLine, HelpGoesToStandardOutput) {
  // The last command line names two images, a usage error by itself, yet -h wins.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"-t", "a.d88", "b.d88", "-h"}}) {
    const RunResult r = RunProgram(D88INFO_PATH, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: d88info [-t] IMAGE\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  -t, --tracks"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
}

TEST(InfoCommandLine, ImageThatCannotBeOpenedIsOneLineAndStatus1) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("adir"));
  struct OpenCase {
    std::vector<std::string> args;
    const char* err;
  };
  // A directory gets the same one-line error as a missing file, and -- turns -t into a file name.
  const OpenCase cases[] = {
      {{"missing.d88"}, "d88info: missing.d88: cannot open: No such file or directory\n"},
      {{"adir"}, "d88info: adir: cannot open: Is a directory\n"},
      {{"--", "-t"}, "d88info: -t: cannot open: No such file or directory\n"},
  };
  for (const OpenCase& c : cases) {
    const RunResult r = RunProgram(D88INFO_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace d88test
