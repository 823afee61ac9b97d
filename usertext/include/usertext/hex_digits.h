#ifndef USERTEXT_HEX_DIGITS_H_
#define USERTEXT_HEX_DIGITS_H_

// Bytes as lower-case hex, the one way every tool writes them: digests,
// JSON's "hex" fields, patches and hexdumps.

#include <cstddef>
#include <string>

inline constexpr char kHexDigits[] = "0123456789abcdef";

// Two hex digits for each byte, no separator.
std::string HexDigits(const unsigned char* bytes, std::size_t length);
std::string HexDigits(const std::string& bytes);

#endif  // USERTEXT_HEX_DIGITS_H_
