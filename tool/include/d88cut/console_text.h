#ifndef D88CUT_CONSOLE_TEXT_H_
#define D88CUT_CONSOLE_TEXT_H_

// What a Windows console is given for d88cut's texts. The texts are
// Shift_JIS bytes (see messages.h) and the names filled into them are UTF-8,
// so no one code page reads a whole line right; on a console the line is
// written as UTF-16 instead, each part decoded from its own encoding.
// A file or a pipe gets the bytes unchanged.

#ifdef _WIN32
#include <cstdarg>
#include <string>

// d88cut's texts are code page 932.
inline constexpr unsigned kOwnCodePage = 932;

// `format`, one of d88cut's own texts, decoded from Shift_JIS and filled
// with its arguments: `%s` with UTF-8 text (names, the system's reasons),
// numbers as printf writes them.
std::wstring ConsoleText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring ConsoleTextV(const char* format, std::va_list args);
#endif

#endif  // D88CUT_CONSOLE_TEXT_H_
