#ifndef REPORT_WORDS_H_
#define REPORT_WORDS_H_

// Disk header bytes and what a disk is recognised as, as the listings show
// them.

#include <string>

#include "gamedisk/recognition.h"

// The header's media type byte as a word and in hex, e.g. "2HD (0x20)";
// a value D88 does not define is "unknown (0x25)".
std::string MediaTypeText(int mediaType);

// The header's write-protect byte as "no (0x00)" or "yes (0x10)".
std::string WriteProtectText(int value);

// "Disk A" or "Disk B"; null for a disk recognised as neither, which each
// listing words its own way.
const char* DiskKindWord(DiskKind kind);

// The kind as the JSON documents name it: "disk_a", "disk_b" or "unknown".
const char* KindName(DiskKind kind);

#endif  // REPORT_WORDS_H_
