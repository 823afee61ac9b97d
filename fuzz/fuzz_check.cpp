/*
 * Reports a failed check on standard error and aborts.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

void FuzzFailure(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  // abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}
