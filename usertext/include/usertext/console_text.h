#ifndef USERTEXT_CONSOLE_TEXT_H_
#define USERTEXT_CONSOLE_TEXT_H_

// Text for the console. A Windows console shows UTF-16 written with
// WriteConsoleW correctly under any console code page, where bytes would be
// read in that code page; a file or pipe takes bytes. Elsewhere every stream
// takes bytes.

#include <cstdarg>
#include <cstdio>
#include <string>

// printf of UTF-8 text (a format and `%s` arguments in UTF-8, names among
// them) to `stream`: to a Windows console as UTF-16, each LF as CR LF like a
// text stream; otherwise the bytes through the stream, as printf writes
// them. False when the write fails.
bool PrintUtf8(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool VPrintUtf8(std::FILE* stream, const char* format, std::va_list args);

// UTF-8 text to `stream`, as PrintUtf8 writes it, for text of any length
// (a whole report). False when the write fails.
bool WriteUtf8(std::FILE* stream, const std::string& text);

// printf into a string.
std::string FormatV(const char* format, std::va_list args);

#ifdef _WIN32
// Whether `stream` is a console window, not a file, a pipe or NUL.
bool IsConsole(std::FILE* stream);

// Writes UTF-16 text to the console behind `stream`, each LF as CR LF. False
// when the write fails (errno set to EIO).
bool WriteConsoleText(std::FILE* stream, const std::wstring& text);

// Conversions through the system's tables. Bytes that are not valid in the
// code page become a replacement character, and so does a lone surrogate on
// the way to UTF-8.
std::wstring WideFromCodePage(unsigned codePage, const std::string& bytes);
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
#endif

#endif  // USERTEXT_CONSOLE_TEXT_H_
