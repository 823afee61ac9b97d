#ifndef N88_ATTRIBUTE_H_
#define N88_ATTRIBUTE_H_

// A directory entry's attribute byte.

#include <string>
#include <vector>

constexpr int kN88Tokenised = 0x80;  // a tokenised BASIC program; else ASCII
constexpr int kN88MachineCode = 0x01;
constexpr int kN88WriteProtected = 0x10;
constexpr int kN88ProtectedSave = 0x20;  // saved with ",P"
constexpr int kN88Verify = 0x40;

// An ASCII save is known to its end mark; the other types only to the sector.
inline bool N88IsAscii(int attribute) {
  return (attribute & (kN88Tokenised | kN88MachineCode)) == 0;
}

// The words for the bits set: the type first ("ascii", "tokenised",
// "machine-code"), then "write-protected", "protected-save", "verify", and
// "bit-0xNN" for a bit the format leaves unused.
std::vector<std::string> N88AttributeWords(int attribute);

#endif  // N88_ATTRIBUTE_H_
