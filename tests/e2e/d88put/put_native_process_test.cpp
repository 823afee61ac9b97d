// What only a native d88put process has, left out of the runs under node: a
// pipe as the image, a standard output that fails, and signals.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>

#include "tests/e2e/d88put/put_e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

TEST(Put, ImageThroughAPipe) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "no /dev/stdin on Windows";
  TempDir dir;
  const Bytes image = BuildDisk(MakeDiskA(1));
  // The cut leaves its files in the directory for the put to read back unedited, so the output
  // must equal the image.
  ASSERT_EQ(RunOnImage(dir, image).status, 0);
  RunOptions options;
  // Only the address is stored, so `image` must outlive the run.
  options.stdinBytes = &image;
  const RunResult r = RunPut(dir, {"/dev/stdin", "out.d88"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, UnchangedPutLines("out.d88", "/dev/stdin"));
  EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
}

TEST(Put, StandardOutputThatFailsMakesStatus1AfterTheWrite) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "no /dev/full or closed descriptors on Windows";
  const struct {
    StdoutTo to;
    const char* err;
  } cases[] = {{StdoutTo::kFull, "d88put: standard output: No space left on device\n"},
               {StdoutTo::kClosed, "d88put: standard output: Bad file descriptor\n"}};
  for (const auto& c : cases) {
    TempDir dir;
    const Bytes image = BuildDisk(MakeDiskA(1));
    ASSERT_EQ(RunOnImage(dir, image).status, 0);
    RunOptions options;
    options.stdoutTo = c.to;
    const RunResult r = RunPut(dir, {"image.d88", "out.d88"}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    // Status 1 reports the lost lines only: OUTPUT must still be there, whole.
    EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
  }
}

// Interrupted at random moments while it writes a 22 MB image: OUTPUT is
// either absent or whole, never partial, and no temporary file is left.
TEST(Put, SignalAtAnyMomentLeavesNoPartialOutput) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "POSIX signals (WindowsCut tests Ctrl+C)";
  TempDir dir;
  const Bytes image = BuildImage(std::vector<Disk>(64, MakeDiskA(1)));
  WriteFile(dir.File("image.d88"), image);
  // POCO holds the disk's own bytes, so the put changes nothing and a finished out.d88 must equal
  // the image.
  WriteFile(dir.File("POCO"), ExpectedFile(MakeDiskA(1), kCutRows[4]));
  const std::vector<std::string> args = {"--disk", "0", "image.d88", "out.d88"};
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunPut(dir, args).status, 0);
  // The time of one undisturbed run plus a quarter, so that some signals can come after the end:
  // 40000 us gives 50000.
  double window = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count()) *
                  1.25;
  std::mt19937 random(16);
  int killed = 0;
  for (int i = 0; i < 40; ++i) {
    std::error_code ec;
    // A whole out.d88 from the round before would otherwise pass for this round's output.
    fs::remove(dir.File("out.d88"), ec);
    RunOptions options;
    options.killSignal = i % 2 ? SIGINT : SIGTERM;
    options.killAfterMicroseconds =
        std::uniform_int_distribution<long>(0, static_cast<long>(window))(random);
    const RunResult r = RunPut(dir, args, options);
    // A run that finished draws the next signals earlier, a killed one later: 50000 becomes 45000,
    // then 49500.
    window *= r.status == 0 ? 0.9 : 1.1;  // about half the signals come mid-run
    SCOPED_TRACE(testing::Message() << "signal after " << options.killAfterMicroseconds << " us");
    // A run ended by the signal gives 130 for SIGINT (2) and 143 for SIGTERM (15).
    EXPECT_TRUE(r.status == 0 || r.status == 128 + options.killSignal) << r.status;
    if (r.status != 0) ++killed;
    const std::vector<std::string> left = dir.List();
    // Taken from the directory and not from the status, as a run may be killed after its output is
    // in place.
    const bool written = std::find(left.begin(), left.end(), "out.d88") != left.end();
    EXPECT_EQ(left.size(), written ? 3u : 2u);  // image.d88, POCO and nothing else
    if (written) {
      EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
    }
  }
  // Were every run to finish before its signal, the checks above would pass without testing an
  // interruption; at least 6 of the 40 must be cut off.
  EXPECT_GT(killed, 5);
}

}  // namespace
}  // namespace d88test
