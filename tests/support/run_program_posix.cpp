// Child processes on POSIX: fork, the limits and redirections, then exec.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/support/pipe_writer.h"
#include "tests/support/test_support.h"

// The process's environment (POSIX), which the child's starts from.
extern char** environ;

namespace fs = std::filesystem;

namespace d88test {

std::string MakeScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "d88test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  return pattern;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  if (!options.killOnceExists.empty()) {
    ADD_FAILURE() << "killOnceExists is for the Windows runner";
    return RunResult{};
  }
  TempDir capture;
  TempDir scratch;
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");
  const std::string cwd = options.cwd.empty() ? scratch.path() : options.cwd;

  std::vector<std::string> argvStrings;
  argvStrings.push_back(program);
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  if (!options.omitArgv0) {
    for (std::string& a : argvStrings) argv.push_back(a.data());
  }
  argv.push_back(nullptr);

  // The test's environment, each entry given replacing one of its name.
  std::vector<std::string> environmentStrings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : options.environment) {
      replaced = replaced || given.compare(0, name.size(), name) == 0;
    }
    if (!replaced) environmentStrings.push_back(text);
  }
  environmentStrings.insert(environmentStrings.end(), options.environment.begin(),
                            options.environment.end());
  std::vector<char*> envp;
  for (std::string& e : environmentStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  RunResult result;
  int input[2] = {-1, -1};
  if (options.stdinBytes != nullptr && pipe(input) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  // Ignored from the fork on, so that no early signal finds the child before
  // it is; the test's own disposition comes back right after.
  const auto interruptBefore = options.ignoreInterrupt ? signal(SIGINT, SIG_IGN) : SIG_DFL;
  const pid_t pid = fork();
  if (options.ignoreInterrupt && pid != 0) signal(SIGINT, interruptBefore);
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
      close(input[1]);
    }
    if (options.killSignal != 0) {
      // A killed run must not leave a core file among the outputs.
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
    }
    if (options.fileSizeLimit >= 0) {
      signal(SIGXFSZ, options.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    if (options.memoryLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.memoryLimit),
                   static_cast<rlim_t>(options.memoryLimit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (options.stdinBytes != nullptr) {
    close(input[0]);
    // The program may stop reading early; its end of the pipe then closes.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    WriteAll(input[1], *options.stdinBytes);
    close(input[1]);
    signal(SIGPIPE, previous);
  }
  if (options.killSignal != 0) {
    usleep(static_cast<useconds_t>(options.killAfterMicroseconds));
    kill(pid, options.killSignal);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A child killed early may not have made its capture files yet.
  const auto captured = [](const std::string& path) {
    return fs::exists(path) ? ReadFile(path) : Bytes{};
  };
  if (options.stdoutTo == StdoutTo::kCapture) {
    const Bytes out = captured(outPath);
    result.rawOut.assign(out.begin(), out.end());
  }
  const Bytes err = captured(errPath);
  result.rawErr.assign(err.begin(), err.end());
  result.out = result.rawOut;
  result.err = result.rawErr;
  return result;
}

}  // namespace d88test
