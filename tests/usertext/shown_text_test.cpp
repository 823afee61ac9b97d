// The two forms names from outside take in messages and reports: control
// bytes never reach the terminal raw, and the report form reads back as
// exactly the bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "usertext/shown_text.h"

namespace {

TEST(ShownText, EscapesControlBytesOnly) {
  struct ShownCase {
    std::string bytes;
    std::string shown;
  };
  const ShownCase cases[] = {
      {"", ""},
      {"image.d88", "image.d88"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
      {"\x1f \x20", "\\x1F  "},
      // Backslashes, quotes and every byte above ASCII stay as they are: a
      // name in Shift_JIS or UTF-8 uses them all.
      {"a\\b\"c", "a\\b\"c"},
      {"\x83\x74\x83\x40", "\x83\x74\x83\x40"},
      {"\xc2\x85\xff", "\xc2\x85\xff"},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(ShownText(c.bytes), c.shown) << c.shown;
}

TEST(EscapeBytes, KeepsPrintableAsciiAndValidUtf8AndEscapesTheRest) {
  struct EscapeCase {
    const char* what;
    std::string bytes;
    std::string escaped;
  };
  const EscapeCase cases[] = {
      {"printable ASCII", "Disk A 1.d88", "Disk A 1.d88"},
      {"backslash and quote", "a\\b\"c", "a\\\\b\\\"c"},
      {"control bytes", std::string("\0\x1f\x7f", 3), "\\x00\\x1F\\x7F"},
      {"two-byte letter", "\xc3\xbf", "\xc3\xbf"},
      {"three-byte letters", "\xe3\x83\x87\xe3\x82\xa3", "\xe3\x83\x87\xe3\x82\xa3"},
      {"four-byte character", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"U+00A0, after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
      {"C1 controls", "\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},
      {"Shift_JIS", "\x83\x74\x83\x40", "\\x83t\\x83@"},
      {"overlong two bytes", "\xc0\xaf\xc1\xbf", "\\xC0\\xAF\\xC1\\xBF"},
      {"overlong three bytes", "\xe0\x9f\xbf", "\\xE0\\x9F\\xBF"},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", "\\xF0\\x8F\\xBF\\xBF"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"lead bytes that lead nothing", "\xf5\xff", "\\xF5\\xFF"},
      {"lone continuation byte", "a\x80", "a\\x80"},
      {"character cut short by the end", "x\xe3\x83", "x\\xE3\\x83"},
      {"character cut short by ASCII", "\xe3\x83Z", "\\xE3\\x83Z"},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(EscapeBytes(c.bytes), c.escaped) << c.what;
}

// Undoes the escapes EscapeBytes makes: \\, \" and \xNN.
std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      bytes += text[at];
    } else if (text[at + 1] == 'x') {
      bytes += static_cast<char>(std::strtol(text.substr(at + 2, 2).c_str(), nullptr, 16));
      at += 3;
    } else {
      bytes += text[++at];
    }
  }
  return bytes;
}

// Random bytes, biased towards the ones that start or continue UTF-8
// characters, come back whole from the text.
TEST(EscapeBytes, ReadsBackAsExactlyTheBytes) {
  std::mt19937 random(27);
  const unsigned char likely[] = {0x00, 0x1B, 0x22, 0x5C, 0x7F, 0x80, 0x9F, 0xA0, 0xBF,
                                  0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xFF, 'x'};
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(0, 12)(random);
    for (int k = 0; k < length; ++k) {
      const bool anyByte = std::uniform_int_distribution<int>(0, 1)(random) == 0;
      bytes += static_cast<char>(
          anyByte ? std::uniform_int_distribution<int>(0, 255)(random)
                  : likely[std::uniform_int_distribution<std::size_t>(0, sizeof likely - 1)(random)]);
    }
    const std::string escaped = EscapeBytes(bytes);
    ASSERT_EQ(Unescape(escaped), bytes) << escaped;
  }
}

}  // namespace
