// Child processes on POSIX: fork, the limits and redirections, then exec.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/test_support.h"

namespace d88test {

// Runs a program with its stdout and stderr sent to files, which are read back after it has ended,
// so no pipe has to be drained meanwhile. The files lie in a directory apart from the working
// directory and so never show up in a listing of it. mkdtemp replaces the Xs of the name in place,
// which is why the pattern is a writable string.
std::string MakeScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "d88test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  return pattern;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  TempDir capture;
  TempDir scratch;
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");
  const std::string cwd = options.cwd.empty() ? scratch.path() : options.cwd;

  // Built before the fork, as the child must not allocate; argv points into these strings.
  std::vector<std::string> argvStrings;
  argvStrings.push_back(program);
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  if (!options.omitArgv0) {
    for (std::string& a : argvStrings) argv.push_back(a.data());
  }
  argv.push_back(nullptr);

  RunResult result;
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(cwd.c_str()) != 0) {
      // _exit, unlike exit, does not flush stdio buffers copied from the parent.
      _exit(127);
    }
    if (options.fileSizeLimit >= 0) {
      // An ignored signal stays ignored across exec, so an oversized write then fails with EFBIG
      // instead of killing the program.
      signal(SIGXFSZ, options.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // Death by a signal is told as shells do: signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const Bytes out = ReadFile(outPath);
  const Bytes err = ReadFile(errPath);
  result.rawOut.assign(out.begin(), out.end());
  result.rawErr.assign(err.begin(), err.end());
  result.out = result.rawOut;
  result.err = result.rawErr;
  return result;
}

}  // namespace d88test
