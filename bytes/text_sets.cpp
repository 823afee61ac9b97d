#include "bytes/text_sets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "usertext/shown_text.h"

namespace {

// A character and its bytes: one byte, or two as high and low byte.
struct CodedCharacter {
  std::uint16_t character;
  std::uint16_t code;
};

#include "sjis_table.inc"

constexpr int kFirstTrail = 0x40;
constexpr unsigned char kLastTableLead = 0xEA;

int LeadRow(unsigned char lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= kLastTableLead) return 0x9F - 0x81 + 1 + (lead - 0xE0);
  return -1;
}

// Every character a pair stands for, sorted by character, for encoding: the
// table's own, then cp932's other spellings of the same pairs.
const std::vector<CodedCharacter>& PairsByCharacter() {
  static const std::vector<CodedCharacter> sorted = [] {
    std::vector<CodedCharacter> all;
    for (int row = 0; row < kPairLeads; ++row) {
      const int lead = row < 0x9F - 0x81 + 1 ? 0x81 + row : 0xE0 + row - (0x9F - 0x81 + 1);
      for (int t = 0; t < kPairTrails; ++t) {
        const std::uint16_t ch = kPairCharacters[row * kPairTrails + t];
        if (ch != 0) {
          all.push_back({ch, static_cast<std::uint16_t>(lead << 8 | (kFirstTrail + t))});
        }
      }
    }
    all.insert(all.end(), std::begin(kCp932Spellings), std::end(kCp932Spellings));
    // A character of two pairs (none in the table today) encodes to the lower.
    std::sort(all.begin(), all.end(), [](const CodedCharacter& a, const CodedCharacter& b) {
      return a.character != b.character ? a.character < b.character : a.code < b.code;
    });
    return all;
  }();
  return sorted;
}

// The code of `ch` in a table sorted by character, or -1.
template <typename Table>
int FindCode(const Table& table, char32_t ch) {
  const auto found = std::lower_bound(
      std::begin(table), std::end(table), ch,
      [](const CodedCharacter& entry, char32_t value) { return entry.character < value; });
  if (found == std::end(table) || found->character != ch) return -1;
  return found->code;
}

void AppendCode(int code, std::string* bytes) {
  if (code > 0xFF) bytes->push_back(static_cast<char>(code >> 8));
  bytes->push_back(static_cast<char>(code & 0xFF));
}

// The byte that stands for `ch` on its own in both sets, or -1.
int SingleByteCode(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= 0xFF61 && ch <= 0xFF9F) return static_cast<int>(ch - 0xFF61 + 0xA1);
  return -1;
}

// The code point of the valid UTF-8 character of `length` bytes at `at`.
char32_t DecodeUtf8(const std::string& text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  char32_t ch = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) ch = ch << 6 | (byte(i) & 0x3F);
  return ch;
}

}  // namespace

char32_t SingleByteCharacter(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xA1 && byte <= 0xDF) return 0xFF61 + (byte - 0xA1);
  return 0;
}

bool IsShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

char32_t ShiftJisPairCharacter(unsigned char lead, unsigned char trail) {
  const int row = LeadRow(lead);
  if (row < 0 || trail < kFirstTrail || trail >= kFirstTrail + kPairTrails) return 0;
  return kPairCharacters[row * kPairTrails + (trail - kFirstTrail)];
}

std::size_t EncodeUtf8(char32_t ch, char* out) {
  const auto put = [&](std::size_t i, char32_t bits) { out[i] = static_cast<char>(bits); };
  if (ch < 0x80) {
    put(0, ch);
    return 1;
  }
  if (ch < 0x800) {
    put(0, 0xC0 | ch >> 6);
    put(1, 0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    put(0, 0xE0 | ch >> 12);
    put(1, 0x80 | (ch >> 6 & 0x3F));
    put(2, 0x80 | (ch & 0x3F));
    return 3;
  }
  put(0, 0xF0 | ch >> 18);
  put(1, 0x80 | (ch >> 12 & 0x3F));
  put(2, 0x80 | (ch >> 6 & 0x3F));
  put(3, 0x80 | (ch & 0x3F));
  return 4;
}

bool EncodeText(const std::string& utf8, TextSet set, std::string* bytes) {
  bytes->clear();
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    if (static_cast<unsigned char>(utf8[at]) >= 0x80) {
      length = Utf8CharacterLength(utf8, at);
      if (length == 0) return false;
    }
    const char32_t ch = DecodeUtf8(utf8, at, length);
    at += length;
    int code = SingleByteCode(ch);
    if (code < 0) {
      code = set == TextSet::kShiftJis ? FindCode(PairsByCharacter(), ch)
                                       : FindCode(kHalfWidthSpellings, ch);
    }
    if (code < 0) return false;
    AppendCode(code, bytes);
  }
  return true;
}
