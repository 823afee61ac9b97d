#include "report/json_bytes.h"

#include "report/text.h"

Json BytesJson(const std::string& bytes) {
  return Json{{"text", EscapeBytes(bytes)}, {"hex", HexBytes(bytes)}};
}

const char* KindName(DiskKind kind) {
  switch (kind) {
    case DiskKind::kDiskA:
      return "disk_a";
    case DiskKind::kDiskB:
      return "disk_b";
    case DiskKind::kUnknown:
      break;
  }
  return "unknown";
}
