#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "d88/d88_image.h"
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

int CannotOpen(const char* program, const char* path, const D88Image& image, int failed) {
  const int error = image.GetOpenError();
  // Through PrintUtf8, as every tool's lines with a name in them go, the
  // name escaped as the reports show it.
  PrintUtf8(stderr, "%s: %s: %s: %s\n", program, EscapeBytes(path).c_str(),
            image.OpenFailedInRead() ? "cannot read" : "cannot open",
            std::strerror(error != 0 ? error : EIO));
  return failed;
}
