#include "d88cut/console_text.h"

#include "usertext/console_text.h"

std::wstring ConsoleTextV(const char* format, std::va_list args) {
  // '%' and the letters of a conversion are single bytes in Shift_JIS (no
  // second byte is below 0x40), so the format survives the decoding, and
  // printf then fills UTF-8 into UTF-8.
  const std::string utf8Format = Utf8FromWide(WideFromCodePage(kOwnCodePage, format));
  return WideFromUtf8(FormatV(utf8Format.c_str(), args));
}

std::wstring ConsoleText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::wstring text = ConsoleTextV(format, args);
  va_end(args);
  return text;
}
