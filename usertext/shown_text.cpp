/*
 * Turns text into a printable form, with control bytes written as \x and two hex digits. ShownText
 * changes nothing else, while EscapeBytes also escapes quotes, backslashes and whatever
 * Utf8CharacterLength rejects. No state is kept between calls.
 */
#include "usertext/shown_text.h"

#include <cstddef>
#include <cstdio>

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

void AppendEscaped(unsigned char byte, std::string* out) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  *out += escaped;
}

// U+0080 to U+009F, C2 80 to C2 9F in UTF-8: controls that some terminals
// obey.
bool IsC1Control(const std::string& bytes, std::size_t at) {
  // Reads the byte after at, so a whole character must already have been found there.
  return static_cast<unsigned char>(bytes[at]) == 0xC2 &&
         static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
}

}  // namespace

// Returns 0 for ASCII as well as for malformed bytes, so EscapeBytes tests for ASCII first.
std::size_t Utf8CharacterLength(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const std::size_t left = bytes.size() - at;
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed ranges refuse overlong forms (E0, F0), surrogates (ED) and values above
    // U+10FFFF (F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so a character cut off at the end is never read past.
  if (left < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string ShownText(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      AppendEscaped(byte, &shown);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string EscapeBytes(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      // Escaped too, so that the text reads back as exactly the bytes.
      out += '\\';
      out += c;
    } else if (byte < 0x80 && !IsControl(byte)) {
      out += c;
    } else if (const std::size_t length = Utf8CharacterLength(bytes, at);
               length > 0 && !IsC1Control(bytes, at)) {
      out.append(bytes, at, length);
      at += length;
      continue;
    } else {
      // Only one byte is consumed: C2 85 becomes \xC2, then 85, now a stray continuation byte,
      // becomes \x85.
      AppendEscaped(byte, &out);
    }
    ++at;
  }
  return out;
}
