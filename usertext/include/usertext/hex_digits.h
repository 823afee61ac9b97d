#ifndef USERTEXT_HEX_DIGITS_H_
#define USERTEXT_HEX_DIGITS_H_

// Bytes as lower-case hex, the one way every tool writes them: digests,
// JSON's "hex" fields, patches and hexdumps; and read back from hex.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr char kHexDigits[] = "0123456789abcdef";

// Two hex digits for each byte, no separator.
std::string HexDigits(const unsigned char* bytes, std::size_t length);
std::string HexDigits(const std::string& bytes);

// The bytes that pairs of hex digits, either case, stand for, into *bytes;
// false (and *bytes unspecified) for an odd count or a character that is no
// hex digit. No digits are no bytes.
bool BytesFromHex(const std::string& digits, std::vector<unsigned char>* bytes);

#endif  // USERTEXT_HEX_DIGITS_H_
