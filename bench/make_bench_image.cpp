// Writes an image of COPIES identical synthetic Disk A copies back to back, to
// time the tool over many disks.
//   make-bench-image COPIES OUT.d88

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tests/support/image_builder.h"

namespace {

// The directory lists at most this many disks.
constexpr long kMaxCopies = 64;

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make-bench-image";
  char* end = nullptr;
  const long copies = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 3 || *end != '\0' || copies < 1 || copies > kMaxCopies) {
    std::fprintf(stderr, "usage: %s COPIES(1-%ld) OUT.d88\n", program, kMaxCopies);
    return 2;
  }
  try {
    const d88test::Bytes disk = d88test::BuildDisk(d88test::MakeDiskA(1));
    d88test::Bytes image;
    image.reserve(disk.size() * static_cast<std::size_t>(copies));
    for (long i = 0; i < copies; ++i) image.insert(image.end(), disk.begin(), disk.end());
    d88test::WriteFile(argv[2], image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  return 0;
}
