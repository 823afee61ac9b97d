// What d88cut gives a Windows console: its own Shift_JIS texts and the UTF-8
// names filled into them, each decoded to UTF-16 from its own encoding and
// never through the system's code page (1252 when this runs under wine
// without a Japanese locale).

#include <gtest/gtest.h>

#include <string>

#include "d88cut/console_text.h"
#include "d88cut/messages.h"

namespace d88test {
namespace {

TEST(ConsoleText, OwnTextsAreDecodedFromShiftJis) {
  EXPECT_EQ(ConsoleText(kDiskARecognised), L"Disk A \u3092\u8a8d\u8b58\u3057\u307e\u3057\u305f.\n");
  EXPECT_EQ(ConsoleText(kCannotOpen),
            L"\u30d5\u30a1\u30a4\u30eb\u3092\u30aa\u30fc\u30d7\u30f3\u3067\u304d\u307e\u305b\u3093"
            L".\n");  // ファイルをオープンできません.
  // 表 and ソ end in 0x5C and 0x73 (a backslash and an "s" in ASCII), and
  // a % after a two-byte character still starts a conversion.
  EXPECT_EQ(ConsoleText("\x95\x5c\x83\x5c %s \x83\x73%d", "x", 7),
            L"\u8868\u30bd x \u30d4" L"7");
}

TEST(ConsoleText, NamesAreDecodedFromUtf8) {
  struct NameCase {
    const char* utf8;
    const wchar_t* wide;
  };
  const NameCase names[] = {
      {"\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab.d88", L"\u30b5\u30f3\u30d7\u30eb.d88"},
      {"\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1.d88", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.d88"},
      // Outside the Basic Multilingual Plane: a surrogate pair in UTF-16.
      {"disk\xf0\x9f\x8e\xae.d88", L"disk\xd83c\xdfae.d88"},
      {"\xc3\x96l\xc3\xa7\xc3\xbc \xc3\xb1.d88", L"\u00d6l\u00e7\u00fc \u00f1.d88"},
  };
  for (const NameCase& name : names) {
    SCOPED_TRACE(name.utf8);
    EXPECT_EQ(ConsoleText(kMoreDisksFormat, name.utf8, 64, 64),
              L"d88cut: " + std::wstring(name.wide) +
                  L": warning: the image lists more than 64 disks; only the first 64 were "
                  L"read\n");
  }
  EXPECT_EQ(ConsoleText(kUsageFormat, "C:\\\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab\\d88cut.exe"),
            L"Usage: C:\\\u30c4\u30fc\u30eb\\d88cut.exe [d88file]\n");  // C:\ツール\d88cut.exe
}

}  // namespace
}  // namespace d88test
