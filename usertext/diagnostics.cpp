/*
 * Words a tool's failures and settles its exit status. FinishOutput builds on FlushStandardOutput
 * and swaps the caller's status for `failed` when output was lost; CannotOpen returns `failed`
 * every time.
 */
#include "usertext/diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "usertext/console_text.h"
#include "usertext/shown_text.h"

const char* ReasonText(int error) { return std::strerror(error != 0 ? error : EIO); }

const char* OpenFailureWord(bool inRead) { return inRead ? "cannot read" : "cannot open"; }

int FlushStandardOutput(bool written) {
  // Flushed before ferror is asked, so that bytes still waiting in the buffer are covered by the
  // check.
  const bool flushed = std::fflush(stdout) == 0;
  // Never returns 0 here, because callers read 0 as success.
  if (!flushed || std::ferror(stdout) || !written) return errno != 0 ? errno : EIO;
  return 0;
}

int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written) {
  if (const int error = FlushStandardOutput(written)) {
    std::fprintf(stderr, "%s: cannot write the %s: %s\n", program, what, ReasonText(error));
    return failed;
  }
  return status;
}

int CannotOpen(const char* program, const char* path, bool inRead, int error, int failed) {
  // Through PrintUtf8, as every tool's lines with a name in them go, the
  // name escaped as the reports show it.
  PrintUtf8(stderr, "%s: %s: %s: %s\n", program, EscapeBytes(path).c_str(),
            OpenFailureWord(inRead), ReasonText(error));
  return failed;
}
