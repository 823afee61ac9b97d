/*
 * Builds 16-bit and 32-bit values from single bytes, lowest first, so the pointer needs no
 * alignment, only two or four readable bytes.
 */
#include "d88/le.h"

#include <cstdint>

int ReadLE16(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  return b[0] | (b[1] << 8);
}

int ReadLE32(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) |
                          (static_cast<std::uint32_t>(b[1]) << 8) |
                          (static_cast<std::uint32_t>(b[2]) << 16) |
                          (static_cast<std::uint32_t>(b[3]) << 24);
  // Map to two's complement without relying on an out-of-range conversion.
  if (u <= 0x7FFFFFFFu) return static_cast<int>(u);
  // Bytes FF FF FF FF leave 0x7FFFFFFF after the unsigned subtraction, and the signed steps bring
  // that to -1.
  return static_cast<int>(u - 0x80000000u) - 0x7FFFFFFF - 1;
}
