#ifndef REPORT_HEADER_FIELDS_H_
#define REPORT_HEADER_FIELDS_H_

// A disk header's fields as stored, and which of them differ between two
// disks: the one comparison behind d88diff's header lines and the header
// fields d88patch's make says it left out, so that their words agree.

#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_image.h"

struct HeaderFields {
  bool read = false;
  std::int64_t offset = 0;  // where the header stands in the file
  std::string name;         // the name as text, up to its first NUL
  // All the bytes of the name field, NUL padding and what follows a NUL.
  std::string nameField;
  std::string reserved;  // the reserved bytes 0x11-0x19
  int mediaType = 0;
  int writeProtect = 0;
  int size = 0;
};

// The selected disk's header; `read` false when no disk is selected or its
// header does not lie whole within the `fileSize` bytes.
HeaderFields ReadHeaderFields(const D88Image& image, std::int64_t fileSize);

struct HeaderDifferences {
  bool name = false;  // any byte of the name field
  bool reserved = false;
  bool media = false;
  bool protect = false;
  bool size = false;

  bool Any() const { return name || reserved || media || protect || size; }
  // The fields that differ, in header order, by the words both tools use:
  // "name", "reserved bytes", "media", "protected", "size".
  std::vector<std::string> Words() const;
};

HeaderDifferences CompareHeaderFields(const HeaderFields& a, const HeaderFields& b);

#endif  // REPORT_HEADER_FIELDS_H_
