// d88cut interrupted at random moments: never a temporary file left behind,
// never a partial file under a table name, and the run ends by the signal.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <random>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

// How long a whole run on `image` takes here, timed once.
long RunMicroseconds(const Bytes& image) {
  TempDir timing;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunOnImage(timing, image).status, 0);
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

TEST(Interrupt, SignalAtAnyMomentLeavesOnlyWholeFiles) {
  const Disk disk = MakeDiskA(1);
  const std::map<std::string, Bytes> whole = WholeFiles(disk);
  const Bytes image = BuildImage(std::vector<Disk>(16, disk));

  // How long a whole run takes here, so that the kills spread over it.
  const long runMicroseconds = RunMicroseconds(image);

  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::mt19937 random(20261222);
  // The machine's load changes how long a run takes; the window follows it,
  // so that about half the signals still come while a run is going on.
  double window = static_cast<double>(runMicroseconds) * 1.25;
  int killed = 0;
  for (int i = 0; i < 200; ++i) {
    TempDir dir;
    RunOptions options;
    options.killSignal = signals[i % 4];
    options.killAfterMicroseconds = std::uniform_int_distribution<long>(
        0, static_cast<long>(window))(random);
    const RunResult r = RunOnImage(dir, image, options);
    window *= r.status == 0 ? 0.9 : 1.1;
    SCOPED_TRACE(testing::Message() << "signal " << options.killSignal << " after "
                                    << options.killAfterMicroseconds << " us");
    // Ended by the signal itself, or finished before it came.
    EXPECT_TRUE(r.status == 128 + options.killSignal || r.status == 0) << r.status;
    if (r.status != 0) ++killed;
    ExpectOnlyWholeFiles(dir, whole);
  }
  std::printf("%d of 200 runs ended by the signal\n", killed);
  // The moments must have hit runs in progress, not only finished ones.
  EXPECT_GT(killed, 50);
}

// A shell that is not interactive starts a background job with SIGINT
// ignored: the run keeps it so, and a SIGINT while it writes ends nothing.
TEST(Interrupt, IgnoredInterruptStaysIgnored) {
  const Disk disk = MakeDiskA(1);
  const Bytes image = BuildImage(std::vector<Disk>(16, disk));
  const long runMicroseconds = RunMicroseconds(image);
  std::mt19937 random(20261223);
  for (int i = 0; i < 20; ++i) {
    TempDir dir;
    RunOptions options;
    options.ignoreInterrupt = true;
    options.killSignal = SIGINT;
    options.killAfterMicroseconds =
        std::uniform_int_distribution<long>(0, runMicroseconds)(random);
    SCOPED_TRACE(testing::Message() << "SIGINT after " << options.killAfterMicroseconds << " us");
    const RunResult r = RunOnImage(dir, image, options);
    ASSERT_EQ(r.status, 0);
    ExpectCutFilesOf(dir, disk);
  }
}

}  // namespace
}  // namespace d88test
