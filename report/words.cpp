#include "report/words.h"

#include "d88/d88_image.h"
#include "report/text.h"

namespace {

struct MediaType {
  int value;
  const char* word;
};

constexpr MediaType kMediaTypes[] = {
    {D88Image::kMedia2D, "2D"},   {D88Image::kMedia2DD, "2DD"}, {D88Image::kMedia2HD, "2HD"},
    {D88Image::kMedia1D, "1D"},   {D88Image::kMedia1DD, "1DD"},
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

const char* DiskKindWord(DiskKind kind) {
  switch (kind) {
    case DiskKind::kDiskA:
      return "Disk A";
    case DiskKind::kDiskB:
      return "Disk B";
    case DiskKind::kUnknown:
      break;
  }
  return nullptr;
}
