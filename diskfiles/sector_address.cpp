/*
 * Formats a sector's address, such as "track 2 R 8 (C 1 H 0)".
 */
#include "diskfiles/sector_address.h"

#include <cstdio>

std::string SectorAddressText(const SectorAddress& at) {
  // Four 32-bit values of up to 11 characters, 17 of text and the terminator take 62 bytes.
  char text[64];
  std::snprintf(text, sizeof text, "track %d R %d (C %d H %d)", at.track, at.r, at.c, at.h);
  return text;
}
