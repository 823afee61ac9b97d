/*
 * Turns the header's media type and write-protect values into a word followed by two-digit hex, so
 * a value with no word of its own still shows as stored.
 */
#include "media_type.h"

#include "text.h"

namespace {

struct MediaType {
  int value;
  const char* word;
};

constexpr MediaType kMediaTypes[] = {
    {0x00, "2D"}, {0x10, "2DD"}, {0x20, "2HD"}, {0x30, "1D"}, {0x40, "1DD"},
};

}  // namespace

std::string MediaTypeText(int mediaType) {
  const char* word = "unknown";
  for (const MediaType& known : kMediaTypes) {
    if (known.value == mediaType) word = known.word;
  }
  return Format("%s (0x%02X)", word, mediaType);
}

std::string WriteProtectText(int value) {
  return Format("%s (0x%02X)", value == 0 ? "no" : "yes", value);
}
