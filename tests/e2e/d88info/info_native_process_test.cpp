// What only a native d88info process has, left out of the runs under node:
// argument bytes that are not UTF-8, a pipe as the image, and libgcrypt's
// refusals.

#include <gtest/gtest.h>

#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

const char kUsageLine[] =
    "Usage: d88info [-t] [--json] [--dump WHAT] [--find TEXT] IMAGE (d88info --help for more)\n";

TEST(InfoCommandLine, WrongCommandLinesAreStatus2) {
  struct UsageCase {
    std::vector<std::string> args;
    std::string problem;
  };
  const UsageCase cases[] = {
      {{}, "no IMAGE given"},
      {{"-t"}, "no IMAGE given"},
      {{"a.d88", "b.d88"}, "one IMAGE expected, 2 given"},
      {{"-x", "a.d88"}, "unknown option: -x"},
      {{"a.d88", "--track"}, "unknown option: --track"},
      {{"-th", "a.d88"}, "unknown option: -th"},
      {{"--help", "-v"}, "unknown option: -v"},
      {{"--", "-t", "a.d88"}, "one IMAGE expected, 2 given"},
      // Control bytes from the command line never reach the terminal raw.
      {{"-\x1b[2J"}, "unknown option: -\\x1B[2J"},
      // Bytes above ASCII: a letter in UTF-8 (ÿ), shown as it is, and, where
      // arguments are bytes rather than Unicode as on Windows, a byte that is
      // not UTF-8.
      {{"--json\xc3\xbf", "a.d88"}, "unknown option: --json\xc3\xbf"},
#ifndef _WIN32
      {{"--json\xff", "a.d88"}, "unknown option: --json\\xFF"},
#endif
  };
  for (const UsageCase& c : cases) {
    TempDir dir;
    const RunResult r = RunProgram(D88INFO_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "d88info: " + c.problem + "\n" + kUsageLine);
  }
}

// An image that can only be read from start to end is read whole first and
// then listed exactly as the same bytes in a file.
TEST(InfoCommandLine, ImageFromAPipeIsListedAsAFile) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/stdin to give as the image on Windows";
#endif
  TempDir dir;
  const RunResult fromFile = RunInfo(dir, SampleImage(), {"-t"});
  RunOptions options;
  options.cwd = dir.path();
  options.stdinBytes = &SampleImage();
  const RunResult fromPipe = RunProgram(D88INFO_PATH, {"-t", "/dev/stdin"}, options);
  EXPECT_EQ(fromPipe.status, 0);
  EXPECT_EQ(fromPipe.err, "");
  EXPECT_EQ(fromPipe.out, fromFile.out);
}

// A libgcrypt in FIPS mode refuses MD5 and CRC32: one line and status 1,
// never the library's abort or a listing with digests missing.
TEST(InfoCommandLine, DigestsTheLibraryRefusesAreOneLineAndStatus1) {
#ifdef _WIN32
  GTEST_SKIP() << "the environment is set through env(1), a POSIX program";
#endif
  TempDir dir;
  WriteFile(dir.File("image.d88"), SampleImage());
  RunOptions options;
  options.cwd = dir.path();
  const RunResult r = RunProgram(
      "/usr/bin/env", {"LIBGCRYPT_FORCE_FIPS_MODE=1", D88INFO_PATH, "image.d88"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "d88info: libgcrypt cannot compute MD5: Invalid digest algorithm\n");
}

}  // namespace
}  // namespace d88test
