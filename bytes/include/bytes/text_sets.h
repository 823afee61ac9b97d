#ifndef BYTES_TEXT_SETS_H_
#define BYTES_TEXT_SETS_H_

// The two ways a disk's bytes are read as text: the PC-8801's 8-bit set
// (ASCII and half-width katakana in one byte each) and Shift_JIS (that set
// plus two-byte JIS X 0208 pairs). Decoding gives Unicode characters, shown
// as UTF-8; encoding takes UTF-8 text back to the bytes a disk would hold.

#include <cstddef>
#include <string>

enum class TextSet { kPc88, kShiftJis };

// The character `byte` stands for on its own in both sets: ASCII 0x00-0x7F,
// half-width katakana 0xA1-0xDF (U+FF61-U+FF9F); 0 for the rest.
char32_t SingleByteCharacter(unsigned char byte);

// Whether `byte` leads a Shift_JIS pair (0x81-0x9F, 0xE0-0xFC).
bool IsShiftJisLead(unsigned char byte);

// The character of the Shift_JIS pair `lead`, `trail`, 0 when the pair
// stands for none.
char32_t ShiftJisPairCharacter(unsigned char lead, unsigned char trail);

// Writes the UTF-8 form of `ch`, a Unicode scalar value, at `out` (room for
// 4 bytes); returns its length.
std::size_t EncodeUtf8(char32_t ch, char* out);

// The bytes that stand for `utf8` in `set`, into *bytes; false (and *bytes
// unspecified) when the text is not valid UTF-8 or holds a character the set
// has no bytes for. Shift_JIS also takes cp932's spelling of a pair (U+FF5E
// for the wave dash 81 60); the 8-bit set also takes full-width katakana and
// signs, written as its half-width bytes (a voiced one as base and mark).
bool EncodeText(const std::string& utf8, TextSet set, std::string* bytes);

#endif  // BYTES_TEXT_SETS_H_
