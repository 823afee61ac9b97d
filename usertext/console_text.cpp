/*
 * Writes UTF-8 text so that a Windows console shows it right and other streams get its bytes. On
 * Windows the printing functions first ask IsConsole; for a console the text is formatted whole,
 * converted to UTF-16 and handed to WriteConsoleW, past the stream's buffer. Otherwise it goes
 * through stdio, where a failure may show only at a later flush.
 */
#include "usertext/console_text.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

namespace {

HANDLE ConsoleHandle(std::FILE* stream) {
  // Negative when the stream has no file behind it.
  const int fd = _fileno(stream);
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

bool IsConsole(std::FILE* stream) {
  const HANDLE handle = ConsoleHandle(stream);
  DWORD mode = 0;
  // Only a console answers GetConsoleMode; NUL is a character device too.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool WriteConsoleText(std::FILE* stream, const std::wstring& text) {
  std::wstring lines;
  lines.reserve(text.size());
  for (const wchar_t c : text) {
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  // Whatever went through the stream's buffer comes first.
  std::fflush(stream);
  const HANDLE handle = ConsoleHandle(stream);
  std::size_t done = 0;
  while (done < lines.size()) {
    // A console takes a bounded amount per call.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(lines.size() - done, 8192));
    DWORD written = 0;
    // Zero characters written counts as failure too, or the loop would never advance.
    if (!WriteConsoleW(handle, lines.data() + done, chunk, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    // Advances by what was taken, not by chunk, so a partial write resumes at the next character.
    done += written;
  }
  return true;
}

std::wstring WideFromCodePage(unsigned codePage, const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  // This call only measures. With the size passed explicitly, no terminator is counted and a zero
  // byte inside the text is converted like the rest.
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::wstring WideFromUtf8(const std::string& utf8) { return WideFromCodePage(CP_UTF8, utf8); }

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

#endif

std::string FormatV(const char* format, std::va_list args) {
  std::va_list again;
  // The measuring vsnprintf uses up `args`, so the second pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text;
  if (length > 0) {
    // Room for the terminator vsnprintf writes: "abc" measures 3, gets 4 bytes, and is cut back to
    // 3.
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();  // the terminator
  }
  va_end(again);
  return text;
}

bool VPrintUtf8(std::FILE* stream, const char* format, std::va_list args) {
#ifdef _WIN32
  if (IsConsole(stream)) return WriteConsoleText(stream, WideFromUtf8(FormatV(format, args)));
#endif
  return std::vfprintf(stream, format, args) >= 0;
}

bool WriteUtf8(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
  if (IsConsole(stream)) return WriteConsoleText(stream, WideFromUtf8(text));
#endif
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool PrintUtf8(std::FILE* stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const bool written = VPrintUtf8(stream, format, args);
  va_end(args);
  return written;
}
