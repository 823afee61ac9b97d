#ifndef TESTS_READER_MODES_H_
#define TESTS_READER_MODES_H_

// The two ways the reader holds an image file: read whole into memory, or
// (a regular file above its memory limit) through its buffered stream. The
// reader's tests run in both, since each must give the same results.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "d88/d88_image.h"

namespace d88test {

struct ReaderMode {
  const char* name;
  std::int64_t memoryLimit;
};

inline const ReaderMode kReaderModes[] = {
    {"InMemory", D88Image::kDefaultMemoryLimit},
    {"Buffered", 0},  // every file is above a limit of 0 bytes
};

// Shown by name in ctest's listing instead of as the struct's raw bytes.
inline void PrintTo(const ReaderMode& mode, std::ostream* os) { *os << mode.name; }

inline std::string ReaderModeName(const ::testing::TestParamInfo<ReaderMode>& info) {
  return info.param.name;
}

}  // namespace d88test

#endif  // TESTS_READER_MODES_H_
