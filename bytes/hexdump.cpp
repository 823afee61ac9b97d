#include "bytes/hexdump.h"

#include "usertext/hex_digits.h"

namespace {

bool IsShown(char32_t ch) { return ch >= 0x20 && ch != 0x7F; }

// At most 4 UTF-8 bytes a byte of the line, and a pair's that runs on.
constexpr std::size_t kTextRoom = 4 * (kDumpLineBytes + 1);

// Hands the text column of each line, in order, to visit(line, text, length),
// made in one buffer that every line reuses: a whole disk is tens of
// thousands of lines.
template <typename Visit>
void EachTextColumn(const unsigned char* data, std::size_t size, TextSet set, Visit visit) {
  char text[kTextRoom];
  bool trailTaken = false;  // the line's first byte ended the last line's pair
  for (std::size_t begin = 0; begin < size; begin += kDumpLineBytes) {
    const std::size_t end = begin + kDumpLineBytes < size ? begin + kDumpLineBytes : size;
    std::size_t length = 0;
    std::size_t at = begin;
    if (trailTaken) {
      text[length++] = ' ';
      ++at;
      trailTaken = false;
    }
    while (at < end) {
      if (set == TextSet::kShiftJis && IsShiftJisLead(data[at]) && at + 1 < size) {
        const char32_t pair = ShiftJisPairCharacter(data[at], data[at + 1]);
        if (pair != 0) {
          length += EncodeUtf8(pair, text + length);
          trailTaken = at + 1 == end;
          at += 2;
          continue;
        }
      }
      const char32_t ch = SingleByteCharacter(data[at]);
      if (IsShown(ch)) {
        length += EncodeUtf8(ch, text + length);
      } else {
        text[length++] = '.';
      }
      ++at;
    }
    visit(begin / kDumpLineBytes, text, length);
  }
}

// Writes line `line`'s bytes in hex at `out`, `separator` (if any) between
// them; returns the characters written.
std::size_t WriteHex(const unsigned char* data, std::size_t size, std::size_t line,
                     char separator, char* out) {
  const std::size_t begin = line * kDumpLineBytes;
  std::size_t written = 0;
  for (std::size_t at = begin; at < size && at < begin + kDumpLineBytes; ++at) {
    if (at != begin && separator != '\0') out[written++] = separator;
    out[written++] = kHexDigits[data[at] >> 4];
    out[written++] = kHexDigits[data[at] & 0xF];
  }
  return written;
}

}  // namespace

std::vector<std::string> TextColumns(const unsigned char* data, std::size_t size,
                                     TextSet set) {
  std::vector<std::string> lines;
  lines.reserve((size + kDumpLineBytes - 1) / kDumpLineBytes);
  EachTextColumn(data, size, set, [&](std::size_t, const char* text, std::size_t length) {
    lines.emplace_back(text, length);
  });
  return lines;
}

std::string LineHex(const unsigned char* data, std::size_t size, std::size_t line,
                    char separator) {
  char hex[kDumpLineBytes * 3];
  return std::string(hex, WriteHex(data, size, line, separator, hex));
}

void AppendDumpText(const unsigned char* data, std::size_t size, TextSet set, std::string* to) {
  constexpr std::size_t kHexWidth = kDumpLineBytes * 3 - 1;
  std::string& out = *to;
  EachTextColumn(data, size, set, [&](std::size_t line, const char* text, std::size_t length) {
    char row[2 * sizeof(std::size_t) + 2 + kHexWidth + 2 + kTextRoom + 1];
    std::size_t n = 0;
    // The offset in four hex digits, more when it needs them.
    const std::size_t offset = line * kDumpLineBytes;
    int digits = 4;
    while (digits < static_cast<int>(2 * sizeof offset) && (offset >> (4 * digits)) != 0) {
      ++digits;
    }
    for (int d = digits - 1; d >= 0; --d) row[n++] = kHexDigits[(offset >> (4 * d)) & 0xF];
    row[n++] = ' ';
    row[n++] = ' ';
    const std::size_t hex = WriteHex(data, size, line, ' ', row + n);
    n += hex;
    for (std::size_t pad = hex; pad < kHexWidth + 2; ++pad) row[n++] = ' ';
    for (std::size_t i = 0; i < length; ++i) row[n++] = text[i];
    row[n++] = '\n';
    out.append(row, n);
  });
}
