// Entry names as host file names and back, ASCII texts' ends, attribute words.

#include "n88/host_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "n88/ascii_text.h"
#include "n88/attribute.h"
#include "tests/support/n88_disk_builder.h"

namespace d88test {
namespace {

// N88HostName turns a 9-byte entry name, six for the name and three for the extension, into a host
// file name, and N88NameOfHostName must turn that back into the same bytes. A table fixes the
// exact spellings, random names check the rule at large, and a list of other spellings must be
// refused. Two short tests cover where an ASCII text ends and the words for attribute bits.
Bytes Raw(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(HostName, MapsEveryByteAndLeadsBack) {
  struct Case {
    const char* what;
    Bytes name;
    const char* host;
  };
  // Katakana bytes move up by 0xFEC0: 0xB1 becomes U+FF71, in UTF-8 EF BD B1. A device name has
  // just its first character escaped, so CON becomes %43ON. The yen case splits its literal
  // because a hex escape would otherwise take the B as another digit.
  const Case cases[] = {
      {"name and extension", N88Name("GAME", "BAS"), "GAME.BAS"},
      {"no extension, no dot", N88Name("DATA", ""), "DATA"},
      {"blank inside kept", N88Name("A B", "C D"), "A B.C D"},
      {"full six and three", N88Name("ABCDEF", "GHI"), "ABCDEF.GHI"},
      {"katakana as Unicode", Raw({0xB1, 0xB2, 0xDF, 0xA1, 0x20, 0x20, 0xB6, 0x20, 0x20}),
       "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBE\x9F\xEF\xBD\xA1.\xEF\xBD\xB6"},
      {"0x5C as yen", Raw({'A', 0x5C, 'B', 0x20, 0x20, 0x20, 0x5C, 0x20, 0x20}),
       "A\xC2\xA5"
       "B.\xC2\xA5"},
      {"bytes no system takes", Raw({'/', ':', '*', '?', '"', '<', '>', '|', 0x20}),
       "%2F%3A%2A%3F%22%3C.%3E%7C"},
      {"percent and dot", Raw({'5', '%', '.', '1', 0x20, 0x20, '.', 0x20, 0x20}), "5%25%2E1.%2E"},
      {"control and graphics bytes", Raw({'X', 0x01, 0x7F, 0x80, 0xA0, 0xE0, 0xFF, 0x00, 0x20}),
       "X%01%7F%80%A0%E0.%FF%00"},
      {"blank name", N88Name("", "BAS"), "%20.BAS"},
      {"all blank", N88Name("", ""), "%20"},
      {"leading blank", N88Name(" A", ""), " A"},
      {"a device name", N88Name("CON", ""), "%43ON"},
      {"a device name with an extension", N88Name("com1", "BAS"), "%63om1.BAS"},
      {"a device name with a digit 0", N88Name("LPT0", ""), "%4CPT0"},
      {"the console's input", N88Name("conin$", ""), "%63onin$"},
      {"not a device name", N88Name("COM10", ""), "COM10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both functions get a bare pointer with no length, so a shorter name would be read past its
    // end.
    ASSERT_EQ(c.name.size(), 9u);
    EXPECT_EQ(N88HostName(c.name.data()), c.host);
    unsigned char back[9] = {};
    ASSERT_TRUE(N88NameOfHostName(c.host, back));
    EXPECT_EQ(Bytes(back, back + 9), c.name);
  }
}

// Any 9 bytes: a name every system takes, and back to exactly those bytes.
TEST(HostName, AnyBytesStandEverywhereAndLeadBack) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    unsigned char name[9];
    // Every third name is blank but for one random byte, which random bytes alone would hardly
    // ever give. For i = 12 that byte stands at 12 % 9 = 3.
    for (unsigned char& b : name) b = static_cast<unsigned char>(i % 3 == 0 ? 0x20 : byte(random));
    if (i % 3 == 0)
      name[static_cast<std::size_t>(i % 9)] = static_cast<unsigned char>(byte(random));
    const std::string host = N88HostName(name);
    SCOPED_TRACE(host);
    ASSERT_FALSE(host.empty());
    // The bytes are taken as unsigned, since UTF-8 bytes from 0x80 up could be negative as char
    // and fail the test against 0x20.
    for (unsigned char c : host) {
      ASSERT_TRUE(c >= 0x20 && c != 0x7F && !std::strchr("/\\:*?\"<>|", c));
    }
    // Windows drops a blank or a dot at the end of a file name, so such a name would not lead
    // back.
    ASSERT_NE(host.back(), ' ');
    ASSERT_NE(host.back(), '.');
    unsigned char back[9];
    ASSERT_TRUE(N88NameOfHostName(host, back));
    ASSERT_EQ(std::memcmp(back, name, 9), 0);
  }
}

TEST(HostName, OtherSpellingsLeadNowhere) {
  // Each name has one spelling only. %41 escapes an A that needs none, a%2f has a lower-case
  // digit, CON must be %43ON, and an all-blank name is a single %20. Others are too long, cut
  // short, or hold a character that no byte stands for.
  for (const char* host : {"", "A.", ".BAS", "%41", "a%2f", "A%2", "ABCDEFG", "A.BASI", "A.B.C",
                           "A/B", "CON", "A\xC2", "\xEF\xBD", "\xE3\x81\x82", "%20%20"}) {
    SCOPED_TRACE(host);
    unsigned char back[9];
    std::memset(back, 0x55, sizeof back);
    EXPECT_FALSE(N88NameOfHostName(host, back));
    // The filler is still there, so a refused name leaves the caller's buffer alone.
    EXPECT_EQ(back[0], 0x55);
  }
}

TEST(AsciiText, EndsAtTheMark) {
  const Bytes marked = {'1', '0', 0x1A, 0, 0};
  const Bytes full(256, 'A');
  // The mark at index 2 is not counted; with no mark the whole length is text.
  EXPECT_EQ(N88TextLength(marked.data(), marked.size()), 2u);
  EXPECT_EQ(N88TextLength(full.data(), full.size()), 256u);
  EXPECT_EQ(N88TextLength(nullptr, 0), 0u);
}

TEST(Attribute, Words) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(N88AttributeWords(0x00), Words({"ascii"}));
  EXPECT_EQ(N88AttributeWords(0xB0), Words({"tokenised", "write-protected", "protected-save"}));
  EXPECT_EQ(N88AttributeWords(0x41), Words({"machine-code", "verify"}));
  // Bits without a word are spelled out by value, lowest first: 0x0E is 0x02 + 0x04 + 0x08. None
  // of them changes the kind, which stays ascii.
  EXPECT_EQ(N88AttributeWords(0x0E), Words({"ascii", "bit-0x02", "bit-0x04", "bit-0x08"}));
}

}  // namespace
}  // namespace d88test
