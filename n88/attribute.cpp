/*
 * Spells an attribute byte as words in a fixed order: 0x90 gives "tokenised", then
 * "write-protected".
 */
#include "n88/attribute.h"

#include <cstdio>

std::vector<std::string> N88AttributeWords(int attribute) {
  std::vector<std::string> words;
  if (attribute & kN88Tokenised) words.emplace_back("tokenised");
  if (attribute & kN88MachineCode) words.emplace_back("machine-code");
  // ASCII has no bit of its own but is the lack of both type bits, so 0x00 gives "ascii" alone.
  if (N88IsAscii(attribute)) words.emplace_back("ascii");
  if (attribute & kN88WriteProtected) words.emplace_back("write-protected");
  if (attribute & kN88ProtectedSave) words.emplace_back("protected-save");
  if (attribute & kN88Verify) words.emplace_back("verify");
  for (int bit : {0x02, 0x04, 0x08}) {
    if (attribute & bit) {
      char word[16];
      std::snprintf(word, sizeof word, "bit-0x%02X", bit);
      words.emplace_back(word);
    }
  }
  return words;
}
