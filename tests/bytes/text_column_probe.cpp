// Prints the text column of every byte alone, in both sets, and of every pair
// that starts with a byte 0x80-0xFF in Shift_JIS, for
// check_text_columns.py to hold against Python's codec:
//   SET HEX TEXT
// one line each, TEXT in UTF-8.

#include <cstdio>
#include <string>

#include "bytes/hexdump.h"

namespace {

void Print(const char* set, TextSet textSet, const unsigned char* bytes, std::size_t size) {
  std::string hex;
  char digits[3];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    hex += digits;
  }
  std::printf("%s %s %s\n", set, hex.c_str(), TextColumns(bytes, size, textSet)[0].c_str());
}

}  // namespace

int main() {
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    Print("pc88", TextSet::kPc88, &byte, 1);
    Print("sjis", TextSet::kShiftJis, &byte, 1);
  }
  for (int lead = 0x80; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
      Print("sjis", TextSet::kShiftJis, pair, 2);
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
