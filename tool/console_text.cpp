#include "d88cut/console_text.h"

#include <cstdio>

#include "usertext/console_text.h"

std::wstring ConsoleTextV(const char* format, std::va_list args) {
  // '%' and the letters of a conversion are single bytes in Shift_JIS (no
  // second byte is below 0x40), so the format survives the decoding, and
  // printf then fills UTF-8 into UTF-8.
  const std::string utf8Format = Utf8FromWide(WideFromCodePage(kOwnCodePage, format));
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, utf8Format.c_str(), args);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), utf8Format.c_str(), again);
    text.pop_back();  // the terminator
  }
  va_end(again);
  return WideFromUtf8(text);
}

std::wstring ConsoleText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::wstring text = ConsoleTextV(format, args);
  va_end(args);
  return text;
}
