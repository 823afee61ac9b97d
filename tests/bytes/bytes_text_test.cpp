// The text column of a hexdump in both sets, the text a --find TEXT is
// searched as, and the dump's lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes/find.h"
#include "bytes/hexdump.h"
#include "bytes/text_sets.h"

namespace {

std::vector<unsigned char> Bytes(std::initializer_list<int> values) {
  std::vector<unsigned char> bytes;
  for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

// Fills a line up to a chosen column before the bytes under test. 15 times 'A' and then 0x82 0xA0
// puts the lead in the last of the 16 columns and its trail on the next line.
std::vector<unsigned char> Repeat(int value, std::size_t count,
                                  const std::vector<unsigned char>& then) {
  std::vector<unsigned char> bytes(count, static_cast<unsigned char>(value));
  for (unsigned char byte : then) bytes.push_back(byte);
  return bytes;
}

TEST(TextColumns, ShowEachSetsCharactersAndDotsForTheRest) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    TextSet set;
    std::vector<std::string> lines;
  };
  const std::string fifteenA(15, 'A');
  // A full-width character covers the two columns of its two bytes. A pair split by the line end
  // is shown whole on the first line, and a space holds its trail's column on the next, so "B"
  // stays under its byte. A lead without a valid trail gives one dot, and the byte after it is
  // read afresh: 0x81 0x20 gives a dot and a space. Pairs are taken from the left, so 0x82 0x82
  // 0xA0 is one pair and a stray byte.
  const Case cases[] = {
      {"katakana, 8-bit set", Bytes({0xB6, 0xC0, 0xB6, 0xC5, 0xA1, 0xDF}), TextSet::kPc88,
       {"ｶﾀｶﾅ｡ﾟ"}},
      {"katakana, Shift_JIS", Bytes({0xB6, 0xC0, 0xB6, 0xC5, 0xA1, 0xDF}), TextSet::kShiftJis,
       {"ｶﾀｶﾅ｡ﾟ"}},
      {"controls and bytes of neither", Bytes({0x00, 0x0D, 0x1F, 0x7F, 0x80, 0xA0, 0xE0, 0xFF}),
       TextSet::kPc88, {"........"}},
      {"ASCII's printable ends", Bytes({0x20, 0x7E, 0x5C}), TextSet::kShiftJis, {" ~\\"}},
      {"a pair, 8-bit set", Bytes({0x8A, 0xBF, 0x8E, 0x9A}), TextSet::kPc88, {".ｿ.."}},
      {"pairs, Shift_JIS", Bytes({0x8A, 0xBF, 0x8E, 0x9A, 0x82, 0xA0}), TextSet::kShiftJis,
       {"漢字あ"}},
      {"a pair across a line end", Repeat('A', 15, Bytes({0x82, 0xA0, 0x42})),
       TextSet::kShiftJis, {fifteenA + "あ", " B"}},
      {"the same bytes, 8-bit set", Repeat('A', 15, Bytes({0x82, 0xA0, 0x42})), TextSet::kPc88,
       {fifteenA + ".", ".B"}},
      {"a lead before a byte no pair ends in", Bytes({0x81, 0x20, 0x9F, 0x7F, 0xE0, 0xFD, 0x41}),
       TextSet::kShiftJis, {". ....A"}},
      {"a pair JIS X 0208 leaves empty", Bytes({0x85, 0x40, 0xEB, 0x40}), TextSet::kShiftJis,
       {".@.@"}},
      {"a lead that ends the block", Bytes({0x41, 0x82}), TextSet::kShiftJis, {"A."}},
      {"a lead that takes the next lead as its trail", Bytes({0x82, 0x82, 0xA0}),
       TextSet::kShiftJis, {"ｂ."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextColumns(c.bytes.data(), c.bytes.size(), c.set), c.lines) << c.what;
  }
}

// 18 bytes make one full line and one of two bytes. The 14 absent bytes are padded with 42 spaces,
// three each, so the text starts in the same column on both lines.
TEST(DumpText, GivesOffsetHexAndTextPaddedOnTheLastLine) {
  auto dump = [](const unsigned char* data, std::size_t size, TextSet set) {
    std::string out;
    AppendDumpText(data, size, set, &out);
    return out;
  };
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 18; ++i) bytes.push_back(static_cast<unsigned char>(0x30 + i));
  EXPECT_EQ(dump(bytes.data(), bytes.size(), TextSet::kPc88),
            "0000  30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e 3f  0123456789:;<=>?\n"
            "0010  40 41                                            @A\n");
  // No bytes give no line at all, not even an offset.
  EXPECT_EQ(dump(bytes.data(), 0, TextSet::kPc88), "");
}

// Decodes every lead and trail in the ranges, then encodes the character again. Since the same two
// bytes must come back, no two pairs may share a character. The final count keeps the test from
// passing if the decoder returned 0 for too many pairs.
TEST(EncodeText, EveryPairRoundTrips) {
  int pairs = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char32_t ch = ShiftJisPairCharacter(static_cast<unsigned char>(lead),
                                                static_cast<unsigned char>(trail));
      // The ranges also cover bytes that form no pair; 0 marks those.
      if (ch == 0) continue;
      ++pairs;
      char encoded[4];
      // EncodeUtf8 fills the buffer and returns the length. Both arguments are evaluated before
      // the string copies the bytes, and four bytes hold the longest UTF-8 character.
      const std::string utf8(encoded, EncodeUtf8(ch, encoded));
      std::string bytes;
      ASSERT_TRUE(EncodeText(utf8, TextSet::kShiftJis, &bytes)) << std::hex << lead << trail;
      EXPECT_EQ(bytes, std::string({static_cast<char>(lead), static_cast<char>(trail)}))
          << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(pairs, 6879);  // JIS X 0208's characters
}

TEST(ParseSearchText, GivesEachSetsBytesOnceOrAProblem) {
  struct Case {
    std::string text;
    std::vector<SearchForm> forms;  // none: refused
  };
  // Text with the same bytes in both sets gives one form that names both; otherwise the Shift_JIS
  // form comes first. The 8-bit set has only half-width kana, so ガ becomes two bytes there, 0xB6
  // for the kana and 0xDE for its voicing mark. After "hex:" the digits may be of either case but
  // must be present, valid and even in number.
  const Case cases[] = {
      {"HELLO", {{"HELLO", "Shift_JIS and 8-bit set"}}},
      {"ｶﾅ", {{"\xB6\xC5", "Shift_JIS and 8-bit set"}}},
      {"カナ", {{"\x83\x4A\x83\x69", "Shift_JIS"}, {"\xB6\xC5", "8-bit set"}}},
      {"ガー。", {{"\x83\x4B\x81\x5B\x81\x42", "Shift_JIS"}, {"\xB6\xDE\xB0\xA1", "8-bit set"}}},
      {"漢字", {{"\x8A\xBF\x8E\x9A", "Shift_JIS"}}},
      {"～－", {{"\x81\x60\x81\x7C", "Shift_JIS"}}},  // cp932's spellings
      {"hex:4142fF", {{"AB\xFF", "hex"}}},
      {"hex:", {}},
      {"hex:414", {}},
      {"hex:4g", {}},
      {"", {}},
      {"\xFF", {}},              // not UTF-8
      {"\xE6\xBC", {}},          // cut short
      {"\xF0\x9F\x98\x80", {}},  // in neither set
      {"é", {}},
  };
  for (const Case& c : cases) {
    std::vector<SearchForm> forms;
    std::string problem;
    const bool taken = ParseSearchText(c.text, &forms, &problem);
    EXPECT_EQ(taken, !c.forms.empty()) << c.text;
    // A refusal must also say why, and its forms are not looked at.
    if (!taken) {
      EXPECT_FALSE(problem.empty()) << c.text;
      continue;
    }
    // Stops the test on a different count, since the loop indexes both lists. Comparing by index
    // checks the order of the forms too.
    ASSERT_EQ(forms.size(), c.forms.size()) << c.text;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(forms[i].bytes, c.forms[i].bytes) << c.text;
      EXPECT_EQ(forms[i].how, c.forms[i].how) << c.text;
    }
  }
}

}  // namespace
