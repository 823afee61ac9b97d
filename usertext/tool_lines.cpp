#include "usertext/tool_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "usertext/console_text.h"
#include "usertext/shown_text.h"

namespace {

// Whether a line to standard output failed. A Windows console is written
// around the stream, whose error flag then knows nothing of a failure.
bool g_outFailed = false;

const char* Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

int FailLineV(const char* program, const char* format, std::va_list args) {
  const std::string line = FormatV(format, args);
  PrintUtf8(stderr, "%s: %s\n", program, ShownText(line).c_str());
  return 1;
}

void PrintLineV(const char* format, std::va_list args) {
  const std::string line = FormatV(format, args);
  if (!PrintUtf8(stdout, "%s\n", ShownText(line).c_str())) g_outFailed = true;
}

int FinishLines(const char* program, int status) {
  const bool failedBefore = g_outFailed;
  g_outFailed = false;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    PrintUtf8(stderr, "%s: standard output: %s\n", program, Reason(errno));
    return 1;
  }
  if (failedBefore) {
    PrintUtf8(stderr, "%s: standard output: %s\n", program, Reason(EIO));
    return 1;
  }
  return status;
}
