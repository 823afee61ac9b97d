// Writes the project's sample image: a synthetic Disk A followed by a Disk B.
//   make-sample-image OUT.d88

#include <cstdio>
#include <exception>

#include "tests/support/image_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.d88\n", argc > 0 ? argv[0] : "make-sample-image");
    return 2;
  }
  try {
    d88test::WriteFile(argv[1], d88test::BuildImage({d88test::MakeDiskA(1),
                                                     d88test::MakeDiskB(2)}));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-sample-image: %s\n", e.what());
    return 1;
  }
  return 0;
}
