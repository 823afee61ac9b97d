#include "bytes/hexdump.h"

#include <cstdio>

namespace {

bool IsShown(char32_t ch) { return ch >= 0x20 && ch != 0x7F; }

}  // namespace

std::vector<std::string> TextColumns(const unsigned char* data, std::size_t size,
                                     TextSet set) {
  std::vector<std::string> lines((size + kDumpLineBytes - 1) / kDumpLineBytes);
  for (std::size_t at = 0; at < size;) {
    std::string& line = lines[at / kDumpLineBytes];
    if (set == TextSet::kShiftJis && IsShiftJisLead(data[at]) && at + 1 < size) {
      const char32_t pair = ShiftJisPairCharacter(data[at], data[at + 1]);
      if (pair != 0) {
        AppendUtf8(pair, &line);
        if ((at + 1) % kDumpLineBytes == 0) lines[(at + 1) / kDumpLineBytes] += ' ';
        at += 2;
        continue;
      }
    }
    const char32_t ch = SingleByteCharacter(data[at]);
    if (IsShown(ch)) {
      AppendUtf8(ch, &line);
    } else {
      line += '.';
    }
    ++at;
  }
  return lines;
}

std::string LineHex(const unsigned char* data, std::size_t size, std::size_t line,
                    const char* separator) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  const std::size_t begin = line * kDumpLineBytes;
  for (std::size_t at = begin; at < size && at < begin + kDumpLineBytes; ++at) {
    if (at != begin) hex += separator;
    hex += kDigits[data[at] >> 4];
    hex += kDigits[data[at] & 0xF];
  }
  return hex;
}

std::string DumpText(const unsigned char* data, std::size_t size, TextSet set) {
  const std::vector<std::string> text = TextColumns(data, size, set);
  const std::size_t hexWidth = kDumpLineBytes * 3 - 1;
  std::string out;
  out.reserve(text.size() * (hexWidth + 30));
  for (std::size_t line = 0; line < text.size(); ++line) {
    char offset[32];
    std::snprintf(offset, sizeof offset, "%04zx  ", line * kDumpLineBytes);
    out += offset;
    const std::string hex = LineHex(data, size, line, " ");
    out += hex;
    out.append(hexWidth - hex.size() + 2, ' ');
    out += text[line];
    out += '\n';
  }
  return out;
}
