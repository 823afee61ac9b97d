// Child processes on Windows: CreateProcessW with the standard handles
// redirected to files. There is no file-size limit and no way to start a
// program without its name, so those options are refused.

#include <windows.h>

#include <string>

#include "tests/test_support.h"

namespace d88test {
namespace {

// Starts a program with its output sent to files in a directory of its own, waits for it without a
// time limit, then reads the files back. Paths and arguments are narrow strings in the tests, so
// they are widened through the ANSI code page before each wide call. The conversion asks for the
// length first and then fills a string of that size; empty text returns early because the API
// treats a length of 0 as an error.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

// The way back from Widen, by the same two calls. The length is passed explicitly, so no
// terminating null is counted in the result.
std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                      length, nullptr, nullptr);
  return text;
}

// One argument quoted so that the C runtime's parser gives it back unchanged:
// backslashes count only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // The quotes are added even where nothing needs them, so an empty argument still arrives as one.
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each backslash is doubled and one more escapes the quote: one backslash and
    // a quote become three backslashes and a quote. Before other characters the backslashes stay
    // as they are.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// The handle must be inheritable, or the child could not use it as its standard output or error.
HANDLE CreateCaptureFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string MakeScratchDirectory() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) {
    ADD_FAILURE() << "GetTempPathW failed";
    return std::string();
  }
  // Static, so later calls in this process go on to new names. A directory left by an earlier
  // process with the same id only costs another attempt.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring path = std::wstring(base, length) + L"d88test." +
                              std::to_wstring(GetCurrentProcessId()) + L"." +
                              std::to_wstring(counter++);
    if (CreateDirectoryW(path.c_str(), nullptr)) return Narrow(path);
    // Other errors would not be cured by another name.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  ADD_FAILURE() << "cannot make a scratch directory";
  return std::string();
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  RunResult result;
  if (options.fileSizeLimit >= 0 || options.omitArgv0) {
    ADD_FAILURE() << "file-size limits and an empty argument vector are POSIX only";
    return result;
  }
  TempDir capture;
  TempDir scratch;
  const std::string cwd = options.cwd.empty() ? scratch.path() : options.cwd;

  std::wstring commandLine;
  // The program's name goes first on the line because the child takes its argv[0] from there.
  AppendQuoted(commandLine, Widen(program));
  for (const std::string& arg : args) {
    commandLine += L' ';
    AppendQuoted(commandLine, Widen(arg));
  }

  const HANDLE out = CreateCaptureFile(capture.File("stdout"));
  const HANDLE err = CreateCaptureFile(capture.File("stderr"));
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Reading from NUL gives end of file at once, so the child cannot wait for console input.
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
  // CreateProcessW may write to the command line, hence data() of a non-const string. The TRUE
  // lets the child inherit the three handles.
  const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                       CreateProcessW(programW.c_str(), commandLine.data(), nullptr, nullptr,
                                      TRUE, 0, nullptr, cwdW.c_str(), &startup, &process);
  // Saved at once, as the CloseHandle calls below could replace it.
  const DWORD startError = GetLastError();
  // The child has its own inherited handles, so the parent's can go whether or not the start
  // worked.
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << program << ": error " << startError;
    return result;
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
  // The raw strings keep the captured bytes; only out and err go through LineFeedsOnly.
  result.out = LineFeedsOnly(result.rawOut);
  result.err = LineFeedsOnly(result.rawErr);
  return result;
}

}  // namespace d88test
