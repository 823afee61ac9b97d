#ifndef N88_ASCII_TEXT_H_
#define N88_ASCII_TEXT_H_

// Where an ASCII save's text ends: at its 0x1A end mark, or with the file
// when the text fills its last sector exactly and has none.

#include <cstddef>

constexpr unsigned char kN88EndMark = 0x1A;

// The bytes of the text among the `size` at `bytes`, the mark left out.
std::size_t N88TextLength(const unsigned char* bytes, std::size_t size);

#endif  // N88_ASCII_TEXT_H_
