/*
 * Tells an image's format from its name alone, without opening the file. The extension is lowered
 * and compared, and for a raw image it also picks the geometry of the same name.
 */
#include "convert/image_format.h"

#include <cstring>
#include <string>

namespace {

std::string LowerExtension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  const char* backslash = std::strrchr(name, '\\');
  // A dot before the last separator belongs to a directory: "a.d88/disk" has no extension.
  if (dot == nullptr || (slash != nullptr && dot < slash) ||
      (backslash != nullptr && dot < backslash)) {
    return std::string();
  }
  std::string extension(dot + 1);
  for (char& c : extension) {
    // Lowers ASCII letters only, whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

const MediaGeometry* GeometryNamed(const std::string& lowerName) {
  int count = 0;
  const MediaGeometry* known = KnownGeometries(&count);
  for (int i = 0; i < count; ++i) {
    std::string name = known[i].name;
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (name == lowerName) return &known[i];
  }
  return nullptr;
}

}  // namespace

FormatOfName FormatOf(const char* name) {
  FormatOfName found;
  const std::string extension = LowerExtension(name);
  if (extension == "d88") {
    found.format = ImageFormat::kD88;
  } else if (extension == "hfe") {
    found.format = ImageFormat::kHfe;
  } else if (extension == "2d" || extension == "2dd" || extension == "2hd") {
    found.format = ImageFormat::kRaw;
    // RunD88Conv dereferences the geometry of a raw format, so each extension accepted here needs
    // an entry of that name in KnownGeometries.
    found.geometry = GeometryNamed(extension);
  }
  return found;
}
