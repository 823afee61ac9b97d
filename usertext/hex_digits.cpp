#include "usertext/hex_digits.h"

std::string HexDigits(const unsigned char* bytes, std::size_t length) {
  std::string out;
  out.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

std::string HexDigits(const std::string& bytes) {
  return HexDigits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
