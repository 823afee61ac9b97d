#ifndef INFO_MEDIA_TYPE_H_
#define INFO_MEDIA_TYPE_H_

#include <string>

// The header's media type byte as a word and in hex, e.g. "2HD (0x20)";
// a value D88 does not define is "unknown (0x25)".
std::string MediaTypeText(int mediaType);

#endif  // INFO_MEDIA_TYPE_H_
