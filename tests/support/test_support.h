#ifndef TESTS_SUPPORT_TEST_SUPPORT_H_
#define TESTS_SUPPORT_TEST_SUPPORT_H_

// Scratch directories, byte comparison with a hexdump, and running the built
// tool as a child process. Paths and arguments are UTF-8 on Windows, as the
// tools keep them, and bytes elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/image_builder.h"

namespace d88test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries in the directory, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

// Passes when the two byte strings are equal; otherwise shows the sizes, the
// first differing offset, and a hexdump of wanted against got around it.
::testing::AssertionResult SameBytes(const Bytes& want, const Bytes& got);

// Shift_JIS bytes from a string of hex digit pairs, for exact console texts.
std::string FromHex(const std::string& hex);

// A text file of 2000 bytes, no D88 image: its "disk size field" holds the
// text "sk i", 1763732339.
Bytes PlainTextFile();

// A console line ends in CR LF on Windows and LF elsewhere. `out` and `err`
// hold the streams with each CR LF read as LF, so that one expectation serves
// every platform; `rawOut` and `rawErr` hold the bytes as written.
struct RunResult {
  int status = -1;  // exit status, or 128 + signal number on POSIX
  std::string out;
  std::string err;
  std::string rawOut;
  std::string rawErr;
};

// Where the program's standard output goes.
enum class StdoutTo {
  kCapture,     // a file, read back into RunResult::out
  kClosed,      // descriptor 1 closed
  kFull,        // /dev/full: every write fails with ENOSPC
  kBrokenPipe,  // a pipe whose reading end is closed, SIGPIPE ignored
};

// Only `cwd`, and `killSignal` SIGINT (sent as Ctrl+C), exist on Windows too;
// the limit, the empty argument vector, the other ends of standard output,
// fed standard input, the environment and the other signals are POSIX only, and a test that
// sets them skips itself elsewhere (see kHasPosixProcesses).
struct RunOptions {
  std::string cwd;            // where the program runs; empty: a scratch dir
  long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes
  long memoryLimit = -1;      // RLIMIT_AS in bytes: the most the program may map
  // Start the program with SIGXFSZ ignored under the limit; off, it keeps the
  // default action, which kills a process that does not ignore it itself.
  bool ignoreFileSizeSignal = true;
  bool omitArgv0 = false;     // start with an empty argument vector
  StdoutTo stdoutTo = StdoutTo::kCapture;
  // Bytes fed to standard input through a pipe; without them it inherits the
  // test's own.
  const Bytes* stdinBytes = nullptr;
  // Sends `killSignal` this many microseconds after the start (0: never).
  int killSignal = 0;
  long killAfterMicroseconds = 0;
  // Windows only: counts the microseconds from the moment this file exists
  // instead, so that the event comes while the run is under way.
  std::string killOnceExists = {};
  // "NAME=value" entries set in the program's environment, over the test's.
  std::vector<std::string> environment = {};
  // Start the program with SIGINT ignored, as a non-interactive shell starts
  // a background job.
  bool ignoreInterrupt = false;
};

#ifdef _WIN32
inline constexpr bool kHasPosixProcesses = false;
#else
inline constexpr bool kHasPosixProcesses = true;
#endif

// The text with every CR LF pair turned into LF.
std::string LineFeedsOnly(const std::string& text);

// A new, empty directory of its own under the system's temporary directory.
std::string MakeScratchDirectory();

// Runs `program` with `args` (argv[1] on), capturing both output streams.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

}  // namespace d88test

#endif  // TESTS_SUPPORT_TEST_SUPPORT_H_
