/*
 * Gives the same bytes in two JSON forms, escaped text and hex digits.
 */
#include "report/json_bytes.h"

#include "report/text.h"

Json BytesJson(const std::string& bytes) {
  return Json{{"text", EscapeBytes(bytes)}, {"hex", HexDigits(bytes)}};
}
