#ifndef USERTEXT_SHOWN_TEXT_H_
#define USERTEXT_SHOWN_TEXT_H_

// Bytes from outside the tool (a path, an argument, a disk's name) as the
// tools show them. One rule of escapes serves both forms below: a byte that
// is shown as \xNN is a control byte (0x00 to 0x1F and 0x7F), so that no name
// can drive the terminal, or a byte that the form cannot show as it is.

#include <cstddef>
#include <string>

// The form of d88cut's and d88put's messages: control bytes as \xNN, every
// other byte as it is, since a name in Shift_JIS or UTF-8 uses them all.
std::string ShownText(const std::string& text);

// The form of d88info's and d88diff's reports, which reads back as exactly
// the bytes: printable ASCII as it is, except a backslash as \\ and a double
// quote as \"; a character of valid UTF-8 beyond ASCII as it is, except the
// C1 controls U+0080 to U+009F; every other byte (a control byte, a byte that
// is not part of a valid UTF-8 character) as \xNN. The text is valid UTF-8,
// and ASCII when the bytes hold no valid UTF-8 beyond ASCII.
std::string EscapeBytes(const std::string& bytes);

// The length of the valid UTF-8 character of two to four bytes that starts
// at bytes[at], or 0: overlong forms, surrogates and values above U+10FFFF are
// not valid (RFC 3629).
std::size_t Utf8CharacterLength(const std::string& bytes, std::size_t at);

#endif  // USERTEXT_SHOWN_TEXT_H_
