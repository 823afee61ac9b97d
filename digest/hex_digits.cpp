/*
 * Writes bytes as lower-case hex text, two digits each.
 */
#include "digest/digests.h"

std::string HexDigits(const unsigned char* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    // High nibble first: 0x3A gives "3a".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  return out;
}
