/*
 * Text takes one of two routes: UTF-16 to a Windows console, stdio to anything else. Each write to
 * standard output also updates the globals below, from which FinishOut makes the run's result,
 * while failures on standard error are dropped. StartConsole resets those globals, so it must come
 * before a run's first write.
 */
#include "console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "usertext/diagnostics.h"

#ifdef _WIN32
#include "d88cut/console_text.h"
#include "usertext/console_text.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

int g_firstError = 0;
bool g_outClosed = false;
bool g_written = false;

// After each write to standard output: a failed write sets the stream's
// error flag and errno, or, on a console, returns false with errno set.
void NoteFailure(bool written) {
  // The stream's error flag stays set after a failure, so without the zero test a later write
  // would replace the first reason.
  if (g_firstError == 0 && (!written || std::ferror(stdout))) {
    // EIO stands in when errno is 0, since a stored 0 would read as success.
    g_firstError = errno != 0 ? errno : EIO;
  }
}

bool Put(std::FILE* stream, const char* text) {
#ifdef _WIN32
  if (IsConsole(stream)) return WriteConsoleText(stream, WideFromCodePage(kOwnCodePage, text));
#endif
  return std::fputs(text, stream) >= 0;
}

bool Print(std::FILE* stream, const char* format, std::va_list args) {
#ifdef _WIN32
  if (IsConsole(stream)) return WriteConsoleText(stream, ConsoleTextV(format, args));
#endif
  return std::vfprintf(stream, format, args) >= 0;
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
    // Writes to /dev/null succeed, so only this flag lets FinishOut report EBADF for the lost
    // lines.
    if (fd == 1) g_outClosed = true;
  }
#endif
}

void PutOut(const char* text) {
  // A stale errno would otherwise be taken for this write's reason.
  errno = 0;
  const bool written = Put(stdout, text);
  g_written = true;
  NoteFailure(written);
}

void PutErr(const char* text) { Put(stderr, text); }

void PrintOut(const char* format, ...) {
  errno = 0;
  std::va_list args;
  va_start(args, format);
  const bool written = Print(stdout, format, args);
  va_end(args);
  g_written = true;
  NoteFailure(written);
}

void PrintErr(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(stderr, format, args);
  va_end(args);
}

void FlushOut() {
  errno = 0;
  const int error = FlushStandardOutput();
  if (g_firstError == 0) g_firstError = error;
}

int FinishOut() {
  FlushOut();
  if (g_firstError == 0 && g_outClosed && g_written) g_firstError = EBADF;
  return g_firstError;
}
