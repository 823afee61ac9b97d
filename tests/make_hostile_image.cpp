// Writes the long-walk image used to time the tool on hostile input: 64
// directory entries whose identification lookups each walk RUN_BYTES of
// records to the end of the file.
//   make-hostile-image OUT.d88 RUN_BYTES

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tests/hostile_images.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.d88 RUN_BYTES\n",
                 argc > 0 ? argv[0] : "make-hostile-image");
    return 2;
  }
  char* end = nullptr;
  const unsigned long long runBytes = std::strtoull(argv[2], &end, 0);
  if (end == argv[2] || *end != '\0') {
    std::fprintf(stderr, "make-hostile-image: not a byte count: %s\n", argv[2]);
    return 2;
  }
  try {
    d88test::WriteFile(argv[1], d88test::MakeLongWalkImage(runBytes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-hostile-image: %s\n", e.what());
    return 1;
  }
  return 0;
}
