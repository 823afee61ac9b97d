#ifndef TABLEFILE_SAFE_TEXT_H_
#define TABLEFILE_SAFE_TEXT_H_

// toml++ 3.3 asks of a character whether it is blank, at a token's edge, in
// a key and after a line-ending backslash; for U+00A1 to U+0499, U+2C5E to
// U+3057 (but U+3000) and U+FB26 to U+FEFE its answer is undefined
// behaviour. The table's text is therefore handed to it with every such
// character in a text written as its escape (\u3042), which reads back as
// the same character, every literal text ('...') written as the basic text
// ("...") of the same characters, and every such character in a comment
// written as "?". Lines stay where they are.

#include <cstdint>
#include <string>

// A character outside every text and comment: TOML allows none there.
struct UnsafeCharacter {
  std::uint32_t line = 0;
  std::uint32_t column = 0;  // in characters, from 1
  std::uint32_t code = 0;
};

// The text for the parser; false, with the first unsafe character outside
// texts and comments in `found`, when it holds one.
bool SafeTableText(const std::string& text, std::string* safe, UnsafeCharacter* found);

#endif  // TABLEFILE_SAFE_TEXT_H_
