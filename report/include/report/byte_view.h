#ifndef REPORT_BYTE_VIEW_H_
#define REPORT_BYTE_VIEW_H_

#include <cstdint>

// Bytes in memory that stay put for the run: the image, or a cut file.
struct ByteView {
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
};

#endif  // REPORT_BYTE_VIEW_H_
