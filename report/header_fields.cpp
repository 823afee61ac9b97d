/*
 * Copies the selected disk's header fields out of an image and compares two such copies field by
 * field.
 */
#include "report/header_fields.h"

HeaderFields ReadHeaderFields(const D88Image& image, std::int64_t fileSize) {
  HeaderFields header;
  const std::int64_t offset = image.GetDiskOffset();
  // A file of exactly kHeaderSize bytes allows only offset 0; for a shorter one the bound is
  // negative and every offset fails.
  if (image.GetCurrentDisk() < 0 || offset < 0 || offset > fileSize - D88Image::kHeaderSize) {
    return header;
  }
  header.read = true;
  header.offset = offset;
  header.name = image.GetDiskName();
  // The explicit length keeps NUL bytes, which a plain C string would end at.
  const auto text = [](const unsigned char* bytes, int length) {
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  };
  header.nameField = text(image.GetNameField(), D88Image::kNameFieldLength);
  header.reserved = text(image.GetReservedField(), D88Image::kReservedLength);
  header.mediaType = image.GetMediaType();
  header.writeProtect = image.GetWriteProtect();
  header.size = image.GetDiskSize();
  return header;
}

std::vector<std::string> HeaderDifferences::Words() const {
  std::vector<std::string> words;
  if (name) words.push_back("name");
  if (reserved) words.push_back("reserved bytes");
  if (media) words.push_back("media");
  if (protect) words.push_back("protected");
  if (size) words.push_back("size");
  return words;
}

// The read flags are not compared: two headers that were not read come out equal, so a caller has
// to look at read itself.
HeaderDifferences CompareHeaderFields(const HeaderFields& a, const HeaderFields& b) {
  HeaderDifferences differ;
  differ.name = a.nameField != b.nameField;
  differ.reserved = a.reserved != b.reserved;
  differ.media = a.mediaType != b.mediaType;
  differ.protect = a.writeProtect != b.writeProtect;
  differ.size = a.size != b.size;
  return differ;
}
