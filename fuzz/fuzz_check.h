#ifndef FUZZ_FUZZ_CHECK_H_
#define FUZZ_FUZZ_CHECK_H_

// Prints the broken invariant and aborts, which libFuzzer reports as a crash
// with the input that caused it.
[[noreturn]] void FuzzFailure(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition)                                   \
  do {                                                          \
    if (!(condition)) FuzzFailure(#condition, __FILE__, __LINE__); \
  } while (0)

#endif  // FUZZ_FUZZ_CHECK_H_
