#ifndef D88_LE_H_
#define D88_LE_H_

// Little-endian decoding of the image's multi-byte fields, byte by byte so
// the host's own byte order never matters. Inline: a lookup decodes two
// fields of every record it passes.

#include <cstdint>

// Two bytes as 0 to 65535.
inline int ReadLE16(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  return b[0] | (b[1] << 8);
}

// Four bytes as a signed 32-bit value (0x80000000 and up come out negative).
inline int ReadLE32(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) |
                          (static_cast<std::uint32_t>(b[1]) << 8) |
                          (static_cast<std::uint32_t>(b[2]) << 16) |
                          (static_cast<std::uint32_t>(b[3]) << 24);
  // Map to two's complement without relying on an out-of-range conversion.
  if (u <= 0x7FFFFFFFu) return static_cast<int>(u);
  return static_cast<int>(u - 0x80000000u) - 0x7FFFFFFF - 1;
}

#endif  // D88_LE_H_
