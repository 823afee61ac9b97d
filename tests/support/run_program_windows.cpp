// Child processes on Windows: CreateProcessW with the standard handles
// redirected to files. Paths and arguments are UTF-8 here, as the tools keep
// them, and reach the child through the wide command line. There is no file-size limit, no way to start a
// program without its name and no other end for standard output, so those
// options are refused. `killSignal` SIGINT sends Ctrl+C, through a console of
// this process's own. (Wine delivers no Ctrl+Break from
// GenerateConsoleCtrlEvent, so that one is not offered.)

#include <windows.h>

#include <csignal>
#include <string>

#include "tests/support/test_support.h"

namespace d88test {
namespace {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                      length, nullptr, nullptr);
  return text;
}

// One argument quoted so that the C runtime's parser gives it back unchanged:
// backslashes count only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

HANDLE CreateCaptureFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL WINAPI IgnoreControlEvent(DWORD) { return TRUE; }

// Console control events reach the processes attached to one console; a test
// under ctest may have none. The child inherits this one, and this process
// survives the events it sends.
bool PrepareControlEvents() {
  static const bool ready = [] {
    const HANDLE saved[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                            GetStdHandle(STD_ERROR_HANDLE)};
    FreeConsole();
    const bool made = AllocConsole() != 0;
    // The test's own output stays where ctest reads it.
    SetStdHandle(STD_INPUT_HANDLE, saved[0]);
    SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
    SetStdHandle(STD_ERROR_HANDLE, saved[2]);
    return made && SetConsoleCtrlHandler(IgnoreControlEvent, TRUE) != 0;
  }();
  return ready;
}

}  // namespace

std::string MakeScratchDirectory() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) {
    ADD_FAILURE() << "GetTempPathW failed";
    return std::string();
  }
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring path = std::wstring(base, length) + L"d88test." +
                              std::to_wstring(GetCurrentProcessId()) + L"." +
                              std::to_wstring(counter++);
    if (CreateDirectoryW(path.c_str(), nullptr)) return Narrow(path);
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  ADD_FAILURE() << "cannot make a scratch directory";
  return std::string();
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  RunResult result;
  if (options.fileSizeLimit >= 0 || options.omitArgv0 ||
      options.stdoutTo != StdoutTo::kCapture || options.stdinBytes != nullptr ||
      !options.environment.empty() || options.ignoreInterrupt ||
      (options.killSignal != 0 && options.killSignal != SIGINT)) {
    ADD_FAILURE() << "RunOptions that exist on POSIX only";
    return result;
  }
  if (options.killSignal != 0 && !PrepareControlEvents()) {
    ADD_FAILURE() << "no console for control events";
    return result;
  }
  TempDir capture;
  TempDir scratch;
  const std::string cwd = options.cwd.empty() ? scratch.path() : options.cwd;

  std::wstring commandLine;
  AppendQuoted(commandLine, Widen(program));
  for (const std::string& arg : args) {
    commandLine += L' ';
    AppendQuoted(commandLine, Widen(arg));
  }

  const HANDLE out = CreateCaptureFile(capture.File("stdout"));
  const HANDLE err = CreateCaptureFile(capture.File("stderr"));
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring programW = Widen(program);
  const std::wstring cwdW = Widen(cwd);
  // Wine under load now and then fails a start with ERROR_INTERNAL_ERROR
  // (1359) before the program runs a line (its own starts fail about once in
  // 20,000, see cmake/wine-run.sh); that is the host's trouble, not the
  // tool's, so a start is tried a few times. A program that cannot be
  // started at all fails every try.
  bool started = false;
  DWORD startError = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(static_cast<DWORD>(200 * attempt));
    std::wstring line = commandLine;  // CreateProcessW may write into its buffer
    started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
              CreateProcessW(programW.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             cwdW.c_str(), &startup, &process);
    startError = GetLastError();
    if (!started && startError != ERROR_INTERNAL_ERROR) break;
  }
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << program << ": error " << startError;
    return result;
  }
  if (options.killSignal != 0) {
    if (!options.killOnceExists.empty()) {
      const std::wstring watched = Widen(options.killOnceExists);
      while (GetFileAttributesW(watched.c_str()) == INVALID_FILE_ATTRIBUTES &&
             WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        Sleep(0);
      }
    }
    Sleep(static_cast<DWORD>(options.killAfterMicroseconds / 1000));
    // Ctrl+C reaches every process of the console.
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.status = static_cast<int>(code);

  const Bytes outBytes = ReadFile(capture.File("stdout"));
  const Bytes errBytes = ReadFile(capture.File("stderr"));
  result.rawOut.assign(outBytes.begin(), outBytes.end());
  result.rawErr.assign(errBytes.begin(), errBytes.end());
  result.out = LineFeedsOnly(result.rawOut);
  result.err = LineFeedsOnly(result.rawErr);
  return result;
}

}  // namespace d88test
