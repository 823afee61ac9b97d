// The built d88info's command line: help, version, and an image that cannot
// be opened (usage errors: info_native_process_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

TEST(InfoCommandLine, HelpGoesToStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"-t", "a.d88", "b.d88", "-h"}}) {
    const RunResult r = RunProgram(D88INFO_PATH, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: d88info [-t] [--json] [--map] IMAGE\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  -t, --tracks"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
}

TEST(InfoCommandLine, VersionIsTheProjectVersion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--version", "a.d88", "-t"}}) {
    const RunResult r = RunProgram(D88INFO_PATH, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "d88info " D88_VERSION "\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST(InfoCommandLine, ImageThatCannotBeOpenedIsOneLineAndStatus1) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("adir"));
  // A sparse file above the 256 MiB that are read whole: the digests need
  // the bytes in memory.
  WriteFile(dir.File("huge.d88"), Bytes{});
  std::filesystem::resize_file(dir.File("huge.d88"), std::uintmax_t{300} << 20);
  struct OpenCase {
    std::vector<std::string> args;
    std::string err;
  };
#ifdef _WIN32
  const std::string kNoSuchName = "Invalid argument\n";
#else
  const std::string kNoSuchName = "No such file or directory\n";
#endif
  const OpenCase cases[] = {
      {{"missing.d88"}, "d88info: missing.d88: cannot open: No such file or directory\n"},
      {{"adir"}, "d88info: adir: cannot open: Is a directory\n"},
      {{"huge.d88"}, "d88info: huge.d88: cannot open: File too large\n"},
      {{"--", "-t"}, "d88info: -t: cannot open: No such file or directory\n"},
      // Windows refuses a control byte in a name outright.
      {{"\x1b[2J"}, "d88info: \\x1B[2J: cannot open: " + kNoSuchName},
      {{"--", "-\x1b[2J"}, "d88info: -\\x1B[2J: cannot open: " + kNoSuchName},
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
