#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text.h"
#include "usertext/console_text.h"

int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written) {
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "%s: cannot write the %s: %s\n", program, what,
                 std::strerror(errno != 0 ? errno : EIO));
    return failed;
  }
  return status;
}

int CannotOpen(const char* program, const char* path, int error, int failed) {
  // Through PrintUtf8, as every tool's lines with a name in them go, the
  // name escaped as the reports show it.
  PrintUtf8(stderr, "%s: %s: cannot open: %s\n", program, EscapeBytes(path).c_str(),
            std::strerror(error != 0 ? error : EIO));
  return failed;
}
