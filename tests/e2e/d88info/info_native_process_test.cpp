// What only a native d88info process has, left out of the runs under node:
// argument bytes that are not UTF-8, a pipe as the image, and libgcrypt's
// refusals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/d88info/info_e2e_support.h"
#include "tests/support/hostile_images.h"

namespace d88test {
namespace {

// The help's synopsis.
const char kUsageLine[] =
    "Usage: d88info [-t] [--json] [--map] IMAGE\n"
    "       d88info [--json] [--disk N] [--text SET] [--dump WHAT]... [--find TEXT]... IMAGE "
    "(d88info --help for more)\n";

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
      {{"-tt", "a.d88"}, "unknown option: -tt"},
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

// Under AddressSanitizer a program maps terabytes of shadow memory, which no
// address-space limit leaves room for.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Merging walks on 64 disks of 164 tracks reach the same records from every
// track: --find of a byte found there millions of times, and --dump of every
// track, stay within a small memory limit and output bounded by the image's
// size. The search lists its first 100,000 places, then says how many more
// it found, status 1; the dump shows each record once and names the rest.
TEST(InfoBytesBounds, FindAndDumpOfMergingWalksStayWithinMemory) {
#ifdef _WIN32
  GTEST_SKIP() << "the memory limit is setrlimit's, a POSIX call";
#endif
  if (kUnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's shadow memory";
  TempDir dir;
  const Bytes image = MakeMergingWalksImage(1000, 0);
  WriteFile(dir.File("image.d88"), image);
  RunOptions options;
  options.cwd = dir.path();
  options.memoryLimit = 256L << 20;

  const RunResult find = RunProgram(D88INFO_PATH, {"--find", "hex:00", "image.d88"}, options);
  EXPECT_EQ(find.status, 1);
  EXPECT_EQ(find.err, "");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < find.out.size();) {
    const std::size_t end = find.out.find('\n', at);
    lines.push_back(find.out.substr(at, end - at));
    at = end == std::string::npos ? find.out.size() : end + 1;
  }
  ASSERT_GE(lines.size(), 100002u);
  EXPECT_EQ(lines[0], "find \"hex:00\" as hex 00:");
  std::size_t places = 0;
  for (const std::string& line : lines) places += line.compare(0, 7, "  disk ") == 0;
  EXPECT_EQ(places, 100000u);
  // Past the run's budget of records listed in full, the later disks' walks
  // stop at 256 records, said before the last line.
  EXPECT_EQ(lines[lines.size() - 2].rfind("  searched only the first 256 records of ", 0), 0u)
      << lines[lines.size() - 2];
  EXPECT_TRUE(std::regex_match(lines.back(),
                               std::regex("  the listing stopped after 100000 places: [0-9]+ more "
                                          "found; d88info lists at most 100000 places in a run")))
      << lines.back();

  const RunResult json =
      RunProgram(D88INFO_PATH, {"--json", "--find", "hex:00", "image.d88"}, options);
  EXPECT_EQ(json.status, 1);
  const auto doc = nlohmann::json::parse(json.out);
  const auto& found = doc["finds"][0];
  EXPECT_EQ(found["places"].size(), 100000u);
  EXPECT_EQ(found["listed"], 100000);
  EXPECT_GT(found["found"].get<std::size_t>(), 100000u);
  EXPECT_EQ(found["stopped"], lines.back().substr(2));

  const RunResult dump = RunProgram(D88INFO_PATH, {"--dump", "*", "image.d88"}, options);
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.err, "");
  EXPECT_LT(dump.out.size(), 10 * image.size());
  EXPECT_NE(dump.out.find(": the same records as track 0 record "), std::string::npos);
}

}  // namespace
}  // namespace d88test
