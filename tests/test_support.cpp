/*
 * Runs a program as a child process under chosen conditions and hands back its exit status and
 * output, with scratch directories and byte comparison to support that. The runner forks; the
 * child redirects its streams, sets limits and signals, then executes the program. Meanwhile the
 * parent feeds standard input, sends a signal if asked, waits, and reads the capture files. Those
 * files live in a temporary directory, so they must be read before the runner returns.
 */
#include "tests/test_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace d88test {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer, and the same
  // string then holds the path.
  std::string pattern = (fs::temp_directory_path() / "d88test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void HexRow(std::ostringstream& s, const char* label, const Bytes& b, std::size_t row) {
  // Four label characters, a space, eight hex digits and a colon make 14, plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%s %08zx:", label, row);
  s << text;
  for (std::size_t i = row; i < row + 16; ++i) {
    if (i < b.size()) {
      std::snprintf(text, sizeof text, " %02x", b[i]);
      s << text;
    } else {
      s << "   ";
    }
  }
  s << "\n";
}

}  // namespace

::testing::AssertionResult SameBytes(const Bytes& want, const Bytes& got) {
  if (want == got) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  std::ostringstream s;
  s << "sizes: wanted " << want.size() << ", got " << got.size()
    << "; first difference at offset " << first << "\n";
  // Starts two rows before the one that differs, or at 0 when there are fewer: offset 20 shows
  // rows 0 to 48.
  const std::size_t start = first / 16 * 16 >= 32 ? first / 16 * 16 - 32 : 0;
  for (std::size_t row = start; row < first / 16 * 16 + 48; row += 16) {
    if (row >= want.size() && row >= got.size()) break;
    HexRow(s, "want", want, row);
    HexRow(s, "got ", got, row);
  }
  return ::testing::AssertionFailure() << s.str();
}

std::string FromHex(const std::string& hex) {
  std::string out;
  // A last digit without a partner is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  // Kept apart from the working directory, so the capture files do not turn up among what the
  // program wrote there.
  TempDir capture;
  TempDir scratch;
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");
  const std::string cwd = options.cwd.empty() ? scratch.path() : options.cwd;

  // The argument pointers point into these strings, so the list must be complete before they are
  // taken and must outlive the exec. Building it before the fork also spares the child any
  // allocation.
  std::vector<std::string> argvStrings;
  argvStrings.push_back(program);
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  if (!options.omitArgv0) {
    for (std::string& a : argvStrings) argv.push_back(a.data());
  }
  argv.push_back(nullptr);

  RunResult result;
  int input[2] = {-1, -1};
  if (options.stdinBytes != nullptr && pipe(input) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed setup step ends the child with 127, the same status as a failed exec.
    if (err < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    int out = -1;
    int sink[2];
    switch (options.stdoutTo) {
      case StdoutTo::kCapture:
        out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case StdoutTo::kClosed:
        break;
      case StdoutTo::kFull:
        out = open("/dev/full", O_WRONLY);
        break;
      case StdoutTo::kBrokenPipe:
        if (pipe(sink) != 0) _exit(127);
        close(sink[0]);
        out = sink[1];
        // An ignored signal stays ignored across exec, so the program's write fails with EPIPE
        // instead of killing it.
        signal(SIGPIPE, SIG_IGN);
        break;
    }
    if (options.stdoutTo == StdoutTo::kClosed) {
      close(1);
    } else if (out < 0 || dup2(out, 1) < 0) {
      _exit(127);
    }
    if (options.stdinBytes != nullptr) {
      if (dup2(input[0], 0) < 0) _exit(127);
      close(input[0]);
      // The child must drop its own copy of the writing end, or it would wait for an end of input
      // that cannot come.
      close(input[1]);
    }
    if (options.killSignal != 0) {
      // A killed run must not leave a core file among the outputs.
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
    }
    if (options.fileSizeLimit >= 0) {
      // Ignored, the signal gives way to a failed write with EFBIG.
      signal(SIGXFSZ, options.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(program.c_str(), argv.data());
    // Reached only when exec fails; _exit skips the test's own exit handlers and buffers.
    _exit(127);
  }
  if (options.stdinBytes != nullptr) {
    // With the parent's reading end gone, a write fails once the program closes its own, rather
    // than blocking on a full pipe.
    close(input[0]);
    // The program may stop reading early; its end of the pipe then closes.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    std::size_t sent = 0;
    while (sent < options.stdinBytes->size()) {
      const ssize_t n = write(input[1], options.stdinBytes->data() + sent,
                              options.stdinBytes->size() - sent);
      if (n <= 0) break;
      // A pipe may take part of the data at a time, so the next write starts where this one
      // stopped.
      sent += static_cast<std::size_t>(n);
    }
    close(input[1]);
    signal(SIGPIPE, previous);
  }
  if (options.killSignal != 0) {
    usleep(static_cast<useconds_t>(options.killAfterMicroseconds));
    // The child has not been waited for yet, so its pid cannot have passed to another process.
    kill(pid, options.killSignal);
  }
  int status = 0;
  // waitpid can be interrupted by a signal; it is simply asked again.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child killed by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A child killed early may not have made its capture files yet.
  const auto captured = [](const std::string& path) {
    return fs::exists(path) ? ReadFile(path) : Bytes{};
  };
  if (options.stdoutTo == StdoutTo::kCapture) {
    const Bytes out = captured(outPath);
    result.out.assign(out.begin(), out.end());
  }
  const Bytes err = captured(errPath);
  result.err.assign(err.begin(), err.end());
  return result;
}

}  // namespace d88test
