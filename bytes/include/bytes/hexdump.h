#ifndef BYTES_HEXDUMP_H_
#define BYTES_HEXDUMP_H_

// A block of bytes (a sector's data, a cut file) as lines of 16: the offset
// in the block, the bytes in hex, and the text they read as.

#include <cstddef>
#include <string>
#include <vector>

#include "bytes/text_sets.h"

constexpr std::size_t kDumpLineBytes = 16;

// The text column of each line of the block, as UTF-8. In either set a byte
// shows as its character: printable ASCII, half-width katakana 0xA1-0xDF;
// every other byte (a control byte among them) as '.'. With Shift_JIS a pair
// that stands for a character shows as it: one full-width character over two
// columns; a pair whose lead byte ends a line shows on that line, and the
// next line starts with a space for its trail byte. A lead byte whose pair
// stands for nothing is a '.', and the byte after it is read on its own.
std::vector<std::string> TextColumns(const unsigned char* data, std::size_t size,
                                     TextSet set);

// The hex digits of line `line` of the block: two lower-case digits a byte,
// `separator` between them ('\0' for none).
std::string LineHex(const unsigned char* data, std::size_t size, std::size_t line,
                    char separator);

// The block as text, appended to *out: per line "OFFS  xx xx ... xx  TEXT\n",
// the offset in four or more hex digits, the hex column padded to a whole
// line.
void AppendDumpText(const unsigned char* data, std::size_t size, TextSet set, std::string* out);

#endif  // BYTES_HEXDUMP_H_
