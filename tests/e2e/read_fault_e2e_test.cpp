// Every tool on an image whose reads fail part way, as on failing media or a
// share that drops, and on one whose reads come in small pieces, some cut
// short by a signal: the shim read_fault_shim.c, preloaded, does both.
//
// Under AddressSanitizer with its runtime as a shared library (g++), the
// shim comes before that runtime in the preload order, which the runtime
// refuses unless told verify_asan_link_order=0; a read then reaches the shim
// first and the sanitizer's own read() after it. A runtime linked into the
// program (clang++) intercepts read() first and reaches the shim after it.
// Either way every read of the image goes through the shim.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

// The bytes after which the failing reads fail: inside the first disk.
constexpr int kFailAfter = 100000;

const Bytes& TwoDiskImage() {
  static const Bytes kImage = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  return kImage;
}

// The environment of a run whose reads of image.d88 go through the shim,
// with `setting` ("D88_FAULT_FAIL_AFTER=N" or "D88_FAULT_CHUNK=N").
RunOptions ThroughTheShim(const TempDir& dir, const std::string& setting) {
  RunOptions options;
  options.cwd = dir.path();
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.environment = {
      std::string("LD_PRELOAD=") + D88_READ_FAULT_SHIM, "D88_FAULT_FILE=" + dir.File("image.d88"),
      setting,
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
          "verify_asan_link_order=0"};
  return options;
}

// A scratch directory holding image.d88, its copy good.d88 (which reads
// cleanly), and the five files cut from its Disk A, PROG1 edited so that a
// put would change a byte; edited.d88, the image with a byte of PROG2
// changed, and p.d88patch, the patch from good.d88 to it.
void PrepareDirectory(const TempDir& dir) {
  WriteFile(dir.File("image.d88"), TwoDiskImage());
  WriteFile(dir.File("good.d88"), TwoDiskImage());
  Disk edited = MakeDiskA(1);
  FindRecord(edited, 67, 5)->data[16] ^= 0x5A;
  WriteFile(dir.File("edited.d88"), BuildImage({edited, MakeDiskB(2)}));
  RunOptions options;
  options.cwd = dir.path();
  ASSERT_EQ(RunProgram(D88CUT_PATH, {"image.d88"}, options).status, 0);
  ASSERT_EQ(
      RunProgram(D88PATCH_PATH, {"make", "good.d88", "edited.d88", "p.d88patch"}, options).status,
      0);
  Bytes prog1 = ReadFile(dir.File("PROG1"));
  prog1[0] ^= 0x01;
  WriteFile(dir.File("PROG1"), prog1);
}

struct ToolRun {
  const char* what;
  std::string program;
  std::vector<std::string> args;
  int failedStatus;
  std::string failedErr;
};

const std::vector<ToolRun>& ToolRuns() {
  static const std::vector<ToolRun> kRuns = {
      {"d88cut", D88CUT_PATH, {"image.d88"}, 1,
       kCannotOpenLine + "d88cut: image.d88: cannot read: Input/output error\n"},
      {"d88info", D88INFO_PATH, {"image.d88"}, 1,
       "d88info: image.d88: cannot read: Input/output error\n"},
      {"d88info --json -t", D88INFO_PATH, {"--json", "-t", "image.d88"}, 1,
       "d88info: image.d88: cannot read: Input/output error\n"},
      {"d88put", D88PUT_PATH, {"image.d88", "out.d88"}, 1,
       "d88put: image.d88: cannot read: Input/output error\n"},
      {"d88diff, image 1 failing", D88DIFF_PATH, {"image.d88", "good.d88"}, 2,
       "d88diff: image.d88: cannot read: Input/output error\n"},
      {"d88diff, image 2 failing", D88DIFF_PATH, {"good.d88", "image.d88"}, 2,
       "d88diff: image.d88: cannot read: Input/output error\n"},
      {"d88diff, both failing", D88DIFF_PATH, {"image.d88", "image.d88"}, 2,
       "d88diff: image.d88: cannot read: Input/output error\n"},
      {"d88patch make", D88PATCH_PATH, {"make", "image.d88", "edited.d88", "new.d88patch"}, 1,
       "d88patch: image.d88: cannot read: Input/output error\n"},
      {"d88patch apply", D88PATCH_PATH, {"apply", "p.d88patch", "image.d88", "out.d88"}, 1,
       "d88patch: image.d88: cannot read: Input/output error\n"},
      {"d88ls", D88LS_PATH, {"image.d88"}, 1, "d88ls: image.d88: cannot read: Input/output error\n"},
      {"d88get", D88GET_PATH, {"image.d88"}, 1,
       "d88get: image.d88: cannot read: Input/output error\n"},
  };
  return kRuns;
}

// A read error is the run's failure, with its reason; nothing is written and
// nothing of the bytes read before it is taken for the image.
TEST(ReadFault, ReadErrorPartWayFailsEveryToolWithItsReason) {
  for (const ToolRun& run : ToolRuns()) {
    SCOPED_TRACE(run.what);
    TempDir dir;
    PrepareDirectory(dir);
    const std::vector<std::string> names = dir.List();
    const RunResult r =
        RunProgram(run.program, run.args,
                   ThroughTheShim(dir, "D88_FAULT_FAIL_AFTER=" + std::to_string(kFailAfter)));
    EXPECT_EQ(r.status, run.failedStatus);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, run.failedErr);
    EXPECT_EQ(dir.List(), names);  // no output, no temporary file
  }
}

// Reads that deliver 1000 bytes at most, each after one that a signal cut
// short, give every tool the whole image: its run is the run without them.
TEST(ReadFault, ShortAndInterruptedReadsGoOn) {
  for (const ToolRun& run : ToolRuns()) {
    SCOPED_TRACE(run.what);
    TempDir plainDir;
    PrepareDirectory(plainDir);
    RunOptions plain;
    plain.cwd = plainDir.path();
    const RunResult want = RunProgram(run.program, run.args, plain);
    ASSERT_NE(want.out, "");

    TempDir dir;
    PrepareDirectory(dir);
    const RunResult r =
        RunProgram(run.program, run.args, ThroughTheShim(dir, "D88_FAULT_CHUNK=1000"));
    EXPECT_EQ(r.status, want.status);
    EXPECT_EQ(r.out, want.out);
    EXPECT_EQ(r.err, want.err);
    EXPECT_EQ(dir.List(), plainDir.List());
    for (const std::string& name : plainDir.List()) {
      EXPECT_TRUE(SameBytes(ReadFile(plainDir.File(name)), ReadFile(dir.File(name)))) << name;
    }
  }
}

}  // namespace
}  // namespace d88test
