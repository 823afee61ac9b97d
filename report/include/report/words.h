#ifndef REPORT_WORDS_H_
#define REPORT_WORDS_H_

// Disk header bytes as the listings show them.

#include <string>

// The header's media type byte as a word and in hex, e.g. "2HD (0x20)";
// a value D88 does not define is "unknown (0x25)".
std::string MediaTypeText(int mediaType);

// The header's write-protect byte as "no (0x00)" or "yes (0x10)".
std::string WriteProtectText(int value);

#endif  // REPORT_WORDS_H_
