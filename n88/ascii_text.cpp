/*
 * Measures a text up to its first end mark, or takes the full size when there is none.
 */
#include "n88/ascii_text.h"

#include <cstring>

std::size_t N88TextLength(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return 0;
  const void* mark = std::memchr(bytes, kN88EndMark, size);
  return mark == nullptr
             ? size
             : static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - bytes);
}
