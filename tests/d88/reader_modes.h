#ifndef TESTS_D88_READER_MODES_H_
#define TESTS_D88_READER_MODES_H_

// The ways the reader holds an image file, each of which must give the same
// results: today one, the file read whole into memory (it refuses a file
// above its memory limit). The sector tests also walk bytes the caller holds
// (OpenBytes), in a mode of their own.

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
};

// Shown by name in ctest's listing instead of as the struct's raw bytes.
inline void PrintTo(const ReaderMode& mode, std::ostream* os) { *os << mode.name; }

inline std::string ReaderModeName(const ::testing::TestParamInfo<ReaderMode>& info) {
  return info.param.name;
}

}  // namespace d88test

#endif  // TESTS_D88_READER_MODES_H_
