#include "usertext/tool_lines.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "usertext/console_text.h"
#include "usertext/diagnostics.h"
#include "usertext/shown_text.h"

namespace {

// Whether a line to standard output failed. A Windows console is written
// around the stream, whose error flag then knows nothing of a failure.
bool g_outFailed = false;

}  // namespace

int ToolLines::Fail(const char* format, ...) const {
  std::va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  PrintUtf8(stderr, "%s: %s\n", program_, ShownText(line).c_str());
  return 1;
}

int ToolLines::CannotOpen(const char* path, bool inRead, int error) const {
  return Fail("%s: %s: %s", path, OpenFailureWord(inRead), ReasonText(error));
}

void ToolLines::Print(const char* format, ...) const {
  std::va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  if (!PrintUtf8(stdout, "%s\n", ShownText(line).c_str())) g_outFailed = true;
}

int ToolLines::Finish(int status) const {
  const bool written = !g_outFailed;
  g_outFailed = false;
  // Cleared, so that only the flush's own failure gives its reason; a line
  // that failed before it is told as EIO.
  errno = 0;
  if (const int error = FlushStandardOutput(written)) {
    return Fail("standard output: %s", ReasonText(error));
  }
  return status;
}
