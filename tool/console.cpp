#include "console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

int g_firstError = 0;
bool g_outClosed = false;
bool g_written = false;

// After each write: a failed write sets the stream's error flag and errno.
void NoteFailure() {
  if (g_firstError == 0 && std::ferror(stdout)) {
    g_firstError = errno != 0 ? errno : EIO;
  }
}

}  // namespace

void StartConsole() {
  g_firstError = 0;
  g_outClosed = false;
  g_written = false;
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open takes the lowest free descriptor: this one.
    if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) continue;
    if (fd == 1) g_outClosed = true;
  }
#endif
}

std::string ShownPath(const char* path) {
  std::string shown;
  for (const char* p = path; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += *p;
    }
  }
  return shown;
}

void PrintOut(const char* format, ...) {
  errno = 0;
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  g_written = true;
  NoteFailure();
}

void FlushOut() {
  errno = 0;
  std::fflush(stdout);
  NoteFailure();
}

int FinishOut() {
  FlushOut();
  if (g_firstError == 0 && g_outClosed && g_written) g_firstError = EBADF;
  return g_firstError;
}
