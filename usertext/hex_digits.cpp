/*
 * Turns bytes into hex digit pairs, high half first, and parses such pairs back.
 */
#include "usertext/hex_digits.h"

std::string HexDigits(const unsigned char* bytes, std::size_t length) {
  std::string out;
  out.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    // For 0xAF the shift gives 10, 'a', and the mask below gives 15, 'f'.
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

std::string HexDigits(const std::string& bytes) {
  return HexDigits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

namespace {

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

bool BytesFromHex(const std::string& digits, std::vector<unsigned char>* bytes) {
  // An even count keeps digits[i + 1] in range below.
  if (digits.size() % 2 != 0) return false;
  bytes->clear();
  bytes->reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexValue(digits[i]);
    const int low = HexValue(digits[i + 1]);
    // HexValue gives -1 for a character that is no hex digit.
    if (high < 0 || low < 0) return false;
    // "7f" gives 7 * 16 + 15 = 127.
    bytes->push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}
